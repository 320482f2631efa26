// Game controllers in the browser, through the Gamepad API's standard
// mapping: the d-pad's left and right (buttons 14 and 15), the bottom face
// button (0) and the left stick's x (axis 0). The API has no events for
// presses, so the pads are read once per animation frame, and only while one
// is connected: a page without a controller asks for no frame at all.
//
//   stickgameGamepads.attach(sink)
//       calls sink.button(slot, button, down, time) (button 0 d-pad left,
//       1 d-pad right, 2 bottom), sink.stick(slot, x, time) (x from -1 to 1)
//       and sink.gone(slot, time), each stamped with the pad's own timestamp
//       (performance.now()'s clock); returns a function that detaches.
(function () {
    "use strict";

    const kButtons = [14, 15, 0]; // d-pad left, d-pad right, bottom face button

    // Listens for controllers coming and going, and reads them while any is there.
    function attach(sink) {
        const pads = new Map(); // index -> { pressed: [..], x }
        let frame = 0;

        // Reads each connected pad and reports what changed since the last frame.
        const read = () => {
            frame = 0;
            const all = navigator.getGamepads ? navigator.getGamepads() : [];
            for (const [index, last] of pads) {
                const pad = all[index];
                if (!pad || !pad.connected) {
                    continue;
                }
                kButtons.forEach((number, button) => {
                    const pressed = !!(pad.buttons[number] && pad.buttons[number].pressed);
                    if (pressed !== last.pressed[button]) {
                        last.pressed[button] = pressed;
                        sink.button(index, button, pressed, pad.timestamp);
                    }
                });
                const x = Math.max(-1, Math.min(1, pad.axes[0] || 0));
                if (x !== last.x) {
                    last.x = x;
                    sink.stick(index, x, pad.timestamp);
                }
            }
            if (pads.size > 0) {
                frame = requestAnimationFrame(read);
            }
        };
        const connected = (event) => {
            if (event.gamepad.mapping !== "standard" || pads.has(event.gamepad.index)) {
                return; // a pad without the standard layout names no buttons we know
            }
            pads.set(event.gamepad.index, { pressed: [false, false, false], x: 0 });
            if (frame === 0) {
                frame = requestAnimationFrame(read);
            }
        };
        const disconnected = (event) => {
            if (pads.delete(event.gamepad.index)) {
                sink.gone(event.gamepad.index, performance.now());
            }
        };
        window.addEventListener("gamepadconnected", connected);
        window.addEventListener("gamepaddisconnected", disconnected);
        return () => {
            window.removeEventListener("gamepadconnected", connected);
            window.removeEventListener("gamepaddisconnected", disconnected);
            if (frame !== 0) {
                cancelAnimationFrame(frame);
            }
            pads.clear();
        };
    }

    globalThis.stickgameGamepads = Object.freeze({ attach });
})();
