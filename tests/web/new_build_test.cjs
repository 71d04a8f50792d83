// SPDX-License-Identifier: MIT
// A new build of the page is kept for offline play whole or not at all, behind a
// host that lets the browser keep each file for ten minutes (as many static
// hosts do): the new worker's cache holds only the new build's files, and while
// the host still serves a file of the old build the old worker and its cache
// stay in charge.
//   node new_build_test.cjs SITE-FOLDER
// SITE-FOLDER is the browser build; the next build is made from it by changing
// tarvanel.js and index.html and writing their digests into its worker.
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { launch, types } = require('./lib.cjs');

const site = path.resolve(process.argv[2]);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvanel-new-build-'));

let failures = 0;
function check(what, ok, detail) {
  console.log((ok ? 'ok:   ' : 'FAIL: ') + what + (detail !== undefined ? ' (' + detail + ')' : ''));
  if (!ok) failures += 1;
}
const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

// Each build as file name -> contents.
function buildOne() {
  const files = new Map();
  for (const name of fs.readdirSync(site)) files.set(name, fs.readFileSync(path.join(site, name)));
  return files;
}

function nextBuild(one) {
  const two = new Map(one);
  let worker = one.get('service-worker.js').toString('utf8');
  for (const [name, added] of [['tarvanel.js', '\n// the next build\n'], ['index.html', '<!-- the next build -->\n']]) {
    const changed = Buffer.concat([one.get(name), Buffer.from(added)]);
    worker = worker.replace(sha256(one.get(name)), sha256(changed));
    two.set(name, changed);
  }
  const build = /const build = '([0-9a-f]+)'/.exec(worker)[1];
  two.set('service-worker.js', Buffer.from(worker.replace(build, build.split('').reverse().join(''))));
  return two;
}

// Serves whatever `files` holds at the moment, each to be kept for ten minutes
// and named by its contents (ETag), so a browser that asks whether its copy is
// still current is told the truth.
function serve(state) {
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://host').pathname.slice(1) || 'index.html';
    const body = state.files.get(name);
    if (body === undefined) {
      response.writeHead(404);
      response.end();
      return;
    }
    const tag = '"' + sha256(body) + '"';
    const headers = { 'Cache-Control': 'public, max-age=600', ETag: tag };
    if (request.headers['if-none-match'] === tag) {
      response.writeHead(304, headers);
      response.end();
      return;
    }
    response.writeHead(200, { ...headers, 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
    response.end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Asks for the page's worker again and waits until a new one is installed
// ('installed'), has failed ('redundant'), or none came ('none').
function updateWorker(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update().catch(() => {});
    const worker = registration.installing || registration.waiting;
    if (!worker) return 'none';
    while (worker.state === 'installing') {
      await new Promise((resolve) => worker.addEventListener('statechange', resolve, { once: true }));
    }
    return worker.state;
  });
}

// Waits until a waiting worker has taken over from the old one, as it does once
// no page of the old one is open; false when it has not within ten seconds.
// The browser's own account of its workers (DevTools' ServiceWorker domain) is
// read from a blank page, which no worker of the site serves.
async function untilWaitingWorkerActive(browser) {
  const watcher = await browser.newPage();
  const cdp = await watcher.createCDPSession();
  const statuses = new Map();  // version id -> its status
  let timer;
  const taken = new Promise((resolve) => {
    cdp.on('ServiceWorker.workerVersionUpdated', ({ versions }) => {
      for (const version of versions) statuses.set(version.versionId, version.status);
      const all = Array.from(statuses.values());
      if (all.includes('activated') && !all.some((status) => ['new', 'installing', 'installed',
        'activating'].includes(status))) resolve(true);
    });
    timer = setTimeout(() => resolve(false), 10000);
  });
  await cdp.send('ServiceWorker.enable');
  const result = await taken;
  clearTimeout(timer);
  await watcher.close();
  return result;
}

// The page's caches, each as stored address path -> SHA-256 of its contents.
function storedCaches(page) {
  return page.evaluate(async () => {
    const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
    const all = {};
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      all[name] = {};
      for (const request of await cache.keys()) {
        const bytes = await (await cache.match(request)).arrayBuffer();
        all[name][new URL(request.url).pathname] = hex(await crypto.subtle.digest('SHA-256', bytes));
      }
    }
    return all;
  });
}

// Which stored files are not the build's own (the page's address '/' is index.html).
function foreignFiles(stored, build) {
  return Object.entries(stored).filter(([address, digest]) => {
    const file = build.get(address.slice(1) || 'index.html');
    return file === undefined || sha256(file) !== digest;
  }).map(([address]) => address);
}

const buildName = (files) => 'tarvanel-' + /const build = '([0-9a-f]+)'/.exec(files.get('service-worker.js'))[1];

async function main() {
  const one = buildOne();
  const two = nextBuild(one);
  const state = { files: one };
  const server = await serve(state);
  const address = 'http://127.0.0.1:' + server.address().port + '/?lang=en';
  const browser = await launch(path.join(work, 'profile'));
  try {
    let page = await browser.newPage();
    await page.goto(address);
    // The page asks for its worker once the game shows.
    await page.evaluate(() => Promise.race([navigator.serviceWorker.ready,
      new Promise((resolve) => setTimeout(resolve, 60000))]));
    let stored = await storedCaches(page);
    check('the first visit keeps its build for offline play', Object.keys(stored).join() === buildName(one),
      Object.keys(stored).join());

    // The host is half way through uploading the next build: its worker is new,
    // its tarvanel.js still the old one's.
    state.files = new Map(two);
    state.files.set('tarvanel.js', one.get('tarvanel.js'));
    const halfWay = await updateWorker(page);
    check('a file of another build fails the new worker', halfWay === 'redundant' || halfWay === 'none', halfWay);
    stored = await storedCaches(page);
    check('the old build\'s cache stays, alone', Object.keys(stored).join() === buildName(one),
      Object.keys(stored).join());

    // The whole next build is on the host; the browser's HTTP cache still holds
    // the old build's files for ten minutes.
    state.files = two;
    await page.close();
    page = await browser.newPage();
    await page.goto(address);
    check('the visit after the upload still shows the old page', !(await page.content()).includes('the next build'));
    const whole = await updateWorker(page);
    check('the next build is stored beside the old one', whole === 'installed', whole);
    await page.close();
    check('with the old page closed, the next build\'s worker takes over', await untilWaitingWorkerActive(browser));

    page = await browser.newPage();
    await page.goto(address);
    check('the next visit shows the next build', (await page.content()).includes('the next build'));
    stored = await storedCaches(page);
    check('only the next build\'s cache is left', Object.keys(stored).join() === buildName(two),
      Object.keys(stored).join());
    const kept = stored[buildName(two)] || {};
    const pageFiles = ['/'].concat(Array.from(two.keys()).filter((name) => name !== 'service-worker.js')
      .map((name) => '/' + name)).sort();
    check('it holds every file of the next build', Object.keys(kept).sort().join() === pageFiles.join(),
      Object.keys(kept).sort().join());
    const foreign = foreignFiles(kept, two);
    check('and none of the old build', Object.keys(kept).length > 0 && foreign.length === 0, foreign.join(' '));
    check('the next build starts', await page.waitForFunction('window.tarvanelFirstFrameAt !== undefined',
      { timeout: 30000 }).then(() => true, () => false));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  console.log(failures === 0 ? 'all new-build checks passed' : failures + ' new-build check(s) failed');
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  fs.rmSync(work, { recursive: true, force: true });
  process.exit(1);
});
