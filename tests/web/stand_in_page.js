// A stand-in for the game's page under node, for the browser window's
// conformance test (web_conformance_test.cpp, linked with --pre-js): what
// stickgame_web_open needs of a page, and no more. A 640 x 480 canvas with a
// 2D context that keeps what is put on it (the screen the test reads), the
// keyboard's attach (which keeps the sink it is given), the touch controls'
// attach (which drops it), the window's and the document's listeners (kept,
// and called when the test plays a blur or a pagehide), an icon link, and
// requestAnimationFrame, which is asked for and never fires: the display is
// never timed, so the window's frames keep to its own clock.
//
// The test plays the page through `stickgameStandIn`, each event with the
// stamp it is given (ms on the window's clock) as its timeStamp: a key
// through the keyboard's sink, as the page's keyboard reports one, now or
// once the program waits; a focus loss and a close request through the
// page's own blur and pagehide listeners.
"use strict";

(function () {
    var kWidth = 640, kHeight = 480;
    var screen = new Uint32Array(kWidth * kHeight); // the canvas's R, G, B, A words
    var sent = 0; // pixels put on the canvas since the last takeSent

    // An object that keeps its listeners, and calls them when told to.
    function listening(object) {
        var listeners = {};
        object.addEventListener = function (type, listener) {
            (listeners[type] = listeners[type] || []).push(listener);
        };
        object.removeEventListener = function () {};
        object.fire = function (type, ms) {
            (listeners[type] || []).forEach(function (listener) {
                listener({ type: type, timeStamp: ms });
            });
        };
        return object;
    }

    // ImageData as a browser has it: width, height and RGBA bytes.
    globalThis.ImageData = function (w, h) {
        this.width = w;
        this.height = h;
        this.data = new Uint8ClampedArray(w * h * 4);
    };

    // A canvas whose 2D context puts its pictures on `screen` (the main
    // canvas) or nowhere.
    function canvas(width, height, shows) {
        var context = {
            putImageData: function (image, x, y) {
                if (!shows) {
                    return;
                }
                var words = new Uint32Array(image.data.buffer);
                for (var j = 0; j < image.height; ++j) {
                    screen.set(words.subarray(j * image.width, (j + 1) * image.width),
                               (y + j) * kWidth + x);
                }
                sent += image.width * image.height;
            },
            createImageData: function (w, h) {
                return new ImageData(w, h);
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
    var held = new Set(); // the keys the stand-in's keyboard holds down
    var standIn = {
        sink: null, // the keyboard's sink, from the window's attach
        framesAsked: 0,

        // A key pressed (down) or released at `ms`, as the keyboard reports it.
        key: function (code, down, ms) {
            if (down) {
                held.add(code);
            } else {
                held.delete(code);
            }
            standIn.sink(code, down, ms);
        },
        // The same once the program has handed the page back (it waits for
        // an event, suspended), as a key pressed while the world rests.
        keyWhileWaiting: function (code, down, ms) {
            setTimeout(function () {
                standIn.key(code, down, ms);
            }, 0);
        },
        holds: function (code) {
            return held.has(code);
        },
        focusLost: function (ms) {
            globalThis.window.fire("blur", ms);
        },
        close: function (ms) {
            globalThis.window.fire("pagehide", ms);
        },
        // Forgets what an earlier window left queued or put: each test opens
        // its own.
        reset: function () {
            screen.fill(0);
            sent = 0;
            held.clear();
            var backend = globalThis.stickgameBackend;
            if (backend) {
                backend.events.length = 0;
            }
        },
        // The window is open: its puts are the rectangles themselves, not
        // grown to blocks, so that the pixels counted are those handed on.
        opened: function () {
            globalThis.stickgameBackend.kPatchBlock = 1;
        },
        // The pixels put on the canvas since the last call.
        takeSent: function () {
            var count = sent;
            sent = 0;
            return count;
        },
        // The R, G, B, A word on the canvas at (x, y), 0 where nothing was put.
        pixel: function (x, y) {
            return screen[y * kWidth + x];
        },
    };
    globalThis.stickgameStandIn = standIn;
    globalThis.stickgamePage = { canvas: canvas(kWidth, kHeight, true) };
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
            return canvas(0, 0, false);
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
