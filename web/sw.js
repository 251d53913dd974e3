// Keeps the game for offline play: every file of this build is stored when
// the worker is installed and served from the store from then on, the page
// itself included, so a second visit starts without waiting for the network.
// A new build is a new worker (web/finish_page.py writes its list and name):
// it stores its files beside the old ones and takes over once no page of the
// old build is open, then drops the old store.
'use strict';

const BUILD = /*BUILD*/'';
const FILES = /*FILES*/[];
const STORE = 'slidecoop-' + BUILD;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(STORE).then(function (store) {
    return store.addAll(FILES.map(function (file) { return new Request(file, { cache: 'reload' }); }));
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (key) {
      return key.startsWith('slidecoop-') && key !== STORE;
    }).map(function (key) { return caches.delete(key); }));
  }));
});

self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page is stored under the folder's own address ("./"), also when it
  // is asked for by name.
  const page = new URL('./', self.registration.scope);
  const url = new URL(request.url);
  const isPage = request.mode === 'navigate' && (url.pathname === page.pathname || url.pathname === page.pathname + 'index.html');
  event.respondWith(caches.open(STORE).then(function (store) {
    return store.match(isPage ? page.href : request, { ignoreSearch: isPage }).then(function (hit) {
      return hit || fetch(request);
    });
  }));
});
