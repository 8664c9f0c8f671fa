// The page offline, and a later visit from the browser's own copy: after the
// first visit the browser keeps the page's files (the formats' module with
// them) under the name of their build, and answers from them first, so that a
// visit without a network starts the editor on the fonts in IndexedDB and
// every export works, and a visit with one waits for no round trip.
// A new build is another worker (this file changes with every build): it
// keeps the new files beside the old at the next visit and takes over only
// once no page of the build before is open, so a page never mixes the files
// of two builds; it then removes the old copy.
"use strict";
const build = "@GLYFO_BUILD@";  // written by tools/build-web from the files' contents
const keptFiles = "glyfo-page " + build;

// Every file of the page (the editor, the formats, the samples, the icons),
// as tools/build-web lists them, each as the server has it now: the browser's
// cache may hold some of the build before, so each is asked again (a file
// the browser holds and the server has not changed costs no more than asking).
self.addEventListener("install", event => {
  event.waitUntil((async () => {
    const cache = await caches.open(keptFiles);
    const list = await (await fetch("cached-files.txt", { cache: "no-cache" })).text();
    await cache.addAll(list.split("\n").filter(Boolean).map(file => new Request(file, { cache: "no-cache" })));
  })());
});

self.addEventListener("activate", event => event.waitUntil((async () => {
  for (const name of await caches.keys()) {
    if (name !== keptFiles) await caches.delete(name);
  }
  await self.clients.claim();
})()));

self.addEventListener("fetch", event => {
  if (event.request.method !== "GET" || new URL(event.request.url).origin !== location.origin) return;
  event.respondWith((async () => {
    const kept = await caches.match(event.request, { cacheName: keptFiles, ignoreSearch: true });
    return kept || fetch(event.request);
  })());
});
