// The page's touch controls for the game: walk left, walk right and jump,
// drawn by the page outside the game's picture, never over it: below it in
// portrait, beside it in landscape, and where neither has room (a 4:3
// tablet, a phone just short of it) the picture shrinks to leave the room.
// A control is never under 48 CSS px nor over another; a window too small for
// that (and a picture of at least a quarter of its size) gets a note saying
// it is too small to play by touch, and no controls. Each control stands for
// its key: the same set-1 code as A, D and W, stamped with the event's time.
//
//   stickgameTouch.attach(sink)
//       calls sink(keyCode, isDown, time) once when a control goes down (by
//       the first finger on it) and once when it comes up (the last finger
//       lifted, cancelled or slid off it); `time` is the event's own
//       timeStamp on performance.now()'s clock. Nothing more: letting the
//       keys go when the page loses the focus is the game window's, and a
//       finger still on a control then lets it go when it lifts, as the
//       keyboard's keys do. The controls show on a device whose
//       primary pointer is coarse, or from the first touch on; they stay
//       hidden on a keyboard-and-mouse device. Returns a function that
//       detaches.
//   stickgameTouch.showOnTouchScreen()
//       shows the controls, placed, on a device whose primary pointer is
//       coarse, before the game attaches them: the page has the layout it
//       plays with from its first picture on (a control pressed before the
//       game attaches them does nothing)
//   stickgameTouch.layout()   places the controls (and the picture) for the
//                             viewport (done on every resize; the tests call
//                             it after emulating a device)
"use strict";

