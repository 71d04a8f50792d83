// SPDX-License-Identifier: MIT
// Measures the browser build: the gzipped size of its files, the time from
// navigation to the first title frame in a fresh and in a warm profile, and how
// evenly the frames come in the menu; then on a phone (390 x 844, touch, the
// processor slowed four times) the first title frame fresh, warm and from the
// offline cache, the time from a touch to the game's key, and a replay link's
// first frame, the computer's decision in a watched match, and how evenly the
// frames come in a watched game with its music. Prints one line per measure,
// "measure|figure|goal|ok", for scripts/bench's table.
//   node web_bench.cjs SITE-FOLDER
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { serve, launch, phone, Fingers } = require('./lib.cjs');

const site = path.resolve(process.argv[2]);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvanel-web-bench-'));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const judge = (ok) => (ok ? 'yes' : 'NO');
const row = (measure, figure, goal, ok) => console.log([measure, figure, goal, ok].join('|'));

function gzipped(name) {
  return zlib.gzipSync(fs.readFileSync(path.join(site, name)), { level: 9 }).length;
}

// Display frames for `ms` milliseconds, taken beside the game's own: their
// intervals, and the display's own interval (their median).
async function frameIntervals(tab, ms) {
  const stamps = await tab.evaluate((ms) => new Promise((resolve) => {
    const times = [];
    const step = (time) => {
      times.push(time);
      if (time - times[0] < ms) requestAnimationFrame(step);
      else resolve(times);
    };
    requestAnimationFrame(step);
  }), ms);
  const intervals = stamps.slice(1).map((time, i) => time - stamps[i]);
  const sorted = [...intervals].sort((a, b) => a - b);
  return { intervals, display: sorted[Math.floor(sorted.length / 2)] };
}

// Navigates and waits for the page's first frame; its moment after navigation, ms.
async function firstFrame(page, url) {
  await page.goto(url);
  await page.waitForFunction('window.tarvanelFirstFrameAt !== undefined', { timeout: 30000 });
  return page.evaluate(() => window.tarvanelFirstFrameAt);
}

