// The page's keyboard for the game: key events by the key's place (the DOM
// `code`, whatever the layout prints on the cap) turned into the PC
// keyboard's set-1 scan codes, the same codes the desktop keyboard reports.
//
//   stickgameKeyboard.keyCodeOf(code)   the set-1 code of a DOM code, 0 if none
//   stickgameKeyboard.attach(sink, target = window)
//       calls sink(keyCode, isDown, time) for each keydown and keyup of a key
//       the game knows, `time` being the event's own timeStamp (on
//       performance.now()'s clock); a keydown the browser marks as an
//       auto-repeat is none. Nothing more: which keys are held, and letting
//       them go when the page loses the focus, are the game window's.
//       Returns a function that detaches.
//
// Keys the game knows have their page action stopped (W, A, D and Space do
// not scroll or type), except the function keys and anything with Ctrl or
// Meta held, so the browser's own shortcuts (reload, full screen, tools) work,
// Tab and Shift+Tab, which take the focus out of the game to the page's
// button and back, and Enter and Space on a button with the focus, which
// press it. The game is told of each of these keys all the same.
"use strict";

(function () {
    // DOM code -> set-1 scan code (extended keys with bit 7 set). The ISO key
    // left of Enter reports "Backslash", the same place as the ANSI key.
    const kKeyCodes = Object.freeze({
        Escape: 0x01,
        Digit1: 0x02,
        Digit2: 0x03,
        Digit3: 0x04,
        Digit4: 0x05,
        Digit5: 0x06,
        Digit6: 0x07,
        Digit7: 0x08,
        Digit8: 0x09,
        Digit9: 0x0a,
        Digit0: 0x0b,
        Minus: 0x0c,
        Equal: 0x0d,
        Backspace: 0x0e,
        Tab: 0x0f,
        KeyQ: 0x10,
        KeyW: 0x11,
        KeyE: 0x12,
        KeyR: 0x13,
        KeyT: 0x14,
        KeyY: 0x15,
        KeyU: 0x16,
        KeyI: 0x17,
        KeyO: 0x18,
        KeyP: 0x19,
        BracketLeft: 0x1a,
        BracketRight: 0x1b,
        Enter: 0x1c,
        ControlLeft: 0x1d,
        KeyA: 0x1e,
        KeyS: 0x1f,
        KeyD: 0x20,
        KeyF: 0x21,
        KeyG: 0x22,
        KeyH: 0x23,
        KeyJ: 0x24,
        KeyK: 0x25,
        KeyL: 0x26,
        Semicolon: 0x27,
        Quote: 0x28,
        Backquote: 0x29,
        ShiftLeft: 0x2a,
        Backslash: 0x2b,
        KeyZ: 0x2c,
        KeyX: 0x2d,
        KeyC: 0x2e,
        KeyV: 0x2f,
        KeyB: 0x30,
        KeyN: 0x31,
        KeyM: 0x32,
        Comma: 0x33,
        Period: 0x34,
        Slash: 0x35,
        ShiftRight: 0x36,
        NumpadMultiply: 0x37,
        AltLeft: 0x38,
        Space: 0x39,
        CapsLock: 0x3a,
        F1: 0x3b,
        F2: 0x3c,
        F3: 0x3d,
        F4: 0x3e,
        F5: 0x3f,
        F6: 0x40,
        F7: 0x41,
        F8: 0x42,
        F9: 0x43,
        F10: 0x44,
        NumLock: 0x45,
        ScrollLock: 0x46,
        Numpad7: 0x47,
        Numpad8: 0x48,
        Numpad9: 0x49,
        NumpadSubtract: 0x4a,
        Numpad4: 0x4b,
        Numpad5: 0x4c,
        Numpad6: 0x4d,
        NumpadAdd: 0x4e,
        Numpad1: 0x4f,
        Numpad2: 0x50,
        Numpad3: 0x51,
        Numpad0: 0x52,
        NumpadDecimal: 0x53,
        IntlBackslash: 0x56,
        F11: 0x57,
        F12: 0x58,
        F13: 0x64,
        F14: 0x65,
        F15: 0x66,
        KanaMode: 0x70,
        IntlRo: 0x73,
        Convert: 0x79,
        NonConvert: 0x7b,
        IntlYen: 0x7d,
        NumpadEqual: 0x8d,
        MediaTrackPrevious: 0x90,
        MediaTrackNext: 0x99,
        NumpadEnter: 0x9c,
        ControlRight: 0x9d,
        AudioVolumeMute: 0xa0,
        LaunchApp2: 0xa1,
        MediaPlayPause: 0xa2,
        MediaStop: 0xa4,
        AudioVolumeDown: 0xae,
        AudioVolumeUp: 0xb0,
        BrowserHome: 0xb2,
        NumpadComma: 0xb3,
        NumpadDivide: 0xb5,
        PrintScreen: 0xb7,
        AltRight: 0xb8,
        Pause: 0xc5,
        Home: 0xc7,
        ArrowUp: 0xc8,
        PageUp: 0xc9,
        ArrowLeft: 0xcb,
        ArrowRight: 0xcd,
        End: 0xcf,
        ArrowDown: 0xd0,
        PageDown: 0xd1,
        Insert: 0xd2,
        Delete: 0xd3,
        MetaLeft: 0xdb,
        OSLeft: 0xdb,
        MetaRight: 0xdc,
        OSRight: 0xdc,
        ContextMenu: 0xdd,
        Power: 0xde,
        Sleep: 0xdf,
        BrowserSearch: 0xe5,
        BrowserFavorites: 0xe6,
        BrowserRefresh: 0xe7,
        BrowserStop: 0xe8,
        BrowserForward: 0xe9,
        BrowserBack: 0xea,
        LaunchApp1: 0xeb,
        LaunchMail: 0xec,
        MediaSelect: 0xed,
    });

    // The set-1 code of a DOM code, 0 for a key the game does not know.
    function keyCodeOf(code) {
        return Object.prototype.hasOwnProperty.call(kKeyCodes, code) ? kKeyCodes[code] : 0;
    }

    // True when the page's own action for the event should be stopped.
    function stopsPageAction(event) {
        if (event.ctrlKey || event.metaKey || /^F[0-9]+$/.test(event.code) ||
            event.code === "Tab") {
            return false;
        }
        const pressesButton = ["Enter", "NumpadEnter", "Space"].includes(event.code);
        return !(pressesButton && event.target instanceof HTMLButtonElement);
    }

    // Listens on `target` and reports its key events to `sink`.
    function attach(sink, target = window) {
        const onKey = (event) => {
            const key = keyCodeOf(event.code);
            if (key === 0) {
                return;
            }
            if (stopsPageAction(event)) {
                event.preventDefault();
            }
            if (!event.repeat) {
                sink(key, event.type === "keydown", event.timeStamp);
            }
        };
        target.addEventListener("keydown", onKey);
        target.addEventListener("keyup", onKey);
        return () => {
            target.removeEventListener("keydown", onKey);
            target.removeEventListener("keyup", onKey);
        };
    }

    globalThis.stickgameKeyboard = Object.freeze({ keyCodeOf, attach, codes: kKeyCodes });
})();
