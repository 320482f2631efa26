// A stand-in for the game's page under node, for the browser window's
// conformance test (web_conformance_test.cpp, linked with --pre-js): what
// stickgame_web_open needs of a page, and no more. A 640 x 480 canvas with a
// 2D context that takes pictures and drops them, the keyboard's attach (which
// keeps the sink it is given), the touch controls' attach (which drops it), the window's and the document's listeners (kept
// and never called), an icon link, and requestAnimationFrame, which is asked
// for and never fires: the display is never timed, so the window's frames keep
// to its own clock, and nothing staged is ever put.
//
// The test plays the page through `stickgameStandIn`, each event with the
// stamp it is given (ms on the window's clock): a key through the keyboard's
// sink, as the page's keyboard reports one, now or once the program waits; a
// focus loss and a close request queued as the page's blur and pagehide
// listeners queue them.
"use strict";

(function () {
    var kFocusLost = 2; // the kinds of the page's queue (library.js)
    var kCloseRequest = 3;
    var put = false; // whether takePut put anything yet

    // An object that takes listeners and never calls them.
    function listening(object) {
        object.addEventListener = function () {};
        object.removeEventListener = function () {};
        return object;
    }

    // A canvas whose 2D context draws nothing.
    function canvas(width, height) {
        var context = {
            putImageData: function () {},
            createImageData: function (w, h) {
                return { width: w, height: h, data: new Uint8ClampedArray(w * h * 4) };
            },
        };
        return listening({
            width: width,
            height: height,
            style: {},
            focus: function () {},
            getContext: function () {
                return context;
            },
            toDataURL: function () {
                return "data:image/png;base64,";
            },
        });
    }

    var icon = { href: "" };
    var standIn = {
        sink: null, // the keyboard's sink, from the window's attach
        framesAsked: 0,

        // A key pressed (down) or released at `ms`, as the keyboard reports it.
        key: function (code, down, ms) {
            standIn.sink(code, down, ms);
        },
        // The same once the program has handed the page back (it waits for
        // an event, suspended), as a key pressed while the world rests.
        keyWhileWaiting: function (code, down, ms) {
            setTimeout(function () {
                standIn.sink(code, down, ms);
            }, 0);
        },
        focusLost: function (ms) {
            globalThis.stickgameBackend.queue(kFocusLost, 0, ms);
        },
        close: function (ms) {
            globalThis.stickgameBackend.queue(kCloseRequest, 0, ms);
        },
        // Forgets what an earlier window left queued: each test opens its own.
        reset: function () {
            put = false;
            var backend = globalThis.stickgameBackend;
            if (backend) {
                backend.events.length = 0;
            }
        },
        // The pixels the page's next animation frame would put (the union
        // staged since the last), and that put: the union is cleared.
        takePut: function () {
            var backend = globalThis.stickgameBackend;
            var d = backend.dirty;
            backend.dirty = null;
            if (d === null) {
                return 0;
            }
            put = true;
            return (d[2] - d[0]) * (d[3] - d[1]);
        },
        // The R, G, B, A word the page would put at (x, y) from what the
        // window staged so far, 0 where nothing was staged or put.
        stagedPixel: function (x, y) {
            var backend = globalThis.stickgameBackend;
            var d = backend.dirty;
            var p = backend.picture;
            var staged = d !== null && x >= d[0] && x < d[2] && y >= d[1] && y < d[3];
            if (!staged && !put) {
                return 0;
            }
            return HEAPU32[(p.address >> 2) + y * p.width + x];
        },
    };
    globalThis.stickgameStandIn = standIn;
    globalThis.stickgamePage = { canvas: canvas(640, 480) };
    globalThis.stickgameKeyboard = {
        attach: function (sink) {
            standIn.sink = sink;
            return function () {};
        },
    };
    globalThis.stickgameTouch = {
        attach: function () {
            return function () {};
        },
    };
    globalThis.requestAnimationFrame = function () {
        standIn.framesAsked += 1;
        return standIn.framesAsked;
    };
    globalThis.window = listening({});
    globalThis.document = listening({
        visibilityState: "visible",
        createElement: function () {
            return canvas(0, 0);
        },
        querySelector: function (selector) {
            return selector === "link[rel=icon]" ? icon : null;
        },
    });

    // A program that never finishes (suspended in a wait nothing will end)
    // leaves node with nothing to do: that fails, rather than passing silently.
    process.on("beforeExit", function () {
        console.error("stand-in page: the program was left waiting for the page");
        process.exitCode = 1;
    });
})();
