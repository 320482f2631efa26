// The page side of the browser backend: what platform/web/page_calls.h
// declares, linked into the program with --js-library. It drives the page's
// own scripts (web/keyboard.js, touch.js, page.js, files.js, image.js) and
// keeps what the program needs between its calls in one object,
// `stickgameWeb`.
//
// The canvas. The window's RGBA picture lives in the program's memory; the
// program stages the rectangles that changed and calls
// stickgame_web_frame_changed; a requestAnimationFrame loop puts only the
// union of them on the canvas, once per animation frame and only when
// something was staged; no frame is asked for while nothing is. A program
// that waits for the frame itself (stickgame_web_wait_frame) runs first in
// the frame's callback, and what it stages goes on the canvas in the same
// frame. The union, grown to whole blocks of 16 pixels, is copied out of the
// program's memory into an ImageData of its size (the last few sizes' are
// kept): the canvas takes only those pixels.
// The frames it gets are timed, so the program can tell when the next one
// comes (stickgame_web_next_frame_ms).
//
// Input. Key presses and releases (by the key's place, as set-1 codes, from
// the keyboard and from the touch controls, which press the keys' own codes;
// a key held by both goes up when the last lets it go), focus loss (blur,
// the tab hidden) and the close request (pagehide) queue up here, each
// stamped with performance.now(), the program's clock; the message pump
// takes them (stickgame_web_take_events).
//
// Waiting. The program's blocking calls (the pacer's sleep, the rest of a
// still world until the next event, the message box, reading a file, decoding
// PNG or JPEG) unwind it with Asyncify and resume it when done, so the page
// stays live meanwhile. A rest asks for no timer and no animation frame: the
// next queued event resumes it. A wait for the next animation frame is one
// task a frame, the frame's own: no timer wakes the page in between (and
// Chromium holds timers back after a touch, frames it does not). A short sleep wakes through a
// message-channel hop: a timer set from a timer's callback is held to 4 ms
// or more by the browser, one set from a message's is not.
"use strict";

