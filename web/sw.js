// Keeps the whole build in the browser's cache, so after the first visit the game starts
// with no network. Each build has its own cache (the name carries a hash of its files);
// the old one goes once the new one is in place.
'use strict';
const build = '@BUILD@';
const files = @FILES@;
const cacheName = 'tamsovar-' + build;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((c) => c.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('tamsovar-') && n !== cacheName)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The build's own files from the cache, everything else (and a cache miss) from the network.
self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(cacheName).then((c) =>
    c.match(req, {ignoreSearch: true}).then((hit) => hit || fetch(req))));
});
