// The display's frames: requestAnimationFrame is asked for only when the
// program wants a frame's time (a put outside a frame, a wait for the next
// frame): an idle page costs nothing. The frames it gets are timed, so the
// program can tell when the next one comes (stickgame_web_next_frame_ms). A
// program that waits for the frame itself (stickgame_web_wait_frame) runs in
// the frame's callback, one task a frame, the frame's own: no timer wakes the
// page in between (and Chromium holds timers back after a touch, frames it
// does not); what it puts there goes on the canvas in the same frame.
"use strict";

var StickgameFramesLibrary = {
    $stickgameFrames__deps: ["$stickgameWeb"],
    $stickgameFrames: {
        // Times the frame, and resumes a program waiting for it.
        onAnimationFrame: function (time) {
            var web = stickgameWeb;
            web.frameRequested = false;
            if (web.lastFrame >= 0 && time > web.lastFrame) {
                // A whole number of the display's frames has passed since the
                // last one asked for; one of them is measured.
                var frames = Math.max(1, Math.round((time - web.lastFrame) / web.frameInterval));
                var each = (time - web.lastFrame) / frames;
                if (frames === 1 || Math.abs(each - web.frameInterval) < web.frameInterval / 10) {
                    web.frameInterval += (each - web.frameInterval) / 8;
                }
            }
            web.lastFrame = time;
            var waiter = web.frameWaiter;
            if (waiter !== null) {
                web.inFrame = true;
                try {
                    waiter();
                } finally {
                    web.inFrame = false;
                }
            }
        },

        // When the next animation frame comes, by the frames timed so far: the
        // display's frames keep their phase while none is asked for.
        nextFrame: function (now) {
            var web = stickgameWeb;
            if (web.lastFrame < 0) {
                return -1;
            }
            var frames = Math.max(1, Math.ceil((now - web.lastFrame) / web.frameInterval));
            return web.lastFrame + frames * web.frameInterval;
        },

        // Asks for the next animation frame, once.
        requestFrame: function () {
            var web = stickgameWeb;
            if (!web.frameRequested) {
                web.frameRequested = true;
                requestAnimationFrame(function (time) {
                    web.onAnimationFrame(time);
                });
            }
        },

        // Times the frames from the start; a hidden page has none, so a
        // program waiting for one is resumed when the page is hidden.
        attach: function () {
            var web = stickgameWeb;
            web.onAnimationFrame = stickgameFrames.onAnimationFrame;
            document.addEventListener("visibilitychange", function () {
                if (document.visibilityState === "hidden" && web.frameWaiter !== null) {
                    setTimeout(web.frameWaiter, 0);
                }
            });
            stickgameFrames.requestFrame();
        },
    },

    // When the next animation frame after `now` (the program's time, on
    // performance.now()) is expected, in ms (-1 before any was timed).
    stickgame_web_next_frame_ms__deps: ["$stickgameFrames"],
    stickgame_web_next_frame_ms: function (now) {
        return stickgameFrames.nextFrame(now);
    },

    // The display's frame interval as measured, ms (0 before any frame).
    stickgame_web_frame_interval_ms__deps: ["$stickgameWeb"],
    stickgame_web_frame_interval_ms: function () {
        return stickgameWeb.lastFrame < 0 ? 0 : stickgameWeb.frameInterval;
    },

    // Sleeps until the next animation frame, and resumes the program in its
    // callback. A hidden page has no frames: there, and when the page is
    // hidden meanwhile, it sleeps `ms` instead.
    stickgame_web_wait_frame__deps: ["$stickgameWeb", "$stickgameFrames"],
    stickgame_web_wait_frame: function (ms) {
        var web = stickgameWeb;
        Asyncify.handleSleep(function (wakeUp) {
            var once = function () {
                if (web.frameWaiter === once) {
                    web.frameWaiter = null;
                    wakeUp();
                }
            };
            web.frameWaiter = once;
            if (document.visibilityState === "hidden") {
                setTimeout(once, Math.ceil(ms));
                return;
            }
            stickgameFrames.requestFrame();
        });
    },
};

mergeInto(LibraryManager.library, StickgameFramesLibrary);
