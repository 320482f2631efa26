// The clock's sleep: the program yields to the browser with Asyncify and is
// resumed when the time is up, the page live meanwhile. A sleep shorter than
// the browser's 4 ms floor for nested timers wakes through a message-channel
// hop: a timer set from a timer's callback is held to 4 ms or more, one set
// from a message's is not.
"use strict";

var StickgameSleepLibrary = {
    // Sleeps `ms` milliseconds.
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
};

mergeInto(LibraryManager.library, StickgameSleepLibrary);
