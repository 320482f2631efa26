// The page around the game's canvas: the fatal-error report and the message
// box with one OK. The web backend calls these; each also writes to the
// console, as the desktop writes its report to stderr.
//
//   stickgamePage.canvas                   the 640 x 480 canvas
//   stickgamePage.showError(title, text)   shows the report over the canvas
//                                          (stays until the page is reloaded)
//   stickgamePage.showMessage(caption, text)
//       shows the message with one OK and returns a promise that resolves
//       when OK is pressed (or Enter, Space or Escape while it shows); the
//       canvas has the keyboard again afterwards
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

    canvas.focus();
    globalThis.stickgamePage = Object.freeze({ canvas, showError, showMessage });
})();
