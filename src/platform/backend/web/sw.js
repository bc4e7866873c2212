// The offline copy of the game: the page registers this worker once a level has drawn, and the
// worker then keeps the build in a cache named for it. Online, every request goes to the network
// as before; without a network the cached copy answers, so a second visit still starts.
'use strict';
const CACHE = 'ragdoll-@RAGDOLL_WEB_VERSION@';
const FILES = @RAGDOLL_WEB_CACHED@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

// An older build's cache goes once this one's is complete.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('ragdoll-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).catch(() =>
    caches.open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((hit) => hit || Response.error())));
});
