// The page offline and quick: the whole folder is cached on the first visit and served from the
// cache from then on. The cache is named after the folder's contents, so a new build is a new
// worker: the browser fetches it on the next visit, it caches the new files and drops the old.
"use strict";

const CACHE = "kevris-@VERSION@";
const FILES = [/* @FILES@ */];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((cached) => cached ?? fetch(event.request)));
});
