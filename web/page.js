// The page around the game's canvas: the fatal-error report, the message
// box with one OK, and the full-screen button (it enters and leaves full
// screen, F11 as the browser does it; the canvas keeps the keyboard). The web backend calls these; each also writes to the
// console, as the desktop writes its report to stderr.
//
//   stickgamePage.canvas                   the 640 x 480 canvas
//   stickgamePage.showError(title, text)   shows the report over the canvas
//                                          (stays until the page is reloaded)
//   stickgamePage.showMessage(caption, text)
//       shows the message with one OK and returns a promise that resolves
//       when OK is pressed (or Enter, Space or Escape while it shows); the
//       canvas has the keyboard again afterwards
//   stickgamePage.start(src)                loads the game's program from
//       `src` with the arguments the page's address asks for (a replay to
//       play or a run to record, web/replay.js), showing the touch controls
//       at once on a touch screen; where
//       it cannot run (the page opened from a file, a browser without
//       WebAssembly) or its script does not load, the report says why in
//       words. Returns whether it started loading. The script is asked for
//       once the page has painted, with the page's scripts that only the
//       program uses (its WebAssembly and the atlas are asked for by the
//       page itself once its heading is painted): the page's first paint
//       waits for none of them.
//   stickgamePage.instantiate(imports, receive)   the runtime's
//       Module.instantiateWasm: makes the program from the page's one
//       request for its .wasm (web/files.js, fetchOnce), so that no
//       second request depends on the browser matching a preload
//   stickgamePage.shown()   the game has put its first picture (the backend
//       calls it): every file it needs has come, so the page registers the
//       service worker (sw.js) that keeps the site for offline play and
//       finds them in the browser's cache; a failure says so on the
//       console, and the game plays on from the network. When a new build
//       takes over while the page plays, a note says it plays the next time
//       the page is opened (the page is not reloaded under the player).
"use strict";

