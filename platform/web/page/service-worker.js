// SPDX-License-Identifier: MIT
// Keeps Tarvanel's page for play without a network. The build writes this file
// with the page's files, the SHA-256 of each, and a name made from those: the
// first visit stores every file in a cache of that name, later starts take them
// from it, and a new build (a new name) is stored whole beside the old cache,
// which goes once no page of the old build is open any more. A page is never
// served from two builds.
'use strict';

const build = '@TARVANEL_BUILD@';
const digests = {
  @TARVANEL_DIGESTS@
};
const files = Object.keys(digests);
const cacheName = 'tarvanel-' + build;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// One file of this build, checked against its digest ('./' is the page itself,
// index.html). Storing what cache.addAll fetched was wrong: behind a host that
// lets files be kept for minutes it took the old build's tarvanel.js from the
// browser's HTTP cache beside the new tarvanel.wasm, and every later start got
// that mix. Now the host is asked about every file (a copy the browser keeps is
// taken only when the host says it is still current, so a first visit does not
// download the page twice), and a file of another build (a host half way through
// an upload, a proxy's old copy) fails the install, so the old worker and its
// whole cache stay in charge until a later visit.
async function fetchOfBuild(name) {
  const response = await fetch(new Request(name, { cache: 'no-cache' }));
  const bytes = response.ok ? await response.clone().arrayBuffer() : new ArrayBuffer(0);
  const wanted = digests[name === './' ? 'index.html' : name];
  if (!response.ok || hex(await crypto.subtle.digest('SHA-256', bytes)) !== wanted) {
    throw new Error(name + ' is not the file of build ' + build);
  }
  return response;
}

self.addEventListener('install', (event) => {
  const names = ['./'].concat(files);
  event.waitUntil(Promise.all(names.map(fetchOfBuild)).then(async (responses) => {
    const cache = await caches.open(cacheName);
    await Promise.all(responses.map((response, i) => cache.put(names[i], response)));
  }));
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
