// The service worker: after the first visit the game plays offline. Every file of one build
// lives in a cache named after that build; a new build (a new digest below) replaces it.
'use strict';
const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = 'spinbrawl-' + BUILD;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    // On a first visit the page has just loaded every file: they are copied from the browser's
    // own cache rather than fetched again. An update asks the server, as the copies the browser
    // keeps may be the last build's.
    const earlier = (await caches.keys()).some((name) => name.startsWith('spinbrawl-'));
    const cache = await caches.open(CACHE);
    await Promise.all(FILES.map(async (file) => {
      const response = await fetch(new Request(file, { cache: earlier ? 'no-cache' : 'force-cache' }));
      if (!response.ok) throw new Error(`${file}: ${response.status}`);
      await cache.put(file, response);
    }));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('spinbrawl-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  // Every address of the page (with or without arguments) opens the same page.
  const navigation = request.mode === 'navigate';
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(navigation ? './' : request, { ignoreSearch: navigation });
    return kept || fetch(request);
  })());
});
