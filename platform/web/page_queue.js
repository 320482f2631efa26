// The page's event queue: the raw facts the page's inputs report, each with
// the event's own stamp (its timeStamp, on performance.now()'s clock), kept
// in order until the message pump takes them (stickgame_web_take_events).
// Kinds (platform/web/page_calls.h): 0 and 1 a key up and down (by the key's
// place, as a set-1 code; web/keyboard.js), 9 and 10 a touch control let go
// and pressed (its key's code; web/touch.js), 2 the focus lost (blur, or the
// page hidden), 8 the focus back, 3 the close request (pagehide, or the
// page's "Save the run", web/replay.js), 4 to 7 a
// game controller's (web/gamepads.js). Nothing here holds a key or lets one
// go: the window core does. A queued event ends a rest.
"use strict";

var StickgameQueueLibrary = {
    $stickgameQueue__deps: ["$stickgameWeb"],
    $stickgameQueue: {
        // Queues an event for the message pump, and ends a rest.
        queue: function (kind, code, time) {
            var web = stickgameWeb;
            web.events.push([kind, code, time]);
            var waiter = web.eventWaiter;
            if (waiter !== null) {
                web.eventWaiter = null;
                web.resting = false;
                waiter();
            }
        },

        // Listens to the page's keyboard, touch controls, pads, focus and close.
        attach: function () {
            var queue = stickgameQueue.queue;
            globalThis.stickgameKeyboard.attach(function (code, down, time) {
                queue(down ? 1 : 0, code, time);
            });
            globalThis.stickgameTouch.attach(function (code, down, time) {
                queue(down ? 10 : 9, code, time);
            });
            // Game controllers, where the page has their script: kinds 4 and
            // 5 a button down and up, its code slot * 8 + button; 6 the
            // stick, slot * 65536 + x * 32767 + 32768; 7 unplugged, the slot.
            var gamepads = globalThis.stickgameGamepads;
            if (gamepads) {
                gamepads.attach({
                    button: function (slot, button, down, time) {
                        queue(down ? 4 : 5, slot * 8 + button, time);
                    },
                    stick: function (slot, x, time) {
                        queue(6, slot * 65536 + Math.round(x * 32767) + 32768, time);
                    },
                    gone: function (slot, time) {
                        queue(7, slot, time);
                    },
                });
            }
            window.addEventListener("blur", function (event) {
                queue(2, 0, event.timeStamp);
            });
            window.addEventListener("focus", function (event) {
                queue(8, 0, event.timeStamp);
            });
            document.addEventListener("visibilitychange", function (event) {
                if (document.visibilityState === "hidden") {
                    queue(2, 0, event.timeStamp);
                }
            });
            window.addEventListener("pagehide", function (event) {
                queue(3, 0, event.timeStamp);
            });
            // "Save the run" (web/replay.js) ends a recorded run as closing does.
            if (globalThis.stickgameReplay) {
                globalThis.stickgameReplay.attach(function (time) {
                    queue(3, 0, time);
                });
            }
        },
    },

    // Copies up to `most` queued events into `out` (16 bytes each: kind,
    // code, time in ms as a double) and returns how many.
    stickgame_web_take_events__deps: ["$stickgameWeb"],
    stickgame_web_take_events: function (out, most) {
        var events = stickgameWeb.events;
        stickgameWeb.pumps += 1;
        var count = Math.min(most, events.length);
        for (var i = 0; i < count; ++i) {
            HEAP32[(out >> 2) + i * 4] = events[i][0];
            HEAP32[(out >> 2) + i * 4 + 1] = events[i][1];
            HEAPF64[(out >> 3) + i * 2 + 1] = events[i][2];
        }
        events.splice(0, count);
        return count;
    },

    // Waits, the page live, until an event is queued: no timer, no frame.
    // Every call goes through handleSleep, even one that returns at once:
    // the call is made again when the program resumes, and only handleSleep
    // ends the resumption (with the woken event queued by then).
    stickgame_web_wait_event__deps: ["$stickgameWeb"],
    stickgame_web_wait_event: function () {
        var web = stickgameWeb;
        Asyncify.handleSleep(function (wakeUp) {
            if (web.events.length > 0) {
                wakeUp();
                return;
            }
            web.resting = true;
            web.eventWaiter = wakeUp;
        });
    },
};

mergeInto(LibraryManager.library, StickgameQueueLibrary);
