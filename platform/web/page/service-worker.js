// SPDX-License-Identifier: MIT
// Keeps Tarvanel's page for play without a network. The build writes this file
// with the page's files and a name made from their contents: the first visit
// stores every file in a cache of that name, later starts take them from it, and
// a new build (a new name) is stored whole beside the old cache, which goes once
// no page of the old build is open any more. A page is never served from two builds.
'use strict';

const build = '@TARVANEL_BUILD@';
const files = [@TARVANEL_FILES@];
const cacheName = 'tarvanel-' + build;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(['./'].concat(files))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith('tarvanel-') && name !== cacheName)
    .map((name) => caches.delete(name)))));
});

// The page's own files come from this build's cache (whatever the query, such as
// ?lang=de); anything else, a demo file for instance, from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length);
  if (name !== '' && !files.includes(name)) return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(name === '' ? './' : name))
    .then((stored) => stored || fetch(request)));
});
