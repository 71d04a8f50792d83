// SPDX-License-Identifier: MIT
// What the browser test and the browser benchmark share: the page's folder served
// on 127.0.0.1, and chromium started headless through puppeteer-core.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require('puppeteer-core');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.demo': 'text/plain',
  '.webmanifest': 'application/manifest+json' };

// Serves the files of one folder (no subfolders) until closed; resolves to the
// server, listening on a free port of 127.0.0.1.
function serve(root) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://host').pathname).slice(1) || 'index.html';
    const file = path.join(root, name);
    if (name.includes('/') || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const modified = fs.statSync(file).mtime.toUTCString();
    if (request.headers['if-modified-since'] === modified) {
      response.writeHead(304);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Last-Modified': modified, 'Cache-Control': 'no-cache' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// chromium with its own profile folder; sound is allowed to start without a key
// press and is muted; WebGL is drawn by the processor (SwiftShader), as on a
// machine without a GPU, which newer chromium does only when asked.
function launch(profile) {
  return puppeteer.launch({
    executablePath: process.env.TARVANEL_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', '--mute-audio',
      '--enable-unsafe-swiftshader'],
    defaultViewport: { width: 800, height: 1000, deviceScaleFactor: 1 },
  });
}

// Waits until the game's state (window.tarvanelState(), as the run's dump says
// it) meets `condition`, an expression over it named s; false when it has not
// by the deadline. Polled every 20 ms: a hidden tab draws no display frames.
async function untilState(page, condition, timeoutMs = 10000) {
  const expression = `(() => { const s = window.tarvanelState && window.tarvanelState();
    return s !== undefined && (${condition}); })()`;
  return page.waitForFunction(expression, { timeout: timeoutMs, polling: 20 }).then(() => true, () => false);
}

// Waits until the game has run `count` frames more than when asked (or has
// ended): the keys pressed and let go between such waits are seen by the game
// for that many frames whatever the machine's speed. False when no game runs.
async function framesPass(page, count) {
  const frame = await page.evaluate(() => {
    const s = window.tarvanelState && window.tarvanelState();
    return s !== undefined ? s.frame : null;
  });
  if (frame === null) return false;
  return untilState(page, `s.frame >= ${frame + count} || document.getElementById('ended')?.hidden === false`);
}

// The geometry of a phone held upright or sideways: a touch screen, a mobile page.
const phone = (width, height) => ({ width, height, deviceScaleFactor: 1, isMobile: true, hasTouch: true });

// Fingers on the page's touch controls, through the DevTools protocol's touch
// events (the same path a touch screen takes): each finger has an id and stays
// down until lifted, so several can be down at once.
class Fingers {
  constructor(page, client) {
    this.page = page;
    this.client = client;
    this.down = new Map();  // id -> {x, y}
    this.nextId = 1;
  }

  // The middle of the control with this aria-label, in CSS pixels.
  async centre(label) {
    const box = await (await this.page.$(`[aria-label="${label}"]`)).boundingBox();
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  }

  points() {
    return Array.from(this.down, ([id, at]) => ({ x: at.x, y: at.y, id, radiusX: 8, radiusY: 8, force: 1 }));
  }

  async put(label) {
    const id = this.nextId++;
    this.down.set(id, await this.centre(label));
    await this.client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: this.points() });
    return id;
  }

  async lift(id) {
    this.down.delete(id);
    await this.client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: this.points() });
  }

  // A short tap, like a key pressed and let go: down for a few of the game's
  // frames, then up for a few more before the next touch.
  async tap(label, holdFrames = 4) {
    const id = await this.put(label);
    await framesPass(this.page, holdFrames);
    await this.lift(id);
    await framesPass(this.page, 9);
  }
}

module.exports = { serve, launch, phone, Fingers, types, untilState, framesPass };
