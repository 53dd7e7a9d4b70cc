// Keeps the site in the browser for offline play, without fetching what the
// page already has. Two caches: the page's own files (SHELL: the page, its
// script, manifest, icons, licences), kept per version; and the files named
// after their contents (FILES: the game's script and WebAssembly, the first
// pack, the pictures and sounds; ONDEMAND: the whole fonts, fetched only
// when a text needs them), kept across versions while a version lists them.
// The page puts what it fetched before this worker ran into the files cache
// itself (web/velvane.js), so installing fetches only what is missing
// there; a new build changes the names of the files that changed and so
// fetches only those. A new version waits until the page tells it to take
// over, at the game's next change of screen.
'use strict';
var VERSION = '@VERSION@';
var SHELL = @SHELL@;
var FILES = @FILES@;
var ONDEMAND = @ONDEMAND@;
var SHELL_CACHE = 'velvane-sudoku-' + VERSION;
var FILES_CACHE = 'velvane-sudoku-files';

function abs(f) { return new URL(f, self.location.href).href; }

self.addEventListener('install', function(event) {
  event.waitUntil(Promise.all([
    // The page's own files: at the first visit from the browser's HTTP
    // cache where they are there (the page has just loaded them); for a new
    // version from the server, checked.
    caches.open(SHELL_CACHE).then(function(cache) {
      var mode = self.registration.active ? 'no-cache' : 'force-cache';
      return cache.addAll(SHELL.map(function(f) { return new Request(f, {cache: mode}); }));
    }),
    caches.open(FILES_CACHE).then(function(cache) {
      return Promise.all(FILES.map(function(f) {
        return cache.match(abs(f)).then(function(hit) { return hit || cache.add(abs(f)); });
      }));
    }),
  ]).then(function() {
    // The first version takes the page at once; a later one waits for it.
    return self.registration.active ? null : self.skipWaiting();
  }));
});

self.addEventListener('message', function(event) {
  if (event.data === 'take over') self.skipWaiting();
});

self.addEventListener('activate', function(event) {
  var keep = new Set(FILES.concat(ONDEMAND).map(abs));
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(n) {
      return n.indexOf('velvane-sudoku-') === 0 && n !== SHELL_CACHE && n !== FILES_CACHE;
    }).map(function(n) { return caches.delete(n); }));
  }).then(function() {
    return caches.open(FILES_CACHE).then(function(cache) {
      return cache.keys().then(function(reqs) {
        return Promise.all(reqs.filter(function(r) { return !keep.has(r.url); })
          .map(function(r) { return cache.delete(r); }));
      });
    });
  }).then(function() { return self.clients.claim(); }));
});

// The site's own files from the caches; a listed file missing there is
// fetched and kept; everything else (the game's web server) from the
// network.
self.addEventListener('fetch', function(event) {
  var req = event.request;
  var url = new URL(req.url);
  if (req.method !== 'GET' || url.origin !== self.location.origin) return;
  url.search = '';
  var key = url.href;
  event.respondWith(caches.open(SHELL_CACHE).then(function(shell) {
    return shell.match(req, {ignoreSearch: true});
  }).then(function(hit) {
    if (hit) return hit;
    return caches.open(FILES_CACHE).then(function(files) {
      return files.match(key).then(function(kept) {
        if (kept) return kept;
        return fetch(req).then(function(r) {
          if (r.ok && (FILES.some(function(f) { return abs(f) === key; }) ||
                       ONDEMAND.some(function(f) { return abs(f) === key; }))) {
            files.put(key, r.clone());
          }
          return r;
        });
      });
    });
  }));
});
