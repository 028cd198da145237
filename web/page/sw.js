// The page's service worker, for the page served over http(s): it keeps the page and its few
// files on the device at the first visit, so that the page opens and resolves hits offline.
// build_page.py writes the page's own digest into the cache's name, so that each build of the
// page replaces the one kept before.
const kCache = 'skada-/*DIGEST*/';
const kFiles = ['index.html', 'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('skada-') && name !== kCache)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// What is kept is answered from the device; the folder itself ("./") is the page.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(kCache).then(async (cache) => {
    const kept = (await cache.match(event.request, { ignoreSearch: true })) ??
      (event.request.mode === 'navigate' ? await cache.match('index.html') : undefined);
    return kept ?? fetch(event.request);
  }));
});