(function () {
    const kMinSide = 48; // CSS px: a thumb's target at the least
    const kMaxSide = 88;
    const kMargin = 12;
    const kBelow = kMinSide + 2 * kMargin; // the least room for a row below
    const kBeside = 2 * kMinSide + 3 * kMargin; // the least room for two on a side
    const kRow = 3 * kMinSide + 4 * kMargin; // the least width for the row of three
    const kLeastPicture = 120; // CSS px tall: a quarter of the game's picture
    const controls = document.getElementById("touch");
    const small = document.getElementById("too-small");
    const buttons = Array.from(controls.querySelectorAll("[data-key]"));

    // The set-1 code a control presses (its key's: A, D, W).
    function codeOf(button) {
        return globalThis.stickgameKeyboard.keyCodeOf(button.dataset.key);
    }

    // The game's picture as the page's CSS fits it, with `below` CSS px kept
    // free under it and `beside` on each side: [x, y, width, height].
    function pictureBox(width, height, below, beside) {
        const w = Math.min(width - 2 * beside, ((height - below) * 4) / 3);
        const h = Math.min(height - below, ((width - 2 * beside) * 3) / 4);
        return [(width - w) / 2, (height - below - h) / 2, w, h];
    }

    // Where the controls go for a viewport: { where, below, beside } (the
    // room the picture leaves them), or null when they do not fit.
    function plan(width, height) {
        const [x, y, , h] = pictureBox(width, height, 0, 0);
        if (width >= kRow && height - y - h >= kBelow) {
            return { where: "below", below: 0, beside: 0 };
        }
        if (x >= kBeside) {
            return { where: "beside", below: 0, beside: 0 };
        }
        // No room as it is: the picture shrinks, to whichever side keeps it larger.
        const belowHeight = width >= kRow ? pictureBox(width, height, kBelow, 0)[3] : 0;
        const besideHeight = pictureBox(width, height, 0, kBeside)[3];
        if (Math.max(belowHeight, besideHeight) < kLeastPicture) {
            return null;
        }
        return belowHeight >= besideHeight ? { where: "below", below: kBelow, beside: 0 }
                                           : { where: "beside", below: 0, beside: kBeside };
    }

    // Puts a control at x, y with the side `side`.
    function place(button, x, y, side) {
        Object.assign(button.style, { left: x + "px", top: y + "px", width: side + "px",
                                      height: side + "px" });
    }

    // Keeps `below` and `beside` CSS px free of the picture (index.html's CSS).
    function makeRoom(below, beside) {
        const style = document.documentElement.style;
        style.setProperty("--room-below", below + "px");
        style.setProperty("--room-beside", beside + "px");
    }

    // Places the three controls for the viewport, and the picture beside
    // them; or, where they do not fit, says the window is too small.
    function layout() {
        const width = window.innerWidth, height = window.innerHeight;
        const room = controls.hidden ? { where: "hidden", below: 0, beside: 0 }
                                     : plan(width, height);
        small.hidden = room !== null;
        for (const button of buttons) {
            button.hidden = room === null;
        }
        if (room === null) {
            makeRoom(0, 0);
            controls.dataset.where = "none";
            return;
        }
        makeRoom(room.below, room.beside);
        controls.dataset.where = room.where;
        if (controls.hidden) {
            return;
        }
        const [left, right, jump] = ["KeyA", "KeyD", "KeyW"].map(
            (key) => buttons.find((b) => b.dataset.key === key));
        const [x, top, , h] = pictureBox(width, height, room.below, room.beside);
        let side, y;
        if (room.where === "below") {
            const below = height - top - h;
            side = Math.min(kMaxSide, below - 2 * kMargin, (width - 4 * kMargin) / 3);
            y = top + h + (below - side) / 2;
        } else {
            side = Math.min(kMaxSide, (x - 3 * kMargin) / 2);
            y = height - kMargin - side;
        }
        place(left, kMargin, y, side);
        place(right, 2 * kMargin + side, y, side);
        place(jump, width - kMargin - side, y, side);
    }

    // Shows the controls, placed for the viewport.
    function show() {
        if (controls.hidden) {
            controls.hidden = false;
            layout();
        }
    }

    // Shows the controls now on a touch screen.
    function showOnTouchScreen() {
        if (window.matchMedia("(pointer: coarse)").matches) {
            show();
        }
    }

    // Listens on the controls and reports their presses and releases.
    function attach(sink) {
        const fingers = new Map(buttons.map((b) => [b, new Set()]));
        // A finger down on a control, or slid onto it.
        const press = (event) => {
            if (event.pointerType === "mouse" && event.type === "pointerenter") {
                return; // a mouse passing over is no press; only a touch slides on
            }
            if (event.type === "pointerenter" && event.buttons === 0) {
                return;
            }
            event.preventDefault();
            // A touch is captured by the control it went down on; released, the
            // control learns when the finger slides off it.
            if (event.currentTarget.hasPointerCapture(event.pointerId)) {
                event.currentTarget.releasePointerCapture(event.pointerId);
            }
            const held = fingers.get(event.currentTarget);
            if (held.has(event.pointerId)) {
                return; // the finger that entered it going down on it
            }
            held.add(event.pointerId);
            if (held.size === 1) {
                event.currentTarget.classList.add("held");
                sink(codeOf(event.currentTarget), true, event.timeStamp);
            }
        };
        // A finger off `button`; the control comes up with the last one.
        const lift = (button, pointer, time) => {
            const held = fingers.get(button);
            if (held.delete(pointer) && held.size === 0) {
                button.classList.remove("held");
                sink(codeOf(button), false, time);
            }
        };
        // A finger lifted, cancelled or slid off a control.
        const release = (event) => lift(event.currentTarget, event.pointerId, event.timeStamp);
        // The first touch anywhere shows the controls.
        const onAnyPointer = (event) => {
            if (event.pointerType === "touch") {
                show();
            }
        };
        // A touch's own action is stopped too: Chromium then knows the page
        // takes the touch itself, and stops holding its timers back for a
        // scroll that might follow (up to 100 ms, which the game's passes
        // would lose).
        const stop = (event) => event.preventDefault();
        const listeners = [["pointerdown", press], ["pointerenter", press], ["pointerup", release],
                           ["pointercancel", release], ["pointerleave", release],
                           ["touchstart", stop], ["contextmenu", stop]];
        for (const button of buttons) {
            for (const [type, listener] of listeners) {
                button.addEventListener(type, listener, { passive: false });
            }
        }
        window.addEventListener("pointerdown", onAnyPointer, true);
        window.addEventListener("resize", layout);
        const coarse = window.matchMedia("(pointer: coarse)");
        // A coarse primary pointer (a touch screen) shows the controls.
        const onPointerKind = () => {
            if (coarse.matches) {
                show();
            }
        };
        coarse.addEventListener("change", onPointerKind);
        onPointerKind();
        layout(); // the viewport may have changed since they were shown
        return () => {
            for (const button of buttons) {
                button.classList.remove("held");
                for (const [type, listener] of listeners) {
                    button.removeEventListener(type, listener);
                }
            }
            coarse.removeEventListener("change", onPointerKind);
            window.removeEventListener("pointerdown", onAnyPointer, true);
            window.removeEventListener("resize", layout);
        };
    }

    globalThis.stickgameTouch = Object.freeze({ attach, layout, showOnTouchScreen });
})();
