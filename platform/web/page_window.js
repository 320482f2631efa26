// The page side of the browser backend, linked into the program with
// --js-library with the other page_*.js files: what platform/web/page_calls.h
// declares. This part opens the window: the one object the parts share,
// `stickgameWeb` (the tests and measurements read it as stickgameBackend),
// and the attach of the canvas, the inputs and the frames.
//
// The page keeps only what a host must: it hands the program raw facts (keys
// by place, the touch controls, the pads, focus and close, each with the
// event's own stamp; page_queue.js) and puts the pixels it is handed on the
// canvas (page_canvas.js). Holding keys until their pass, letting them go on
// a focus loss and merging what changed are the window core's, in C++.
"use strict";

var StickgameWindowLibrary = {
    $stickgameWeb: {
        canvas: null,
        context: null,
        picture: null, // { address, width, height }: the window's RGBA picture
        patches: [], // { image, words, x, y }: the ImageData of the last sizes put
        kPatchBlock: 16,
        kPatchesKept: 8,
        // The animation frame callback (page_frames.js), kept here so that a
        // measurement can wrap it.
        onAnimationFrame: null,
        lastFrame: -1, // time of the last animation frame, ms
        frameRequested: false,
        frameWaiter: null, // resumes the program at the next animation frame
        inFrame: false, // while the program runs in an animation frame's callback
        frameInterval: 1000 / 60, // measured
        events: [], // [kind, code, time] for the message pump (page_queue.js)
        eventWaiter: null, // resumes a rest when an event is queued
        // True while the program rests: the world is still, and it waits for
        // an event with no timer and no animation frame asked for.
        resting: false,
        read: null, // the last file read: { bytes } or { kind, reason }
        decoded: null, // the last picture decoded: { argb } or { kind, reason }
        saved: null, // the last download offered: { saved } or { reason }
        channel: null, // the short sleep's message channel (page_sleep.js)
        wake: null,
        // What the tests and measurements read: message pumps (one a pass),
        // pictures put on the canvas, and when the first was.
        pumps: 0,
        puts: 0,
        firstPut: -1,
    },

    // Attaches the window to the page's canvas: keys, focus, close, frames.
    stickgame_web_open__deps: ["$stickgameWeb", "$stickgameQueue", "$stickgameFrames"],
    stickgame_web_open: function (address, width, height) {
        var web = stickgameWeb;
        var page = globalThis.stickgamePage;
        if (!page || !globalThis.stickgameKeyboard || !globalThis.stickgameTouch ||
            typeof requestAnimationFrame !== "function") {
            return 0;
        }
        web.canvas = page.canvas;
        web.context = web.canvas.getContext("2d", { alpha: false });
        if (web.context === null || web.canvas.width !== width || web.canvas.height !== height) {
            return 0;
        }
        web.picture = { address: address, width: width, height: height };
        web.canvas.style.visibility = "hidden";
        stickgameQueue.attach();
        stickgameFrames.attach();
        globalThis.stickgameBackend = web;
        return 1;
    },

    // Shows the canvas.
    stickgame_web_show__deps: ["$stickgameWeb"],
    stickgame_web_show: function () {
        stickgameWeb.canvas.style.visibility = "visible";
        stickgameWeb.canvas.focus({ focusVisible: false }); // the keys, with no ring yet
    },
};

mergeInto(LibraryManager.library, StickgameWindowLibrary);
