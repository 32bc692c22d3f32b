// Keeps this build of the game for later visits, so a second visit plays offline. Each
// build names a cache of its own (stamped in at build time); a new build's worker fills
// its cache on install and waits until no page of the old build is open (a page half
// loaded must not get the new module for its old script), then drops the older caches.
// Paths are relative to this file, so the site plays from any folder of a server; the
// caches are named by the folder too, so two copies on one server keep their own.
'use strict';
const OURS = 'quorix@' + self.registration.scope + '@';
const CACHE = OURS + '@QUORIX_BUILD@';
const FILES = ['./', 'index.html', 'quorix.js', 'quorix.wasm', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

// The first visit's page is taken over at once, so that it is kept for the next.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith(OURS) && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The kept copy first; anything not kept goes to the network as usual.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(event.request)));
});
