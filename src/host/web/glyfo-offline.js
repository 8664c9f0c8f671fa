// After the page's first painted frame, outside what a first visit waits
// for: the service worker (sw.js) that keeps the page's files, the formats
// among them, for visits without a network.
"use strict";
function GlyfoKeepOffline() {
  if (!("serviceWorker" in navigator)) return;
  navigator.serviceWorker.register("sw.js").catch(refused => console.info("No offline copy: " + refused.message));
}
