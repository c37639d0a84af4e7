// The page's service worker: keeps one build's page, program and assets, and plays them without
// the network. Written by the build (web/Site.cmake), which names the build after a hash of its
// files. A new build installs beside the old one and waits; the page hands over to it at its next
// start, before the old build has begun (web/shell.js), so a game in play is never mixed with
// another build's files.
'use strict';

const BUILD = '@SCRATCH_BUILD@';
const CACHE = 'scratchgame-' + BUILD;
const FILES = [@SCRATCH_FILES@];

self.addEventListener('install', (event) => {
  // Fresh from the server, not from the browser's HTTP cache: all of one build.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((name) => new Request(name, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith('scratchgame-') && name !== CACHE)
    .map((name) => caches.delete(name)))));
});

// The page asks a waiting build to take over when it starts and has not begun the old one.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page with any query ("?seed=4"), the program's files by their names.
    const kept = request.mode === 'navigate'
      ? await cache.match('./')
      : await cache.match(request, { ignoreSearch: true });
    return kept || fetch(request);
  })());
});
