// Keeps the page's own files for use offline: taken whole at install, then
// answered from the cache, the network only for what the cache lacks. A new
// version (its files' checksum below changes) waits, as a worker does, until
// no tab of the old one is open; nothing here skips that wait.
'use strict';

const VERSION = '@PAGE_VERSION@';
const CACHE = 'vectorium-' + VERSION;
// clang-format off
const FILES = [@PAGE_FILES@];
// clang-format on

self.addEventListener('install', (event) => {
  // From the server itself, not a copy the browser's cache holds of an
  // older version.
  const fresh = ['./', ...FILES].map((file) => new Request(file, {cache: 'reload'}));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(fresh)));
});

// The old versions' caches go once this one has taken over.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then(
      (names) => Promise.all(names.filter((n) => n.startsWith('vectorium-') && n !== CACHE)
                                 .map((n) => caches.delete(n)))));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const kept = await cache.match(request, {ignoreSearch: true}) ||
        (request.mode === 'navigate' ? await cache.match('./') : undefined);
    return kept || fetch(request);
  }));
});
