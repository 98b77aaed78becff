// The page offline: every file it loads is kept at the first visit, and
// served from here when the network fails. With a network every request
// goes to it first, so a new build is seen at once and the program's
// script and its WebAssembly never come from different builds. Nothing
// here needs a special header: any static host will do.
'use strict';
var CACHE = 'polyroot-page';
var FILES = ['./', 'index.html', 'style.css', 'run_program.js', 'polyroot.js', 'polyroot.wasm',
             'terminal.js', 'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) { return cache.addAll(FILES); })
                      .then(function() { return self.skipWaiting(); }));
});

// The page's own request starts while the worker starts (navigation preload).
self.addEventListener('activate', function(event) {
  var preload = self.registration.navigationPreload;
  event.waitUntil(Promise.all([preload ? preload.enable() : null, self.clients.claim()]));
});

// The address's options and input are the page's own business: a file is
// kept under its address without them.
self.addEventListener('fetch', function(event) {
  var request = event.request;
  var url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  var key = url.origin + url.pathname;
  var fromNetwork = Promise.resolve(event.preloadResponse).then(function(preloaded) {
    return preloaded || fetch(request);
  });
  event.respondWith(fromNetwork.then(function(response) {
    if (response.ok) {
      var copy = response.clone();
      event.waitUntil(caches.open(CACHE).then(function(cache) { return cache.put(key, copy); }));
    }
    return response;
  }, function(error) {
    return caches.match(key).then(function(kept) {
      if (kept) return kept;
      throw error;
    });
  }));
});
