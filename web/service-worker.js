// The page's service worker: it keeps the files of one build of the page in a cache when
// it is installed and serves them from there, so that the page opens without a network
// once it has been visited, and a browser can install it as a program.
//
// The build writes in the version of the page's files and their names
// (web/ServiceWorker.cmake): the project's version and a digest of the files, so that
// every build that changes a file is a new worker. A new worker takes over at once and
// deletes the cache of the one before; a page that is open goes on with what it has
// loaded, which is everything it needs, and the next opening shows the new build.

const kVersion = '@TUVEK_PAGE_VERSION@';
const kFiles = '@TUVEK_PAGE_FILES@'.split(' ');

// The caches of one copy of the page are named after the folder it is served from, so that
// copies in other folders of the same server keep theirs.
const kCachePrefix = `tuvek ${self.registration.scope} `;
const kCacheName = kCachePrefix + kVersion;

self.addEventListener('install', (event) => {
    // Where the browser has a static router, it serves the page's files from the cache by
    // itself, without starting the worker: an opening then waits for no worker at all.
    event.addRoutes?.({condition: {requestMethod: 'GET'}, source: {cacheName: kCacheName}});
    event.waitUntil((async () => {
        const cache = await caches.open(kCacheName);
        // From the server, not from the browser's HTTP cache, which may still hold the
        // files of the build before. The folder itself is what the page opens as.
        await cache.addAll(['./', ...kFiles].map((file) => new Request(file, {cache: 'reload'})));
        await self.skipWaiting();
    })());
});

self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys()) {
            if (name.startsWith(kCachePrefix) && name !== kCacheName) {
                await caches.delete(name);
            }
        }
        await self.clients.claim();
    })());
});

self.addEventListener('fetch', (event) => {
    if (event.request.method !== 'GET') {
        return;
    }
    event.respondWith((async () => {
        const cached =
            await caches.match(event.request, {cacheName: kCacheName, ignoreSearch: true});
        return cached ?? fetch(event.request);
    })());
});
