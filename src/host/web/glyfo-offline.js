// The page offline: after the first visit the browser keeps its files (the
// formats' module with them), so that a visit without a
// network starts the editor on the fonts in IndexedDB and every export works.
// The network comes first, so that a new build reaches the page; the kept
// copy answers when the network fails.
"use strict";
const keptFiles = "glyfo-page";

// Every file of the page (the editor, the formats, the samples, the icons),
// as tools/build-web lists them.
self.addEventListener("install", event => {
  event.waitUntil((async () => {
    const cache = await caches.open(keptFiles);
    const list = await (await fetch("cached-files.txt", { cache: "no-cache" })).text();
    await cache.addAll(list.split("\n").filter(Boolean));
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
