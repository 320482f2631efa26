// Replays in the page: what the page's address asks the program to do, and
// the two buttons beside the full-screen one. The program does the rest as
// its command line tells it on the desktop (--play, --speed, --record): it
// reads the file, refuses a bad one in the reader's words, plays it with the
// player's keys ignored and says at the end how it went.
//
//   index.html?play=URL[&speed=N]   plays the replay at URL (fetched, as
//                                   any file the program reads)
//   index.html?dropped=NAME[&speed=N]
//       plays the replay file NAME the player dropped on the page or picked
//       with "Play a replay file": the page keeps its bytes (IndexedDB) over
//       the reload that starts the program afresh, and offers them to the
//       program under that name (web/files.js)
//   index.html?record               plays, recording the run; "Save the run"
//       ends the recording there, and the program writes the run as the
//       download stickgame-YYYYMMDD-HHMMSS.replay (named when it started)
//
//   stickgameReplay.arguments()   resolves to the program's arguments for
//       the page's address, or to null when the page said why it has none
//   stickgameReplay.attach(endRun)   the game hears the "Save the run"
//       button: endRun(time) asks the program to end the run
"use strict";

(function () {
    const kStore = "stickgame-replay";
    const kDropped = "dropped";
    const recordButton = document.getElementById("record");
    const openButton = document.getElementById("open-replay");
    const picker = document.getElementById("replay-file");
    const params = new URLSearchParams(location.search);
    let endRun = null;

    // The name a run recorded now is saved as: stickgame-YYYYMMDD-HHMMSS.replay.
    function recordingName(now) {
        const two = (n) => String(n).padStart(2, "0");
        return "stickgame-" + now.getFullYear() + two(now.getMonth() + 1) + two(now.getDate()) +
               "-" + two(now.getHours()) + two(now.getMinutes()) + two(now.getSeconds()) +
               ".replay";
    }

    // The page's store of the last replay file dropped, opened.
    function openStore() {
        return new Promise((resolve, reject) => {
            const request = indexedDB.open(kStore, 1);
            request.onupgradeneeded = () => request.result.createObjectStore(kDropped);
            request.onsuccess = () => resolve(request.result);
            request.onerror = () => reject(request.error);
        });
    }

    // Runs `work(store)` in a transaction; resolves to its request's result.
    async function inStore(mode, work) {
        const db = await openStore();
        try {
            return await new Promise((resolve, reject) => {
                const request = work(db.transaction(kDropped, mode).objectStore(kDropped));
                request.onsuccess = () => resolve(request.result);
                request.onerror = () => reject(request.error);
            });
        } finally {
            db.close();
        }
    }

    // Keeps the file the player gave and reloads the page to play it.
    async function playFile(file) {
        try {
            const bytes = new Uint8Array(await file.arrayBuffer());
            await inStore("readwrite", (store) => store.put({ name: file.name, bytes }, kDropped));
        } catch (error) {
            globalThis.stickgamePage.showError("stickgame", "stickgame cannot play the replay " +
                file.name + ": the page could not keep the file for its playback (" +
                error.message + ")");
            return;
        }
        const next = new URLSearchParams({ dropped: file.name });
        if (params.has("speed")) {
            next.set("speed", params.get("speed"));
        }
        location.assign("?" + next);
    }

    // The arguments for the dropped file `name`, its bytes offered.
    async function droppedArguments(name) {
        let kept;
        try {
            kept = await inStore("readonly", (store) => store.get(kDropped));
        } catch (error) {
            kept = null;
        }
        if (!kept || kept.name !== name) {
            globalThis.stickgamePage.showError("stickgame", "stickgame cannot play the replay " +
                name + ": the page no longer keeps that file; drop it on the page again, or " +
                "pick it with the button \"Play a replay file\"");
            return null;
        }
        globalThis.stickgameFiles.offer(name, kept.bytes);
        return ["--play", name];
    }

    // The program's arguments for the page's address (see above).
    async function programArguments() {
        let line = [];
        if (params.has("dropped")) {
            line = await droppedArguments(params.get("dropped"));
            if (line === null) {
                return null;
            }
        } else if (params.has("play")) {
            const play = params.get("play");
            line = ["--play", play === "" ? "" : new URL(play, document.baseURI).href];
        }
        if (params.has("record")) {
            line.push("--record", recordingName(new Date()));
        }
        if (params.has("speed")) {
            line.push("--speed", params.get("speed"));
        }
        return line;
    }

    // The record button: "Record a run" reloads the page recording; while
    // recording, "Save the run" ends the run, which the program saves.
    function offerRecording() {
        const recording = params.has("record") && !params.has("play") && !params.has("dropped");
        const label = (saves) => {
            recordButton.setAttribute("aria-label", saves ? "Save the run" : "Record a run");
            recordButton.dataset.saves = saves ? "yes" : "no";
        };
        label(recording);
        recordButton.addEventListener("click", (event) => {
            if (recordButton.dataset.saves === "yes" && endRun !== null) {
                label(false);
                endRun(event.timeStamp);
                return;
            }
            location.assign("?record");
        });
    }

    // The file picker's button, and files dropped anywhere on the page.
    function offerFiles() {
        openButton.addEventListener("click", () => picker.click());
        picker.addEventListener("change", () => {
            if (picker.files.length > 0) {
                playFile(picker.files[0]);
            }
        });
        document.addEventListener("dragover", (event) => {
            if (event.dataTransfer && Array.from(event.dataTransfer.types).includes("Files")) {
                event.preventDefault();
                event.dataTransfer.dropEffect = "copy";
            }
        });
        document.addEventListener("drop", (event) => {
            if (event.dataTransfer && event.dataTransfer.files.length > 0) {
                event.preventDefault();
                playFile(event.dataTransfer.files[0]);
            }
        });
    }

    function attach(sink) {
        endRun = sink;
    }

    offerRecording();
    offerFiles();
    globalThis.stickgameReplay = Object.freeze({ arguments: programArguments, attach });
})();