async function main() {
  const kb = (bytes) => (bytes / 1024).toFixed(0) + ' KB';
  const code = gzipped('tarvanel.wasm') + gzipped('tarvanel.js');
  const pageFiles = ['tarvanel.data', 'index.html', 'tarvanel-page.js', 'service-worker.js', 'manifest.webmanifest',
    'favicon.png', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];
  const page = code + pageFiles.reduce((sum, name) => sum + gzipped(name), 0);
  row('browser: code gzipped (tarvanel.wasm + tarvanel.js)', kb(code), '< 700 KB', judge(code < 700 * 1024));
  row('browser: whole page gzipped', kb(page), '< 2.5 MB', judge(page < 2.5 * 1024 * 1024));

  // The page's folder: the build's files and the demos the bench watches.
  const root = path.join(work, 'site');
  fs.mkdirSync(root);
  for (const name of fs.readdirSync(site)) fs.symlinkSync(path.join(site, name), path.join(root, name));
  for (const name of ['versus.demo', 'long_game.demo']) {
    fs.copyFileSync(path.join(__dirname, name), path.join(root, name));
  }
  const server = await serve(root);
  const url = 'http://127.0.0.1:' + server.address().port + '/?lang=en';
  try {
    // Fresh: a new profile, nothing cached. Warm: the same browser again, the
    // median of five navigations.
    const browser = await launch(path.join(work, 'profile'));
    const tab = await browser.newPage();
    const fresh = await firstFrame(tab, url);
    const warmTimes = [];
    for (let i = 0; i < 5; ++i) warmTimes.push(await firstFrame(tab, url));
    warmTimes.sort((a, b) => a - b);
    const warm = warmTimes[2];
    row('browser: first title frame after navigation, fresh profile', fresh.toFixed(0) + ' ms',
      '< 1500 ms', judge(fresh < 1500));
    row('browser: first title frame after navigation, warm', warm.toFixed(0) + ' ms', '< 500 ms',
      judge(warm < 500));

    // The menu: ten seconds of display frames, taken beside the game's own.
    await sleep(9000);
    const { intervals, display } = await frameIntervals(tab, 10000);
    const within = intervals.filter((interval) => Math.abs(interval - display) <= 2).length;
    const share = (100 * within) / intervals.length;
    row(`browser: menu frame intervals within 2 ms of the display's ${display.toFixed(1)} ms`,
      share.toFixed(1) + ' %', '>= 99 %', judge(share >= 99));
    await browser.close();

    // A phone: a fresh profile, its processor slowed four times.
    const phoneBrowser = await launch(path.join(work, 'phone-profile'));
    const phoneTab = await phoneBrowser.newPage();
    await phoneTab.setViewport(phone(390, 844));
    const cdp = await phoneTab.createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    const phoneFresh = await firstFrame(phoneTab, url);
    await phoneTab.evaluate(() => navigator.serviceWorker.ready);
    const phoneWarmTimes = [];
    for (let i = 0; i < 5; ++i) phoneWarmTimes.push(await firstFrame(phoneTab, url));
    phoneWarmTimes.sort((a, b) => a - b);
    await phoneTab.setOfflineMode(true);
    const offlineTimes = [];
    for (let i = 0; i < 5; ++i) offlineTimes.push(await firstFrame(phoneTab, url));
    offlineTimes.sort((a, b) => a - b);
    await phoneTab.setOfflineMode(false);
    row('phone (CPU / 4): first title frame, fresh profile', phoneFresh.toFixed(0) + ' ms', '< 2500 ms',
      judge(phoneFresh < 2500));
    row('phone (CPU / 4): first title frame, warm', phoneWarmTimes[2].toFixed(0) + ' ms', '< 800 ms',
      judge(phoneWarmTimes[2] < 800));
    row('phone (CPU / 4): first title frame, offline from the cache', offlineTimes[2].toFixed(0) + ' ms',
      '< 800 ms', judge(offlineTimes[2] < 800));

    // A touch on Drop: the page's own way from the touch event's handler to the
    // key in SDL's keyboard state, which the next frame's snapshot reads. The
    // median of twenty taps.
    const fingers = new Fingers(phoneTab, cdp);
    const delays = [];
    for (let i = 0; i < 20; ++i) {
      await fingers.tap('Drop');
      delays.push(await phoneTab.evaluate(() => window.tarvanelKeyPathMs));
    }
    delays.sort((a, b) => a - b);
    const delay = delays[10];
    row('phone (CPU / 4): touch handler to the game\'s key', delay.toFixed(2) + ' ms', '< 1 ms', judge(delay < 1));

    // A replay link opened warm: its game's first frame, past the title and the
    // menus (each address its own, so that each opens the page anew).
    const link = fs.readFileSync(path.join(__dirname, 'daily_game.link'), 'utf8').trim();
    const linkTimes = [];
    for (let i = 0; i < 5; ++i) linkTimes.push(await firstFrame(phoneTab, url + '&n=' + i + '#' + link));
    linkTimes.sort((a, b) => a - b);
    row('phone (CPU / 4): a replay link\'s first frame, warm', linkTimes[2].toFixed(0) + ' ms', '< 1000 ms',
      judge(linkTimes[2] < 1000));

    // The computer's decision: a match against the medium computer watched at
    // the display's pace; each capsule that comes into the computer's jar (the
    // right one) is decided again in the page at hard strength, the widest
    // search, three times over (platform/web/bench/decision_time.cpp).
    // The median over the capsules of up to a minute of play.
    await firstFrame(phoneTab, url + '&demo=versus.demo&watch=1');
    const decisions = await phoneTab.evaluate(() => new Promise((resolve) => {
      const times = [];
      const start = performance.now();
      const step = () => {
        const ms = window.Module._tarvanel_time_decision(1, 2, 3);
        if (ms >= 0) times.push(ms);
        if (times.length < 40 && performance.now() - start < 60000) requestAnimationFrame(step);
        else resolve(times);
      };
      requestAnimationFrame(step);
    }));
    decisions.sort((a, b) => a - b);
    const decision = decisions.length > 0 ? decisions[Math.floor(decisions.length / 2)] : Infinity;
    const p90 = decisions.length > 0 ? decisions[Math.floor(decisions.length * 0.9)] : Infinity;
    row(`phone (CPU / 4): the computer's decision per capsule, hard (median of ${decisions.length} ` +
      `capsules of a match; 90th percentile ${p90.toFixed(2)} ms)`,
      decision.toFixed(2) + ' ms', '< 4 ms', judge(decisions.length >= 10 && decision < 4));

    // Frames in a game with its music: a level-1 game watched at the display's
    // pace, from three seconds into the game for ten seconds, while the mixer's
    // output is watched for music: the game's track sounds in every block SDL
    // hands the browser, where the effects sound only now and then. A frame
    // later than one and a half display frames is a frame dropped.
    await firstFrame(phoneTab, url + '&demo=long_game.demo&watch=1');
    await phoneTab.evaluate(() => new Promise((resolve) => {
      let frames = 0;
      const step = () => (++frames < 800 ? requestAnimationFrame(step) : resolve());
      requestAnimationFrame(step);
    }));
    const music = phoneTab.evaluate(() => new Promise((resolve) => {
      const audio = window.Module.SDL2 && window.Module.SDL2.audio;
      if (!audio || !audio.scriptProcessorNode) {
        resolve({ blocks: 0, sounding: 0 });
        return;
      }
      const node = audio.scriptProcessorNode;
      const mix = node.onaudioprocess;
      let blocks = 0;
      let sounding = 0;
      node.onaudioprocess = (event) => {
        mix(event);
        let peak = 0;
        for (const sample of event.outputBuffer.getChannelData(0)) peak = Math.max(peak, Math.abs(sample));
        blocks += 1;
        if (peak > 0.005) sounding += 1;
      };
      setTimeout(() => {
        node.onaudioprocess = mix;
        resolve({ blocks, sounding });
      }, 10000);
    }));
    const game = await frameIntervals(phoneTab, 10000);
    const { blocks, sounding } = await music;
    const dropped = game.intervals.filter((interval) => interval > 1.5 * game.display).length;
    const droppedShare = (100 * dropped) / game.intervals.length;
    row(`phone (CPU / 4): frames later than 1.5 display frames of ${game.display.toFixed(1)} ms in a game ` +
      `with music (sound in ${sounding} of ${blocks} audio blocks)`,
      `${dropped} of ${game.intervals.length} (${droppedShare.toFixed(1)} %)`, '0',
      judge(dropped === 0 && blocks > 0 && sounding >= 0.9 * blocks));
    await phoneBrowser.close();
  } finally {
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  fs.rmSync(work, { recursive: true, force: true });
  process.exit(1);
});
