// Reading a file from the program's folder, which on the web is the folder of
// the page: "stick.bmp" is fetched from beside index.html (through the
// service worker, which answers with the page's own build's copy, see sw.js).
//
//   stickgameFiles.read(name, maxBytes)
//       resolves to { url, bytes } (a Uint8Array) or, on failure, to
//       { url, kind, reason }: kind "not-found" (HTTP 404 or 410), "denied"
//       (401 or 403), "too-large" (more than maxBytes), or "failed" (any other
//       status, or no answer). `reason` is the words the report shows after
//       "<url>: ", as the desktop shows them after the file's path; the
//       program goes by the kind. It never rejects. A file the page was
//       given by its player (offer) is read by its name alone, not fetched.
//   stickgameFiles.offer(name, bytes)
//       keeps `bytes` (a Uint8Array) as the file `name`, a replay file dropped
//       on the page or picked (web/replay.js)
//   stickgameFiles.fetchOnce(url)
//       resolves to { url, response } (a success) or to a failure as read's;
//       the page's own early request for `url` (index.html asks for the
//       program and the atlas once its heading is painted) answers the first
//       call for it, so that each is fetched once, and any later call
//       fetches again. It never rejects.
//   stickgameFiles.save(name, bytes)
//       offers `bytes` as the download `name` (a Blob through an <a download>);
//       returns { saved: true }, or { reason } in words
"use strict";

(function () {
    // The failure for an HTTP status that is not a success.
    function statusFailure(url, response) {
        const status = response.status + (response.statusText ? " " + response.statusText : "");
        if (response.status === 404 || response.status === 410) {
            return { url, kind: "not-found", reason: "file not found" };
        }
        if (response.status === 401 || response.status === 403) {
            return { url, kind: "denied", reason: "cannot be read (HTTP " + status + ")" };
        }
        return { url, kind: "failed", reason: "cannot be read (HTTP " + status + ")" };
    }

    // The failure for a file larger than the loader takes.
    function tooLarge(url, size, maxBytes) {
        return { url, kind: "too-large",
                 reason: "file too large (" + size + " bytes, at most " + maxBytes + ")" };
    }

    // The files the player gave the page, by name.
    const offered = new Map();

    function offer(name, bytes) {
        offered.set(name, bytes);
    }

    // The page's early request for `url`, taken (a later call fetches afresh).
    function takeEarly(url) {
        const early = globalThis.stickgameEarly;
        if (!(early instanceof Map) || !early.has(url)) {
            return fetch(url);
        }
        const asked = early.get(url);
        early.delete(url);
        return asked;
    }

    // Fetches `url`, the page's early request for it the first time.
    async function fetchOnce(url) {
        let response;
        try {
            response = await takeEarly(url);
        } catch (error) {
            return { url, kind: "failed", reason: "cannot be read (" + error.message + ")" };
        }
        return response.ok ? { url, response } : statusFailure(url, response);
    }

    // Fetches `name` relative to the page (or takes the offered file of that
    // name) and checks its size.
    async function read(name, maxBytes) {
        if (offered.has(name)) {
            const bytes = offered.get(name);
            return bytes.length > maxBytes ? tooLarge(name, bytes.length, maxBytes)
                                           : { url: name, bytes };
        }
        const got = await fetchOnce(new URL(name, document.baseURI).href);
        if (!got.response) {
            return got;
        }
        const { url, response } = got;
        const announced = Number(response.headers.get("Content-Length"));
        if (announced > maxBytes) {
            return tooLarge(url, announced, maxBytes);
        }
        try {
            const bytes = new Uint8Array(await response.arrayBuffer());
            return bytes.length > maxBytes ? tooLarge(url, bytes.length, maxBytes)
                                           : { url, bytes };
        } catch (error) {
            return { url, kind: "failed", reason: "cannot be read (" + error.message + ")" };
        }
    }

    // Hands `bytes` to the browser as the download `name`.
    function save(name, bytes) {
        let link;
        try {
            link = document.createElement("a");
            link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
            link.download = name;
            link.hidden = true;
            document.body.append(link);
            link.click();
        } catch (error) {
            return { reason: "the browser refused the download (" + error.message + ")" };
        } finally {
            if (link) {
                link.remove();
                // The browser has the file once the download started; a minute is ample.
                setTimeout(() => URL.revokeObjectURL(link.href), 60000);
            }
        }
        return { saved: true };
    }

    globalThis.stickgameFiles = Object.freeze({ read, fetchOnce, offer, save });
})();
