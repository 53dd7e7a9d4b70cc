// Keeps the whole site in the browser's cache at the first visit, so the game
// starts and plays offline afterwards. The build writes the file list and a
// version that changes with every file's contents; a new version replaces the
// old cache once it is complete.
'use strict';
var VERSION = '@VERSION@';
var FILES = @FILES@;
var CACHE = 'velvane-sudoku-' + VERSION;

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) {
    return cache.addAll(FILES.map(function(f) { return new Request(f, {cache: 'reload'}); }));
  }).then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(n) { return n.indexOf('velvane-sudoku-') === 0 && n !== CACHE; })
      .map(function(n) { return caches.delete(n); }));
  }).then(function() { return self.clients.claim(); }));
});

// The site's own files from the cache, everything else (the game's web
// server) from the network.
self.addEventListener('fetch', function(event) {
  var req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function(cache) {
    return cache.match(req, {ignoreSearch: true}).then(function(hit) { return hit || fetch(req); });
  }));
});
