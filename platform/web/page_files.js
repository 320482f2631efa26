// Files and pictures: fetching a file beside the page (web/files.js),
// offering one as a download (a recorded run), and
// decoding PNG or JPEG with the browser (web/image.js), each unwinding the
// program with Asyncify until the page answers; the page's folder. A failure
// reaches the program as the number of its kind, its words through
// stickgame_web_reason.
"use strict";

var StickgameFilesLibrary = {
    $stickgameLoads__deps: ["$stickgameWeb"],
    $stickgameLoads: {
        // The numbers the program gets for each kind of failure
        // (platform/web/page_calls.h).
        readKinds: { "not-found": -1, "denied": -2, "too-large": -3, "failed": -4 },
        decodeKinds: { "unavailable": -1, "undecodable": -2, "inexact": -3 },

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

    // The page's folder: its URL up to the last "/", without it.
    stickgame_web_folder: function (out, size) {
        var folder = new URL(".", document.baseURI).href.replace(/\/+$/, "");
        stringToUTF8(folder, out, size);
        return lengthBytesUTF8(folder);
    },

    // Fetches `url` whole (at most `most` bytes). Returns its size, or the
    // number of the failure's kind (readKinds), whose words
    // stickgame_web_reason gives.
    stickgame_web_read__deps: ["$stickgameWeb", "$stickgameLoads"],
    stickgame_web_read: function (url, most) {
        return Asyncify.handleAsync(async function () {
            var got = await globalThis.stickgameFiles.read(UTF8ToString(url), most);
            stickgameWeb.read = got;
            if (got.bytes) {
                return got.bytes.length;
            }
            return stickgameLoads.kindNumber(stickgameLoads.readKinds, got);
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

    // Whether the page can offer downloads (web/files.js).
    stickgame_web_can_save: function () {
        return globalThis.stickgameFiles && globalThis.stickgameFiles.save ? 1 : 0;
    },

    // Offers `size` bytes at `text` as the download `name`: 1, or 0 with
    // the page's words for stickgame_web_save_reason.
    stickgame_web_save__deps: ["$stickgameWeb"],
    stickgame_web_save: function (name, text, size) {
        var got = globalThis.stickgameFiles.save(UTF8ToString(name),
                                                 HEAPU8.slice(text, text + size));
        stickgameWeb.saved = got;
        return got.saved ? 1 : 0;
    },

    // The words of the last failed save, into `out`.
    stickgame_web_save_reason__deps: ["$stickgameWeb"],
    stickgame_web_save_reason: function (out, size) {
        var got = stickgameWeb.saved;
        stringToUTF8(got && got.reason ? got.reason : "no reason given", out, size);
        stickgameWeb.saved = null;
    },

    // Decodes a PNG or JPEG picture with the browser (web/image.js). Returns
    // 1 and its sides, or the number of the refusal's kind (decodeKinds) with
    // the words in stickgame_web_reason.
    stickgame_web_decode__deps: ["$stickgameWeb", "$stickgameLoads"],
    stickgame_web_decode: function (bytes, size, type, width, height) {
        return Asyncify.handleAsync(async function () {
            var web = stickgameWeb;
            var image = globalThis.stickgameImage;
            if (!image) {
                web.decoded = { kind: "unavailable",
                                reason: "the page has no picture decoder (image.js)" };
                return stickgameLoads.kindNumber(stickgameLoads.decodeKinds, web.decoded);
            }
            var copy = HEAPU8.slice(bytes, bytes + size);
            var got = await image.decode(copy, UTF8ToString(type));
            web.decoded = got;
            if (!got.argb) {
                return stickgameLoads.kindNumber(stickgameLoads.decodeKinds, got);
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

mergeInto(LibraryManager.library, StickgameFilesLibrary);
