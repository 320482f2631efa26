// The site's service worker: after one visit the game starts from the cache
// whatever the network does (slow, hanging or gone), and a new build takes
// over at the next launch with no page ever made of two builds.
//
// A build is a version: make_site.py writes its name (a digest of every
// file) and each file's own digest in. Its files are kept together in a
// cache named after it, and every file of the site is answered from that
// cache, never the network first: the network only brings a new build,
// which the browser looks for in the background (it asks for sw.js again at
// each visit), so a slow or hanging server delays nothing.
//
// Installing, the worker takes each file from the browser's HTTP cache,
// where the visit that registered it left its copy, and only asks the
// network again for a file missing there or whose bytes are not this
// build's: the first visit fetches each file once. A file that still is not
// this build's fails the install (a site half copied is not kept), but for
// the atlas, which a site may replace by hand: it is kept as the server
// gives it.
//
// Each page plays the build it was opened with. The newest worker takes
// over as soon as it has its files (no waiting for the old tabs to close),
// and records the build each page opened with (`pages`, kept in a cache of
// its own so a restarted worker knows it too); a page's later requests (its
// program, its atlas) are answered from its own build's cache. A build's
// cache goes once no open page plays it. A page opened before any worker
// goes on with the network it started with.
"use strict";

const kVersion = "@VERSION@";
const kPrefix = "stickgame-";
const kCache = kPrefix + kVersion;
const kPagesCache = "stickgame:pages";
const kDigests = @DIGESTS@; // file name -> SHA-256, hex
const kFiles = Object.keys(kDigests);
const kAtlas = "stick.bmp";

// The build each page opened with, by client id, and when (as recorded in
// kPagesCache): { build, at }.
const pages = new Map();
// A page just opened is not yet among the open pages the worker can list.
const kOpeningMs = 10000;

// The SHA-256 of a response's body, hex.
async function digestOf(response) {
    const hash = await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer());
    return Array.from(new Uint8Array(hash), (b) => b.toString(16).padStart(2, "0")).join("");
}

// The file `name` of this build: the HTTP cache's copy when it is this
// build's, else the network's. Throws when neither is.
async function thisBuilds(name) {
    let last = "";
    for (const cache of ["force-cache", "reload"]) {
        const response = await fetch(new Request(name, { cache }));
        if (!response.ok) {
            last = "HTTP " + response.status;
            continue;
        }
        if (name === kAtlas && cache === "reload") {
            return response; // a site may replace its atlas by hand
        }
        if ((await digestOf(response)) === kDigests[name]) {
            return response;
        }
        last = "its bytes are another build's";
    }
    throw new Error("stickgame " + kVersion + ": " + name + " could not be kept (" + last + ")");
}

// Keeps every file of this build, then takes over from the worker before.
self.addEventListener("install", (event) => {
    event.waitUntil((async () => {
        const responses = await Promise.all(kFiles.map(thisBuilds));
        const cache = await caches.open(kCache);
        await Promise.all(kFiles.map((name, i) => cache.put(name, responses[i])));
        await self.skipWaiting();
    })());
});

// Serves the open pages (each its own build) and drops unplayed builds.
self.addEventListener("activate", (event) => {
    event.waitUntil(self.clients.claim().then(dropUnplayed));
});

// The key under which a page's build is recorded.
function pageKey(clientId) {
    return new URL("pages/" + clientId, self.registration.scope).href;
}

// Records that the page `clientId` plays this build.
async function recordPage(clientId) {
    const record = { build: kVersion, at: Date.now() };
    pages.set(clientId, record);
    const cache = await caches.open(kPagesCache);
    await cache.put(pageKey(clientId), new Response(JSON.stringify(record)));
}

// The record of the page `clientId`, or null when there is none.
async function recordOf(clientId) {
    if (!pages.has(clientId)) {
        const cache = await caches.open(kPagesCache);
        const record = await cache.match(pageKey(clientId));
        pages.set(clientId, record ? await record.json() : null);
    }
    return pages.get(clientId);
}

// Whether this worker is the newest (no build being installed after it).
function newest() {
    return !self.registration.installing && !self.registration.waiting;
}

// Drops the records of closed pages and the caches of builds no open page plays.
async function dropUnplayed() {
    const open = new Set((await self.clients.matchAll({ includeUncontrolled: true,
                                                         type: "all" })).map((c) => c.id));
    const played = new Set([kCache]);
    const records = await caches.open(kPagesCache);
    for (const request of await records.keys()) {
        const id = request.url.slice(pageKey("").length);
        const record = await recordOf(id);
        if (open.has(id) || (record && Date.now() - record.at < kOpeningMs)) {
            played.add(kPrefix + (record ? record.build : kVersion));
        } else {
            pages.delete(id);
            await records.delete(request);
        }
    }
    for (const name of await caches.keys()) {
        if (name.startsWith(kPrefix) && !played.has(name) && newest()) {
            await caches.delete(name);
        }
    }
}

// The site's file a request names ("index.html" for the folder), or "".
function fileOf(request) {
    const url = new URL(request.url);
    const scope = new URL(self.registration.scope);
    if (request.method !== "GET" || url.origin !== scope.origin ||
        !url.pathname.startsWith(scope.pathname)) {
        return "";
    }
    const name = url.pathname.slice(scope.pathname.length) || "index.html";
    return kFiles.includes(name) ? name : "";
}

// `name` from the cache of `build` (the network if it went missing).
async function fromCache(build, name) {
    const cached = await caches.match(name, { cacheName: kPrefix + build });
    return cached || fetch(name);
}

// A page opened: this build's, recorded as such.
function openPage(event, name) {
    const id = event.resultingClientId;
    if (id) {
        event.waitUntil(recordPage(id).then(dropUnplayed));
    }
    return fromCache(kVersion, name);
}

// A page's request: from its own build, or the network for a page opened
// before any worker kept the site.
async function forPage(event, name) {
    const record = event.clientId ? await recordOf(event.clientId) : { build: kVersion };
    return record ? fromCache(record.build, name) : fetch(event.request);
}

// Answers the site's own files; everything else goes to the network.
self.addEventListener("fetch", (event) => {
    const name = fileOf(event.request);
    if (name === "") {
        return;
    }
    event.respondWith(event.request.mode === "navigate" ? openPage(event, name)
                                                        : forPage(event, name));
});
