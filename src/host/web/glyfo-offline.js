// The page offline: after the first visit the browser keeps its files (the
// formats with them, in the program's module), so that a visit without a
// network starts the editor on the fonts in IndexedDB and every export works.
// The network comes first, so that a new build reaches the page; the kept
// copy answers when the network fails.
"use strict";
const keptFiles = "glyfo-page";
const pageFiles = ["./", "index.html", "glyfo.js", "glyfo.wasm", "glyfo-store.js", "glyfo-files.js", "glyfo-page.js",
                   "glyfo.css", "manifest.webmanifest", "glyfo-32.png", "glyfo-192.png", "glyfo-512.png",
                   "samples/list.txt"];

self.addEventListener("install", event => {
  event.waitUntil((async () => {
    const cache = await caches.open(keptFiles);
    await cache.addAll(pageFiles);
    const list = await (await cache.match("samples/list.txt")).text();
    await cache.addAll(list.split("\n").filter(Boolean).map(name => "samples/" + name));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", event => event.waitUntil(self.clients.claim()));

self.addEventListener("fetch", event => {
  if (event.request.method !== "GET" || new URL(event.request.url).origin !== location.origin) return;
  event.respondWith((async () => {
    let answer = null;
    try {
      answer = await fetch(event.request);
      if (answer.ok) {
        const copy = answer.clone();
        caches.open(keptFiles).then(cache => cache.put(event.request, copy));
        return answer;
      }
    } catch (offline) {
      answer = null;
    }
    const kept = await caches.match(event.request, { ignoreSearch: true });
    if (kept) return kept;
    return answer || Response.error();
  })());
});
