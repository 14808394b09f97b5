// The page's service worker: after one visit the page opens with the
// network gone. Its files are kept under the version of this build (the
// build writes it below), served from there first; a new build is a new
// worker, which keeps the new files at once and serves them from the next
// visit on, and the old version's files are dropped.
'use strict';
const VERSION = '@VERSION@';
const CACHE = `sarvelina-${VERSION}`;
const FILES = ['./', 'sarvelina.js', 'sarvelina.wasm', 'analysis.js', 'analysis.css', 'sarvelina.webmanifest',
               'icon-192.png', 'icon-512.png'];

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE)
    // Checked with the server, not fetched again: the visit that installs the
    // worker has just loaded them.
    .then(cache => cache.addAll(FILES.map(file => new Request(file, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(name => name.startsWith('sarvelina-') && name !== CACHE)
      .map(name => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  // The page itself, by whichever of its addresses it was opened.
  const kept = request.mode === 'navigate' ? './' : request;
  event.respondWith(caches.open(CACHE)
    .then(cache => cache.match(kept, { ignoreSearch: true }))
    .then(found => found || fetch(request)));
});
