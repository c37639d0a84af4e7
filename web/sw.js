// The page's service worker: keeps one build's page, program and assets, and plays them without
// the network. Written by the build (web/Site.cmake), which names the build after a hash of its
// files. A new build installs beside the old one and waits; the page hands over to it at its next
// start, before the old build has begun (web/shell.js), so a game in play is never mixed with
// another build's files.
'use strict';

const BUILD = '@SCRATCH_BUILD@';
const CACHE = 'scratchgame-build-' + BUILD;
// Every file of the build with its SHA-256: the worker keeps these bytes and no others.
const FILES = {@SCRATCH_DIGESTS@
};
// Where the page leaves what its first visit downloaded (web/shell.js), so that the worker
// need not download it a second time.
const DOWNLOADS = 'scratchgame-downloads';

async function digest(bytes) {
  const sum = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(sum, (b) => b.toString(16).padStart(2, '0')).join('');
}

// The bytes as the page gets them: their type and length, nothing of how they travelled.
function answer(bytes, from) {
  return new Response(bytes, { headers: {
    'Content-Type': from.headers.get('Content-Type') || 'application/octet-stream',
    'Content-Length': String(bytes.byteLength),
  } });
}

// One file of this build: from the page's downloads where they hold its very bytes, else fresh
// from the server (not the HTTP cache). A server that already has other bytes (a newer build)
// fails the install: this worker is dropped, and the next visit's check tries again.
async function keep(cache, name) {
  const staged = await (await caches.open(DOWNLOADS)).match(name);
  if (staged) {
    const bytes = await staged.arrayBuffer();
    if ((await digest(bytes)) === FILES[name]) {
      await cache.put(name, answer(bytes, staged));
      return;
    }
  }
  const response = await fetch(new Request(name, { cache: 'reload' }));
  if (!response.ok) throw new Error(name + ': ' + response.status);
  const bytes = await response.arrayBuffer();
  if ((await digest(bytes)) !== FILES[name]) throw new Error(name + ' is of another build');
  await cache.put(name, answer(bytes, response));
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => Promise.all(Object.keys(FILES).map((name) => keep(cache, name))))
    .then(() => caches.delete(DOWNLOADS)));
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
