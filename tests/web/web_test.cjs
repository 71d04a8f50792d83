// SPDX-License-Identifier: MIT
// Tarvanel's page in a real browser (chromium, headless, driven by puppeteer-core),
// checked against the desktop game played headless.
//   node web_test.cjs SITE-FOLDER DESKTOP-GAME-FOLDER
// SITE-FOLDER is the browser build (index.html, tarvanel.js, ...); the desktop
// game folder holds the tarvanel binary beside its pictures, sounds and words.
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve, launch } = require('./lib.cjs');

const [site, desktopGame] = process.argv.slice(2).map((p) => path.resolve(p));
const here = __dirname;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvanel-web-'));
const profile = path.join(work, 'profile');
const root = path.join(work, 'site');

let failures = 0;
function check(what, ok, detail) {
  console.log((ok ? 'ok:   ' : 'FAIL: ') + what + (detail !== undefined ? ' (' + detail + ')' : ''));
  if (!ok) failures += 1;
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---- The desktop's answers: the same demos played headless ----

// A game folder of its own, so the desktop run finds no saved game or best score.
function desktopRun(name, demoText) {
  const folder = path.join(work, 'desktop-' + name);
  fs.mkdirSync(folder);
  for (const item of ['textures', 'sounds', 'icons', 'local.ini', 'settings.cfg', 'tarvanel']) {
    fs.symlinkSync(path.join(desktopGame, item), path.join(folder, item));
  }
  fs.writeFileSync(path.join(folder, 'run.demo'), demoText);
  childProcess.execFileSync('./tarvanel', ['--play', 'run.demo', '--headless', '--dump-state',
    'run.json', '--effects-log', 'run.log', '--screenshot', 'run.png'], { cwd: folder, stdio: 'inherit' });
  return {
    dump: fs.readFileSync(path.join(folder, 'run.json'), 'utf8'),
    effects: fs.readFileSync(path.join(folder, 'run.log'), 'utf8'),
    screenshot: path.join(folder, 'run.png'),
  };
}

// Pixels of two pictures that differ by more than a quarter of the colour range:
// text anti-aliasing and the GPU's filtering move edges a little, a wrong screen
// differs everywhere.
function differingPixels(first, second) {
  const result = childProcess.spawnSync('compare', ['-metric', 'AE', '-fuzz', '25%', first, second,
    'null:'], { encoding: 'utf8' });
  const count = Number.parseFloat(result.stderr);
  return Number.isFinite(count) ? count : Infinity;
}

// Every address the pages asked for.
const requests = [];

// A page of the browser that notes every console error and uncaught exception.
async function openPage(browser, url, problems) {
  const page = await browser.newPage();
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push('console: ' + message.text());
  });
  page.on('pageerror', (error) => problems.push('exception: ' + error.message));
  page.on('request', (request) => requests.push(request.url()));
  await page.goto(url);
  return page;
}

async function waitFor(page, expression, timeoutMs) {
  try {
    await page.waitForFunction(expression, { timeout: timeoutMs, polling: 100 });
    return true;
  } catch (error) {
    return false;
  }
}

async function press(page, key) {
  await page.keyboard.down(key);
  await sleep(120);
  await page.keyboard.up(key);
  await sleep(120);
}

// Waits until the canvas shows what the desktop's picture shows; the smallest
// difference seen.
async function waitForScreen(page, reference, timeoutMs) {
  const shot = path.join(work, 'browser.png');
  const canvas = await page.$('#canvas');
  let best = Infinity;
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    await canvas.screenshot({ path: shot });
    best = Math.min(best, differingPixels(shot, reference));
    if (best <= 800 * 600 / 100) break;
    await sleep(250);
  }
  return best;
}

// The saved game as the browser's storage holds it, read through the page.
function storedFile(page, name) {
  return page.evaluate((file) => {
    const FS = window.Module.FS;
    return FS.analyzePath(file).exists ? FS.readFile(file, { encoding: 'utf8' }) : null;
  }, '/storage/' + name);
}
// Lines of a saved game: 1 the capsule in play, 5 the level; from line 20 the jar.
const savedLines = (text) => text.split('\r\n');

