// The site's service worker: after one visit the game loads and plays with
// the network gone. The page, its scripts, the program (stickgame.js and
// .wasm), the atlas, the manifest and the icons are cached together under
// the build's version (make_site.py writes it and the list of files in):
// a new build is a new worker, which fetches every file anew into a cache of
// its own and, once no page of the old one is open, takes over and deletes
// the old cache whole. A page is never served from two versions.
//
// The atlas is asked of the network first (a site may replace stick.bmp
// without a new build) and its copy in the cache kept up to date; only when
// the network cannot answer does the cached one serve. A 404 is an answer:
// the game then reports the atlas missing, as it does without the worker.
"use strict";

const kVersion = "@VERSION@";
const kCache = "stickgame-" + kVersion;
const kFiles = @FILES@;
const kAtlas = "stick.bmp";

// Caches every file of this version, fresh from the network.
self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(
        kFiles.map((name) => new Request(name, { cache: "reload" })))));
});

// Deletes the caches of every other version, and serves the open pages.
self.addEventListener("activate", (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys()) {
            if (name.startsWith("stickgame-") && name !== kCache) {
                await caches.delete(name);
            }
        }
        await self.clients.claim();
    })());
});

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

// A file of this version from its cache (the network if it went missing).
async function fromCache(name) {
    const cached = await caches.match(name, { cacheName: kCache });
    return cached || fetch(name);
}

// The atlas from the network, kept in the cache; the cached one offline.
async function atlas(request) {
    try {
        const response = await fetch(request);
        if (response.ok) {
            const cache = await caches.open(kCache);
            await cache.put(kAtlas, response.clone());
        }
        return response;
    } catch (error) {
        const cached = await caches.match(kAtlas, { cacheName: kCache });
        if (cached) {
            return cached;
        }
        throw error;
    }
}

// Answers the site's own files; everything else goes to the network.
self.addEventListener("fetch", (event) => {
    const name = fileOf(event.request);
    if (name !== "") {
        event.respondWith(name === kAtlas ? atlas(event.request) : fromCache(name));
    }
});