(function () {
    const canvas = document.getElementById("canvas");
    const errorPanel = document.getElementById("error");
    const messagePanel = document.getElementById("message");
    const okButton = document.getElementById("message-ok");

    // Shows the fatal report and logs the same line.
    function showError(title, text) {
        document.getElementById("error-title").textContent = title;
        document.getElementById("error-text").textContent = text;
        errorPanel.hidden = false;
        console.error(title + ": " + text);
    }

    // Shows a message with one OK; resolves when it is dismissed.
    function showMessage(caption, text) {
        document.getElementById("message-text").textContent = text;
        messagePanel.setAttribute("aria-label", caption);
        messagePanel.hidden = false;
        console.log(caption + ": " + text);
        okButton.focus();
        return new Promise((resolve) => {
            const close = (event) => {
                if (event.type === "keydown" &&
                    !["Enter", "NumpadEnter", "Space", "Escape"].includes(event.code)) {
                    return;
                }
                event.preventDefault();
                event.stopPropagation();
                okButton.removeEventListener("click", close);
                messagePanel.removeEventListener("keydown", close);
                messagePanel.hidden = true;
                canvas.focus();
                resolve();
            };
            okButton.addEventListener("click", close);
            messagePanel.addEventListener("keydown", close);
        });
    }

    // Enters full screen, or leaves it; the canvas has the keyboard after.
    function toggleFullscreen() {
        const done = document.fullscreenElement ? document.exitFullscreen()
                                                : document.documentElement.requestFullscreen();
        done.catch((error) => {
            console.warn("stickgame: the browser refused full screen: " + error.message);
        }).finally(() => canvas.focus());
    }

    // Shows the full-screen button where the browser allows full screen.
    function offerFullscreen() {
        const button = document.getElementById("fullscreen");
        button.hidden = !document.fullscreenEnabled;
        button.addEventListener("click", toggleFullscreen);
        document.addEventListener("fullscreenchange", () => {
            button.setAttribute("aria-label", document.fullscreenElement ? "Leave full screen"
                                                                         : "Full screen");
            canvas.focus();
        });
    }

    // Why the game cannot run in this page, or "" when it can.
    function cannotRun() {
        if (location.protocol === "file:") {
            return "stickgame must be served by a web server: opened from a file, the page " +
                   "cannot fetch its program or its picture.\n\nIn the game's folder run " +
                   "./web.sh and open http://127.0.0.1:8000/ (or serve the folder with any web " +
                   "server).";
        }
        if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
            return "stickgame cannot run in this browser: it has no WebAssembly, or it is " +
                   "turned off.\n\nOpen the page in a browser with WebAssembly on (Firefox, " +
                   "Chromium, Chrome, Edge or Safari of 2017 or later).";
        }
        if (!hasNeededWebAssembly()) {
            return "stickgame needs a newer browser: this one's WebAssembly lacks the vector " +
                   "and memory-copy instructions the game is built with.\n\nOpen the page in " +
                   "Firefox 89, Chrome or Edge 91, Safari 16.4, or a later version.";
        }
        return "";
    }

    // Whether the browser's WebAssembly has what the program is built with:
    // SIMD and bulk memory. A module of one function using both (a
    // memory.copy and a v128.const) must validate.
    function hasNeededWebAssembly() {
        const module = new Uint8Array([
            0, 97, 115, 109, 1, 0, 0, 0, // the header
            1, 4, 1, 96, 0, 0, // one type: no parameters, no results
            3, 2, 1, 0, // one function of that type
            5, 3, 1, 0, 1, // one memory of one page
            10, 33, 1, 31, 0, // its body, no locals:
            65, 0, 65, 0, 65, 0, 252, 10, 0, 0, // memory.copy of 0 bytes
            253, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 26, // v128.const, dropped
            11, // end
        ]);
        return typeof WebAssembly.validate === "function" && WebAssembly.validate(module);
    }

    // The program's WebAssembly: beside its script, of the same name.
    let programWasm = "";

    // Loads the program's script, or reports why it cannot.
    function start(src) {
        programWasm = src.replace(/\.js$/, "") + ".wasm";
        const why = cannotRun();
        if (why !== "") {
            showError("stickgame", why);
            return false;
        }
        globalThis.stickgameTouch.showOnTouchScreen(); // laid out as it plays, from the start
        globalThis.stickgameReplay.arguments().then((args) => {
            if (args === null) {
                return; // the page said why
            }
            globalThis.Module.arguments = args;
            afterFirstPaint(() => load(src));
        });
        return true;
    }

    // Runs `then` once the page has painted: at once when it has, else after
    // the next animation frame's paint (a task queued from the frame's
    // callback runs after it). A hidden page has no frames: there, at once.
    function afterFirstPaint(then) {
        if (document.visibilityState === "hidden" ||
            performance.getEntriesByType("paint").length > 0) {
            then();
            return;
        }
        requestAnimationFrame(() => setTimeout(then, 0));
    }

    // Asks for the program's script, after the page's scripts that only the
    // program uses (its template "with-program"); they run in that order. Its
    // WebAssembly and the atlas are asked for before, if the page has not yet.
    function load(src) {
        if (typeof globalThis.stickgameAskEarly === "function") {
            globalThis.stickgameAskEarly();
        }
        const early = document.getElementById("with-program");
        const needed = early === null ? [] : [...early.content.querySelectorAll("script")];
        for (const source of needed.map((s) => s.getAttribute("src")).concat([src])) {
            const script = document.createElement("script");
            script.src = source;
            script.async = false;
            script.addEventListener("error", () => {
                showError("stickgame", "stickgame could not load its program: " + script.src);
            });
            document.body.append(script);
        }
    }

    // Makes the program from the page's one request for its WebAssembly (the
    // runtime's Module.instantiateWasm): compiled as it comes when the server
    // says it is WebAssembly, else from its bytes; `receive` gets the
    // instance. A failure is reported in words, naming the file.
    function instantiate(imports, receive) {
        const url = new URL(programWasm, document.baseURI).href;
        const fail = (what) => showError("stickgame", "stickgame stopped: its program could not " +
                                         "run in this page\n\n(" + url + ": " + what + ")");
        globalThis.stickgameFiles.fetchOnce(url).then(async (got) => {
            if (!got.response) {
                fail(got.reason);
                return;
            }
            const type = got.response.headers.get("Content-Type") || "";
            let made;
            try {
                made = type.split(";")[0].trim() === "application/wasm" &&
                        typeof WebAssembly.instantiateStreaming === "function"
                    ? await WebAssembly.instantiateStreaming(got.response, imports)
                    : await WebAssembly.instantiate(await got.response.arrayBuffer(), imports);
            } catch (error) {
                const unrunnable = error instanceof WebAssembly.CompileError ||
                                   error instanceof WebAssembly.LinkError;
                fail((unrunnable ? "not a program this browser can run (" : "cannot be read (") +
                     error.message + ")");
                return;
            }
            receive(made.instance, made.module);
        });
        return {}; // the exports come through `receive`
    }

    // Registers the service worker that caches the site for offline play.
    function keepForOffline() {
        if (!window.isSecureContext) {
            console.warn("stickgame: the site is not kept for offline play: browsers keep only " +
                         "sites served over https or from this machine (localhost)");
            return;
        }
        if (!("serviceWorker" in navigator)) {
            console.warn("stickgame: this browser keeps no site for offline play " +
                         "(no service workers here)");
            return;
        }
        const playedFromCache = !!navigator.serviceWorker.controller;
        navigator.serviceWorker.addEventListener("controllerchange", () => {
            if (playedFromCache) {
                document.getElementById("update").hidden = false;
            }
        });
        navigator.serviceWorker.register("sw.js").then((registration) => {
            if (registration.installing) {
                watchInstall(registration.installing);
            }
            registration.addEventListener("updatefound", () => watchInstall(registration.installing));
        }, (error) => {
            console.warn("stickgame: the site is not kept for offline play: " + error.message);
        });
    }

    // Says on the console when a build's worker could not keep its files.
    function watchInstall(worker) {
        let before = worker.state;
        worker.addEventListener("statechange", () => {
            if (worker.state === "redundant" && before === "installing") {
                console.warn("stickgame: this build could not be kept for offline play (the " +
                             "service worker's console says which file failed); the page plays " +
                             "on from the network");
            }
            before = worker.state;
        });
    }

    offerFullscreen();
    canvas.focus({ focusVisible: false }); // the game has the keys from the start, unringed
    globalThis.stickgamePage = Object.freeze({ canvas, showError, showMessage, start,
                                               instantiate, shown: keepForOffline });
})();
