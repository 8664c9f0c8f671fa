// The page's service worker: keeps every file of the page (cached-files.txt,
// written by the build: the editor, the formats, the samples, the icons) so
// that the page starts and every export works without a network after the
// first visit. The network comes first, so that a new build is taken as soon
// as it is served; the kept copy answers when there is none.
"use strict";
const CACHE = "glyfo";

self.addEventListener("install", event => {
  event.waitUntil((async () => {
    const answer = await fetch("cached-files.txt", { cache: "no-cache" });
    const files = (await answer.text()).split("\n").filter(line => line);
    await (await caches.open(CACHE)).addAll(files.map(file => new Request(file, { cache: "no-cache" })));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", event => event.waitUntil(self.clients.claim()));

self.addEventListener("fetch", event => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    try {
      const answer = await fetch(request);
      if (answer.ok) await cache.put(request, answer.clone());
      return answer;
    } catch (offline) {
      const kept = await cache.match(request, { ignoreSearch: true }) ||
        (request.mode === "navigate" ? await cache.match("index.html") : undefined);
      if (kept) return kept;
      throw offline;
    }
  })());
});
