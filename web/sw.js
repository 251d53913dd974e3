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
// A name with its content's hash in it never changes.
const CONTENT_ADDRESSED = /\.[0-9a-f]{10}\.[a-z0-9]+$/;

// The worker is installed once the page has played its first board, so the
// browser already holds what the page fetched: the files named by their
// content are taken from its cache as they are (any copy is the right one),
// and only what it lacks comes over the network. The others are asked of
// the server again, which answers "unchanged" when the page's copy is
// current.
function fetchForStore(file) {
  const mode = CONTENT_ADDRESSED.test(file) ? 'force-cache' : 'no-cache';
  return fetch(new Request(file, { cache: mode })).then(function (response) {
    if (!response.ok) throw new Error(file + ': ' + response.status);
    return response;
  });
}

// A build put on the server while this one was being stored names files of
// its own in its page and manifest: such a store would start half of one
// build and half of another offline. The install fails then, and the browser
// tries again on a later visit, with the new build's worker.
function ofThisBuild(file, response) {
  return response.clone().text().then(function (text) {
    const named = text.match(/[\w-]+\.[0-9a-f]{10}\.[a-z0-9]+/g) || [];
    const strange = named.filter(function (name) { return FILES.indexOf(name) < 0; });
    if (strange.length) throw new Error(file + ' on the server is of another build: ' + strange.join(', '));
  });
}

self.addEventListener('install', function (event) {
  event.waitUntil(Promise.all(FILES.map(function (file) {
    return fetchForStore(file).then(function (response) {
      return (CONTENT_ADDRESSED.test(file) ? Promise.resolve() : ofThisBuild(file, response)).then(function () {
        return [file, response];
      });
    });
  })).then(function (fetched) {
    return caches.open(STORE).then(function (store) {
      return Promise.all(fetched.map(function (entry) { return store.put(entry[0], entry[1]); }));
    });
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