async function main() {
  // The page's folder: the build's files and the demos, nothing else.
  fs.mkdirSync(root);
  for (const name of fs.readdirSync(site)) fs.symlinkSync(path.join(site, name), path.join(root, name));
  const longGame = fs.readFileSync(path.join(here, 'long_game.demo'), 'utf8');
  fs.writeFileSync(path.join(root, 'long_game.demo'), longGame);

  const menuDemo = 'tarvanel-demo 1\nscreen 800 600 0 1\nclock 1765800000 5000\n600 16 -\n';
  const menu = desktopRun('menu', menuDemo);
  const desktopLong = desktopRun('long', longGame);

  const server = await serve(root);
  const origin = 'http://127.0.0.1:' + server.address().port;
  let browser = await launch(profile);
  try {
    // The page loads, draws the title, then the menu, with no error on the way.
    let problems = [];
    let page = await openPage(browser, origin + '/?lang=en', problems);
    check('the first frame is drawn', await waitFor(page, 'window.tarvanelFirstFrameAt !== undefined', 20000));
    const black = path.join(work, 'black.png');
    childProcess.execFileSync('convert', ['-size', '800x600', 'xc:black', black]);
    check('the comparison sees the menu', differingPixels(menu.screenshot, black) > 800 * 600 / 4);
    const menuDifference = await waitForScreen(page, menu.screenshot, 25000);
    check('the menu looks as on the desktop', menuDifference <= 800 * 600 / 100,
      menuDifference + ' pixels differ');

    // Return, Return: a level-1 game; F5 saves it into the browser's storage.
    await press(page, 'Enter');
    await press(page, 'Enter');
    await sleep(1500);
    let stored = await page.evaluate(() => window.tarvanelFilesStored);
    await press(page, 'F5');
    check('F5 stores the game', await waitFor(page, `window.tarvanelFilesStored > ${stored}`, 5000));
    let saved = await storedFile(page, 'savegame.sav');
    check('a level-1 game was saved', saved !== null && savedLines(saved)[4] === '1',
      saved === null ? 'no file' : 'level line ' + JSON.stringify(savedLines(saved)[4]));

    // Leaving the tab pauses the game: F5 then saves nothing, the pause menu's
    // second row does.
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
    await sleep(300);
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
    await sleep(300);
    stored = await page.evaluate(() => window.tarvanelFilesStored);
    await press(page, 'F5');
    await sleep(1000);
    check('leaving the tab paused the game (F5 saved nothing)',
      (await page.evaluate(() => window.tarvanelFilesStored)) === stored);
    await press(page, 'ArrowDown');
    await press(page, 'Enter');
    check('the pause menu saves', await waitFor(page, `window.tarvanelFilesStored > ${stored}`, 5000));
    saved = await storedFile(page, 'savegame.sav');
    check('no console error while playing', problems.length === 0, problems.join('; '));

    // The saved game outlives a browser restart, and "Continue game" brings it back.
    await browser.close();
    browser = await launch(profile);
    problems = [];
    page = await openPage(browser, origin + '/?lang=en', problems);
    check('the storage is read at start', await waitFor(page, 'window.tarvanelStorageReady === true', 20000));
    check('the saved game survived the restart', (await storedFile(page, 'savegame.sav')) === saved);
    await waitForScreen(page, menu.screenshot, 25000);
    await press(page, 'ArrowDown');
    await press(page, 'Enter');
    await sleep(300);
    stored = await page.evaluate(() => window.tarvanelFilesStored);
    await press(page, 'F5');
    check('F5 stores the continued game', await waitFor(page, `window.tarvanelFilesStored > ${stored}`, 5000));
    const again = await storedFile(page, 'savegame.sav');
    check('"Continue game" brings the saved jar back',
      again !== null && savedLines(again).slice(19).join() === savedLines(saved).slice(19).join());
    check('no console error after the restart', problems.length === 0, problems.join('; '));

    // "Leave", then Escape on the closing screen: the page says the game has ended.
    await page.reload();
    await waitForScreen(page, menu.screenshot, 25000);
    for (let row = 0; row < 4; ++row) await press(page, 'ArrowDown');
    await press(page, 'Enter');
    await sleep(500);
    await press(page, 'Escape');
    check('the page says the game has ended',
      await waitFor(page, '!document.getElementById("ended").hidden', 5000));

    // The same demo gives the same game in the browser as on the desktop.
    problems = [];
    page = await openPage(browser, origin + '/?lang=en&demo=long_game.demo', problems);
    const ended = await waitFor(page, 'window.tarvanelStateDump !== undefined', 180000);
    check('the demo plays to its end', ended);
    if (ended) {
      const dump = await page.evaluate(() => window.tarvanelStateDump);
      const effects = await page.evaluate(() => window.tarvanelEffectsLog);
      check('the demo\'s state dump is the desktop\'s', dump === desktopLong.dump && dump.length > 0);
      check('the demo\'s effects log is the desktop\'s', effects === desktopLong.effects && effects.length > 0);
      if (dump !== desktopLong.dump) {
        fs.writeFileSync(path.join(os.tmpdir(), 'tarvanel-web-dump.json'), dump);
        console.log('  the browser\'s dump is in ' + path.join(os.tmpdir(), 'tarvanel-web-dump.json'));
      }
    }
    check('no console error in the demo', problems.length === 0, problems.join('; '));

    const foreign = requests.filter((url) => !url.startsWith(origin + '/') ||
      !/^\/[^/]*$/.test(new URL(url).pathname));
    check('every request stays in the page\'s folder', foreign.length === 0, foreign.join(' '));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  console.log(failures === 0 ? 'all browser checks passed' : failures + ' browser check(s) failed');
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  fs.rmSync(work, { recursive: true, force: true });
  process.exit(1);
});