var StickgameWebLibrary = {
    $stickgameWeb: {
        canvas: null,
        context: null,
        picture: null, // { address, width, height }
        patches: [], // { image, words, x, y }: the ImageData of the last sizes put (patchOf)
        kPatchBlock: 16,
        kPatchesKept: 4,
        dirty: null, // [x1, y1, x2, y2] staged since the last animation frame
        lastFrame: -1, // time of the last animation frame, ms
        frameRequested: false,
        frameWaiter: null, // resumes the program at the next animation frame
        inFrame: false, // while the program runs in an animation frame's callback
        frameInterval: 1000 / 60, // measured
        events: [], // [kind, code, time]: kind 0 key up, 1 key down, 2 focus lost, 3 close,
                    // 4 to 7 a controller's (below), 8 the focus back
        // The keys down, as the page's keyboard reported them: a Set, made
        // when the window opens (the library's objects are written into the
        // program's script as literals, and a Set would come out as {}).
        held: null,
        holders: null, // code -> how many of the keyboard and the touch controls hold it
        eventWaiter: null, // resumes a rest when an event is queued
        // True while the program rests: the world is still, and it waits for
        // an event with no timer and no animation frame asked for.
        resting: false,
        read: null, // the last file read: { bytes } or { kind, reason }
        decoded: null, // the last picture decoded: { argb } or { kind, reason }
        // The numbers the program gets for each kind of failure
        // (platform/web/page_calls.h).
        readKinds: { "not-found": -1, "denied": -2, "too-large": -3, "failed": -4 },
        decodeKinds: { "unavailable": -1, "undecodable": -2, "inexact": -3 },
        channel: null,
        wake: null,
        // What the tests and measurements read (as stickgameBackend): message
        // pumps (one a pass), pictures put on the canvas, and when the first was.
        pumps: 0,
        puts: 0,
        firstPut: -1,

        // Puts the staged rectangles on the canvas. Animation frames are asked
        // for only while there is something to put: an idle page costs nothing.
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
            if (web.dirty !== null && web.picture !== null) {
                var d = web.dirty;
                web.dirty = null;
                var patch = web.patchOf(d[0], d[1], d[2] - d[0], d[3] - d[1]);
                web.context.putImageData(patch.image, patch.x, patch.y);
                web.puts += 1;
                if (web.firstPut < 0) {
                    web.firstPut = performance.now();
                    if (globalThis.stickgamePage && globalThis.stickgamePage.shown) {
                        globalThis.stickgamePage.shown();
                    }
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
                requestAnimationFrame(web.onAnimationFrame);
            }
        },

        // The picture's rectangle at x, y of `width` x `height`, grown to whole
        // blocks of kPatchBlock pixels (inside the canvas), in an ImageData of
        // that size: its rows copied out of the program's memory, word by word
        // (a subarray a row made an object a row). The canvas picture outside
        // the staged rectangles is what the canvas shows already, so a larger
        // put shows the same; and a walking figure's rectangles, grown, come
        // in a few sizes, whose ImageData are kept (the last kPatchesKept).
        patchOf: function (x, y, width, height) {
            var web = stickgameWeb, p = web.picture;
            var block = web.kPatchBlock;
            var w = Math.min(p.width, Math.ceil(width / block) * block);
            var h = Math.min(p.height, Math.ceil(height / block) * block);
            var left = Math.min(x, p.width - w), top = Math.min(y, p.height - h);
            var patch = web.keptPatch(w, h);
            var out = patch.words, from = HEAPU32, start = (p.address >> 2) + top * p.width + left;
            for (var j = 0; j < h; ++j) {
                var row = start + j * p.width, to = j * w;
                for (var i = 0; i < w; ++i) {
                    out[to + i] = from[row + i];
                }
            }
            patch.x = left;
            patch.y = top;
            return patch;
        },

        // An ImageData of w x h (with `words`, its pixels as 32-bit words),
        // one of those kept when there is one.
        keptPatch: function (w, h) {
            var web = stickgameWeb, kept = web.patches;
            for (var k = 0; k < kept.length; ++k) {
                if (kept[k].image.width === w && kept[k].image.height === h) {
                    return kept[k];
                }
            }
            var image = new ImageData(w, h);
            var patch = { image: image, words: new Uint32Array(image.data.buffer), x: 0, y: 0 };
            if (kept.length === web.kPatchesKept) {
                kept.shift();
            }
            kept.push(patch);
            return patch;
        },

        // A press or release of `code` by one of the page's inputs; the key
        // goes down with the first and up with the last.
        press: function (code, down, time) {
            var web = stickgameWeb;
            var count = web.holders.get(code) || 0;
            if (!down && count === 0) {
                return; // let go already, by a focus loss
            }
            web.holders.set(code, count + (down ? 1 : -1));
            if (count === (down ? 0 : 1)) {
                web.queue(down ? 1 : 0, code, time === undefined ? performance.now() : time);
            }
        },

        // Queues an event for the message pump, and ends a rest.
        queue: function (kind, code, time) {
            var web = stickgameWeb;
            web.events.push([kind, code, time]);
            if (kind === 0) {
                web.held.delete(code);
            } else if (kind === 1) {
                web.held.add(code);
            } else if (kind === 2) {
                web.held.clear();
                web.holders.clear();
            }
            var waiter = web.eventWaiter;
            if (waiter !== null) {
                web.eventWaiter = null;
                web.resting = false;
                waiter();
            }
        },

        // The program's number for a failure's kind; an unknown kind is a bug
        // in the page's scripts and stops the program.
        kindNumber: function (kinds, failure) {
            var number = kinds[failure.kind];
            if (number === undefined) {
                throw new Error("unknown failure kind " + JSON.stringify(failure.kind));
            }
            return number;
        },
    },

    // Attaches the window to the page's canvas: keys, focus, close, frames.
    stickgame_web_open__deps: ["$stickgameWeb"],
    stickgame_web_open: function (address, width, height) {
        var web = stickgameWeb;
        var page = globalThis.stickgamePage, keyboard = globalThis.stickgameKeyboard;
        var touch = globalThis.stickgameTouch;
        if (!page || !keyboard || !touch || typeof requestAnimationFrame !== "function") {
            return 0;
        }
        web.canvas = page.canvas;
        web.context = web.canvas.getContext("2d", { alpha: false });
        if (web.context === null || web.canvas.width !== width || web.canvas.height !== height) {
            return 0;
        }
        web.picture = { address: address, width: width, height: height };
        web.held = new Set();
        web.holders = new Map();
        web.canvas.style.visibility = "hidden";
        keyboard.attach(web.press);
        touch.attach(web.press);
        // Game controllers, where the page has their script: queued as
        // controller events (kinds 4 and 5 a button down and up, its code
        // slot * 8 + button; 6 the stick, slot * 65536 + x * 32767 + 32768;
        // 7 unplugged, the slot).
        var gamepads = globalThis.stickgameGamepads;
        if (gamepads) {
            gamepads.attach({
                button: function (slot, button, down, time) {
                    web.queue(down ? 4 : 5, slot * 8 + button, time);
                },
                stick: function (slot, x, time) {
                    web.queue(6, slot * 65536 + Math.round(x * 32767) + 32768, time);
                },
                gone: function (slot, time) {
                    web.queue(7, slot, time);
                },
            });
        }
        var lost = function () {
            web.queue(2, 0, performance.now());
        };
        window.addEventListener("blur", lost);
        window.addEventListener("focus", function () {
            web.queue(8, 0, performance.now()); // the controllers play again
        });
        document.addEventListener("visibilitychange", function () {
            if (document.visibilityState === "hidden") {
                lost();
                if (web.frameWaiter !== null) {
                    setTimeout(web.frameWaiter, 0); // no frame comes to a hidden page
                }
            }
        });
        window.addEventListener("pagehide", function () {
            web.queue(3, 0, performance.now());
        });
        web.requestFrame(); // times the frames from the start
        globalThis.stickgameBackend = web;
        return 1;
    },

    // Shows the canvas.
    stickgame_web_show__deps: ["$stickgameWeb"],
    stickgame_web_show: function () {
        stickgameWeb.canvas.style.visibility = "visible";
        stickgameWeb.canvas.focus({ focusVisible: false }); // the keys, with no ring yet
    },

    // The page's icon from ARGB pixels; 0 when the page cannot take it.
    stickgame_web_set_icon: function (argb, width, height) {
        var canvas = document.createElement("canvas");
        canvas.width = width;
        canvas.height = height;
        var context = canvas.getContext("2d");
        var link = document.querySelector("link[rel=icon]");
        if (context === null || link === null) {
            return 0;
        }
        var image = context.createImageData(width, height);
        var words = HEAPU32.subarray(argb >> 2, (argb >> 2) + width * height);
        for (var i = 0; i < words.length; ++i) {
            var w = words[i];
            image.data[i * 4] = (w >>> 16) & 255;
            image.data[i * 4 + 1] = (w >>> 8) & 255;
            image.data[i * 4 + 2] = w & 255;
            image.data[i * 4 + 3] = w >>> 24;
        }
        context.putImageData(image, 0, 0);
        link.href = canvas.toDataURL("image/png");
        return 1;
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

    // The staged rectangle x1..x2, y1..y2 goes on the canvas at the next
    // animation frame, which is asked for (or at this one, from its callback).
    stickgame_web_frame_changed__deps: ["$stickgameWeb"],
    stickgame_web_frame_changed: function (x1, y1, x2, y2) {
        var web = stickgameWeb;
        if (x1 >= x2 || y1 >= y2) {
            return;
        }
        if (!web.inFrame) {
            web.requestFrame();
        }
        var d = web.dirty;
        web.dirty = d === null ? [x1, y1, x2, y2]
                               : [Math.min(d[0], x1), Math.min(d[1], y1), Math.max(d[2], x2),
                                  Math.max(d[3], y2)];
    },

    // When the next animation frame is expected, in ms on performance.now()
    // (-1 before any was timed).
    stickgame_web_next_frame_ms__deps: ["$stickgameWeb"],
    stickgame_web_next_frame_ms: function () {
        return stickgameWeb.nextFrame(performance.now());
    },

    // The display's frame interval as measured, ms (0 before any frame).
    stickgame_web_frame_interval_ms__deps: ["$stickgameWeb"],
    stickgame_web_frame_interval_ms: function () {
        return stickgameWeb.lastFrame < 0 ? 0 : stickgameWeb.frameInterval;
    },

    // The keys held down, as set-1 codes, into `out` (at most `most`).
    stickgame_web_held_keys__deps: ["$stickgameWeb"],
    stickgame_web_held_keys: function (out, most) {
        var keys = Array.from(stickgameWeb.held).slice(0, most);
        HEAPU8.set(keys, out);
        return keys.length;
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

    // Sleeps `ms` milliseconds, the page live meanwhile. A sleep shorter than
    // the browser's 4 ms floor for nested timers wakes through a message.
    stickgame_web_sleep__deps: ["$stickgameWeb"],
    stickgame_web_sleep: function (ms) {
        var web = stickgameWeb;
        Asyncify.handleSleep(function (wakeUp) {
            if (ms >= 4) {
                setTimeout(wakeUp, Math.ceil(ms));
                return;
            }
            if (web.channel === null) {
                web.channel = new MessageChannel();
                web.channel.port1.onmessage = function () {
                    var wake = web.wake;
                    web.wake = null;
                    wake();
                };
            }
            web.wake = wakeUp;
            setTimeout(function () {
                web.channel.port2.postMessage(0);
            }, Math.ceil(ms));
        });
    },

    // Sleeps until the next animation frame, and resumes the program in its
    // callback before the staged picture is put. A hidden page has no frames:
    // there, and when the page is hidden meanwhile, it sleeps `ms` instead.
    stickgame_web_wait_frame__deps: ["$stickgameWeb"],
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
            web.requestFrame();
        });
    },

    // The message box: the page's panel with one OK; returns once it is pressed.
    stickgame_web_message: function (title, text) {
        return Asyncify.handleAsync(async function () {
            await globalThis.stickgamePage.showMessage(UTF8ToString(title), UTF8ToString(text));
            return 1;
        });
    },

    // The fatal report in the page's error panel (and on the console).
    stickgame_web_report: function (title, text) {
        globalThis.stickgamePage.showError(UTF8ToString(title), UTF8ToString(text));
    },

    // Whether the page's report and message panels are there.
    stickgame_web_has_page: function () {
        return globalThis.stickgamePage && globalThis.stickgameFiles ? 1 : 0;
    },

    // The page's folder: its URL up to the last "/", without it.
    stickgame_web_folder: function (out, size) {
        var folder = new URL(".", document.baseURI).href.replace(/\/+$/, "");
        stringToUTF8(folder, out, size);
        return lengthBytesUTF8(folder);
    },

    // The screen's size in CSS pixels.
    stickgame_web_screen: function (width, height) {
        HEAP32[width >> 2] = screen.width;
        HEAP32[height >> 2] = screen.height;
    },

    // Fetches `url` whole (at most `most` bytes). Returns its size, or the
    // number of the failure's kind (readKinds), whose words
    // stickgame_web_reason gives.
    stickgame_web_read__deps: ["$stickgameWeb"],
    stickgame_web_read: function (url, most) {
        return Asyncify.handleAsync(async function () {
            var got = await globalThis.stickgameFiles.read(UTF8ToString(url), most);
            stickgameWeb.read = got;
            if (got.bytes) {
                return got.bytes.length;
            }
            return stickgameWeb.kindNumber(stickgameWeb.readKinds, got);
        });
    },

    // Copies the bytes of the last successful read to `out`.
    stickgame_web_read_copy__deps: ["$stickgameWeb"],
    stickgame_web_read_copy: function (out) {
        HEAPU8.set(stickgameWeb.read.bytes, out);
        stickgameWeb.read = null;
    },

    // The words of the last failed read or decode, into `out`.
    stickgame_web_reason__deps: ["$stickgameWeb"],
    stickgame_web_reason: function (out, size) {
        var web = stickgameWeb;
        var failed = web.read && web.read.reason ? web.read : web.decoded;
        stringToUTF8(failed && failed.reason ? failed.reason : "no reason given", out, size);
        web.read = null;
        web.decoded = null;
    },

    // Decodes a PNG or JPEG picture with the browser (web/image.js). Returns
    // 1 and its sides, or the number of the refusal's kind (decodeKinds) with
    // the words in stickgame_web_reason.
    stickgame_web_decode__deps: ["$stickgameWeb"],
    stickgame_web_decode: function (bytes, size, type, width, height) {
        return Asyncify.handleAsync(async function () {
            var web = stickgameWeb;
            var image = globalThis.stickgameImage;
            if (!image) {
                web.decoded = { kind: "unavailable",
                                reason: "the page has no picture decoder (image.js)" };
                return web.kindNumber(web.decodeKinds, web.decoded);
            }
            var copy = HEAPU8.slice(bytes, bytes + size);
            var got = await image.decode(copy, UTF8ToString(type));
            web.decoded = got;
            if (!got.argb) {
                return web.kindNumber(web.decodeKinds, got);
            }
            HEAP32[width >> 2] = got.width;
            HEAP32[height >> 2] = got.height;
            return 1;
        });
    },

    // Copies the texels of the last successful decode to `out`.
    stickgame_web_decode_copy__deps: ["$stickgameWeb"],
    stickgame_web_decode_copy: function (out) {
        HEAPU32.set(stickgameWeb.decoded.argb, out >> 2);
        stickgameWeb.decoded = null;
    },
};

autoAddDeps(StickgameWebLibrary, "$stickgameWeb");
mergeInto(LibraryManager.library, StickgameWebLibrary);
