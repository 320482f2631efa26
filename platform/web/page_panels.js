// The page's panels (web/page.js): the message box with one OK, which the
// program waits for with Asyncify, and the fatal report; and the screen's
// size.
"use strict";

var StickgamePanelsLibrary = {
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

    // The screen's size in CSS pixels.
    stickgame_web_screen: function (width, height) {
        HEAP32[width >> 2] = screen.width;
        HEAP32[height >> 2] = screen.height;
    },
};

mergeInto(LibraryManager.library, StickgamePanelsLibrary);
