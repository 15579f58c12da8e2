// Keeps the page on the device, so that a second start works without the
// network. The page's loader puts the large files it fetched into this
// build's cache itself (no second download); the worker adds the small ones
// when it installs, answers from the cache first and drops older builds'
// caches. The build writes its version into the name.
var cacheName = 'sugar-tactics-@PAGE_VERSION@';
var smallFiles = ['sugar-tactics.html', 'manifest.webmanifest', 'icons/app_icon_192.png', 'icons/app_icon_512.png'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(cacheName).then(function (cache) { return cache.addAll(smallFiles); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('sugar-tactics-') === 0 && name !== cacheName;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(cacheName).then(function (cache) {
    return cache.match(event.request, { ignoreSearch: true }).then(function (hit) {
      return hit || fetch(event.request);
    });
  }));
});
