// Keeps the whole build in the browser's cache, so after the first visit the game starts
// with no network. Each build has its own cache, named by a hash of its files (scripts/web);
// the old one goes once the new one is in place. The page of a first visit has put what it
// downloaded into the cache before it registers this worker: only what is missing is
// fetched here (all of it, when a new build replaces an old one).
'use strict';
const build = '@BUILD@';
const files = @FILES@;
const cacheName = 'tamsovar-' + build;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName)
    .then((c) => Promise.all(files.map((f) => c.match(f).then((hit) => hit || c.add(new Request(f, {cache: 'no-cache'}))))))
    .then(() => self.skipWaiting()));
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
