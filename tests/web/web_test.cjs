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
const { serve, launch, phone, Fingers, untilState, framesPass } = require('./lib.cjs');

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

// States of the game (window.tarvanelState(), named s) that the steps wait for.
// A single-player game in play: not paused, a capsule falling.
const inPlay = 's.scene === 2 && s.paused === 0 && s.capsuleActive === 1';
// Paused.
const paused = 's.scene === 2 && s.paused === 1';
// The main menu; the closing screen.
const mainMenu = 's.scene === 1 && s.menuPage === 0';
const closing = 's.scene === 3';
// A match whose left player moves a capsule.
const matchInPlay = 's.scene === 4 && s.match !== undefined && s.match.stage === 0 && ' +
  's.match.left.jar.capsuleActive === 1';
// Whether every frame the game has run is in the demo it records: the frames of
// the demo's closed lines, summed.
const recordedFrames = (demo) => demo.split('\n').filter((line) => /^\d+ \d+ /.test(line))
  .reduce((sum, line) => sum + Number(line.split(' ')[0]), 0);
async function untilRecorded(page) {
  const frame = (await page.evaluate(() => window.tarvanelState())).frame;
  return waitFor(page, `(${recordedFrames.toString()})(window.Module.FS.readFile('/tmp/tarvanel-recorded.demo',
    { encoding: 'utf8' })) >= ${frame}`, 10000);
}
// Until the page has laid itself out after a change of its window: the resize
// and media query steps run before the frame's animation callbacks.
const laidOut = (page) => page.evaluate(() => new Promise((resolve) =>
  requestAnimationFrame(() => requestAnimationFrame(resolve))));

// ---- The desktop's answers: the same demos played headless ----

// A game folder of its own, so the desktop run finds no saved game or best score.
// More options for the game may follow (--write-files).
function desktopRun(name, demoText, ...more) {
  const folder = path.join(work, 'desktop-' + name);
  fs.mkdirSync(folder);
  for (const item of ['textures', 'sounds', 'music', 'icons', 'local.ini', 'settings.cfg', 'tarvanel']) {
    fs.symlinkSync(path.join(desktopGame, item), path.join(folder, item));
  }
  fs.writeFileSync(path.join(folder, 'run.demo'), demoText);
  childProcess.execFileSync('./tarvanel', ['--play', 'run.demo', '--headless', '--dump-state',
    'run.json', '--effects-log', 'run.log', '--screenshot', 'run.png', ...more],
  { cwd: folder, stdio: 'inherit' });
  return {
    dump: fs.readFileSync(path.join(folder, 'run.json'), 'utf8'),
    effects: fs.readFileSync(path.join(folder, 'run.log'), 'utf8'),
    screenshot: path.join(folder, 'run.png'),
    folder,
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

// A key held for a few of the game's frames and let go for a few more, as a
// player presses it, whatever the machine's speed.
async function press(page, key) {
  await page.keyboard.down(key);
  await framesPass(page, 7);
  await page.keyboard.up(key);
  await framesPass(page, 7);
}

// Waits until the canvas shows what the desktop's picture shows; the smallest
// difference seen. A canvas shown at another size than 800 x 600 is scaled back
// to it first, which softens edges a little: such pictures may differ a little more.
async function waitForScreen(page, reference, timeoutMs) {
  const shot = path.join(work, 'browser.png');
  const canvas = await page.$('#canvas');
  let best = Infinity;
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    await canvas.screenshot({ path: shot });
    const size = childProcess.execFileSync('identify', ['-format', '%wx%h', shot], { encoding: 'utf8' });
    const scaled = size !== '800x600';
    if (scaled) childProcess.execFileSync('convert', [shot, '-resize', '800x600!', shot]);
    best = Math.min(best, differingPixels(shot, reference));
    if (best <= (800 * 600) / (scaled ? 20 : 100)) break;
    await sleep(250);
  }
  return best;
}

// Where the page puts the picture and its buttons, in CSS pixels.
function measureLayout(page) {
  return page.evaluate(() => {
    const box = (element) => {
      const r = element.getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    };
    const buttons = Array.from(document.querySelectorAll('button')).filter((button) => {
      const r = button.getBoundingClientRect();
      return r.width > 0 && r.height > 0;
    });
    const root = document.scrollingElement;
    return {
      width: window.innerWidth, height: window.innerHeight,
      canvas: box(document.getElementById('canvas')),
      scrolls: root.scrollHeight > window.innerHeight || root.scrollWidth > window.innerWidth,
      buttons: buttons.map((button) => Object.assign(box(button), {
        name: button.getAttribute('aria-label') || button.id, control: button.hasAttribute('data-key') })),
    };
  });
}

// The jar in the 800 x 600 layout, its hidden top row included.
const jar = { left: 238, top: 22, right: 561, bottom: 588 };

// The picture keeps its aspect, fills the side of the window that limits it, and
// no button lies on the jar; on a touch screen the controls are there, each at
// least 48 CSS pixels a side, and Save, which saves nothing outside a game, is not.
async function checkLayout(page, name, touch) {
  const m = await measureLayout(page);
  const c = m.canvas;
  check(`${name}: the picture keeps its aspect`, Math.abs(c.width * 3 - c.height * 4) <= 4,
    `${c.width} x ${c.height}`);
  const fill = Math.max(c.width / m.width, c.height / m.height);
  check(`${name}: the picture fills the limiting side`, fill >= 0.95, (100 * fill).toFixed(0) + ' %');
  check(`${name}: the page does not scroll`, !m.scrolls);
  const jarBox = { x: c.x + (jar.left * c.width) / 800, y: c.y + (jar.top * c.height) / 600,
    width: ((jar.right - jar.left) * c.width) / 800, height: ((jar.bottom - jar.top) * c.height) / 600 };
  const overlaps = (b) => b.x < jarBox.x + jarBox.width && jarBox.x < b.x + b.width &&
    b.y < jarBox.y + jarBox.height && jarBox.y < b.y + b.height;
  const onJar = m.buttons.filter(overlaps).map((b) => b.name);
  check(`${name}: no button on the jar`, onJar.length === 0, onJar.join(', '));
  const controls = m.buttons.filter((b) => b.control);
  if (touch) {
    const names = controls.map((b) => b.name).sort().join();
    check(`${name}: the touch controls of the menus show, without Save`,
      names === 'Back,Drop,Left,More,OK,Right,Turn', names);
    const small = controls.filter((b) => b.width < 48 || b.height < 48).map((b) => b.name);
    check(`${name}: every touch target is at least 48 px`, small.length === 0, small.join(', '));
  } else {
    check(`${name}: no touch controls without a touch screen`, controls.length === 0);
  }
}

// Whether what the steps do is stored in the browser's storage in time.
async function stores(page, steps, timeoutMs = 5000) {
  const before = await page.evaluate(() => window.tarvanelFilesStored);
  await steps();
  return waitFor(page, `window.tarvanelFilesStored > ${before}`, timeoutMs);
}

// A file as the browser's storage holds it (IndexedDB, as the page keeps it),
// read in the page; null when the storage has no such file.
function storedFile(page, name) {
  return page.evaluate((key) => new Promise((resolve) => {
    const request = indexedDB.open('/storage');
    request.onerror = () => resolve(null);
    request.onsuccess = () => {
      const db = request.result;
      const done = (value) => {
        db.close();
        resolve(value);
      };
      if (!db.objectStoreNames.contains('FILE_DATA')) return done(null);
      const get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get(key);
      get.onsuccess = () => done(get.result ? new TextDecoder().decode(get.result.contents) : null);
      get.onerror = () => done(null);
      return undefined;
    };
  }), '/storage/' + name);
}

// Holds the page's next store into IndexedDB open for holdMs before it commits,
// as a slow disk would: a chain of reads keeps the transaction busy.
function holdStore(page, holdMs) {
  return page.evaluate((ms) => {
    const transaction = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (names, mode, ...rest) {
      const held = transaction.call(this, names, mode, ...rest);
      if (mode === 'readwrite') {
        IDBDatabase.prototype.transaction = transaction;
        const until = Date.now() + ms;
        const store = held.objectStore(Array.isArray(names) ? names[0] : names);
        const busy = () => {
          if (Date.now() < until) store.count().onsuccess = busy;
        };
        busy();
      }
      return held;
    };
  }, holdMs);
}

// A file of the game's folder in the page, as the game reads it; null when missing.
function gameFile(page, name) {
  return page.evaluate((file) => {
    const FS = window.Module.FS;
    return FS.analyzePath(file).exists ? FS.readFile(file, { encoding: 'utf8' }) : null;
  }, '/game/' + name);
}

// Lines of a saved game: 1 the capsule in play, 5 the level; from line 20 the jar.
const savedLines = (text) => text.split('\r\n');

async function main() {
  // The page's folder: the build's files and the demos, nothing else.
  fs.mkdirSync(root);
  for (const name of fs.readdirSync(site)) fs.symlinkSync(path.join(site, name), path.join(root, name));
  const longGame = fs.readFileSync(path.join(here, 'long_game.demo'), 'utf8');
  fs.writeFileSync(path.join(root, 'long_game.demo'), longGame);
  const versus = fs.readFileSync(path.join(here, 'versus.demo'), 'utf8');
  fs.writeFileSync(path.join(root, 'versus.demo'), versus);
  // A level-1 game saved with F5 after a move.
  const saveGame = 'tarvanel-demo 1\nscreen 800 600 0 1\nclock 1765800000 5000\n600 16 -\n' +
    '3 16 Return\n5 16 -\n3 16 Return\n20 16 -\n4 16 Left\n4 16 -\n3 16 F5\n10 16 -\n';
  fs.writeFileSync(path.join(root, 'save.demo'), saveGame);

  const menuDemo = 'tarvanel-demo 1\nscreen 800 600 0 1\nclock 1765800000 5000\n600 16 -\n';
  const menu = desktopRun('menu', menuDemo);
  const desktopLong = desktopRun('long', longGame);
  const desktopVersus = desktopRun('versus', versus);
  const desktopSave = desktopRun('save', saveGame, '--write-files');
  // Today's jar of 2026-12-31 chosen from the More page, started from the page
  // before it and played a little; its link, made by the desktop, and the
  // state the desktop's run reached.
  const dailyGame = 'tarvanel-demo 2\nscreen 800 600 0 1\nclock 1798678800 5000\n600 16 -\n' +
    '3 16 Tab\n5 16 -\n3 16 Down\n5 16 -\n3 16 Down\n5 16 -\n3 16 Down\n5 16 -\n3 16 Return\n' +
    '5 16 -\n3 16 Return\n20 16 -\n4 16 Left\n13 17 -\n' +
    '4 17 Space\n14 16 -\n29 16 Down\n27 17 -\n4 16 Right\n60 17 -\n';
  const desktopDaily = desktopRun('daily', dailyGame);
  // The same date's jar as the desktop deals it, in a folder without daily.sav.
  const jarFolder = desktopRun('jar', 'tarvanel-demo 1\nscreen 800 600 0 1\nclock 0 0\n1 16 -\n').folder;
  childProcess.execFileSync('./tarvanel', ['--daily', '2026-12-31', '--headless', '--dump-state',
    'jar.json'], { cwd: jarFolder, stdio: 'inherit' });
  const desktopJar = fs.readFileSync(path.join(jarFolder, 'jar.json'), 'utf8');
  fs.rmSync(path.join(desktopDaily.folder, 'daily.sav'), { force: true });
  const dailyLink = childProcess.execFileSync('./tarvanel', ['--make-link', 'run.demo'],
    { cwd: desktopDaily.folder, encoding: 'utf8' }).trim();
  // What a replay of a game's link and the run that played it share: all but
  // the start-up clock, the title's hold and the replay's own marks.
  const comparable = (dump) => dump.split('\n')
    .filter((line) => !/"(startSeconds|startTick|titleHold|replaying|dailyDays)"/.test(line)).join('\n');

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

    // The menus play the calm track softly: the mixer's output, as SDL hands it
    // to the browser block by block, is music, not silence (no effect sounds
    // on the menu before a key).
    const musicPeak = await page.evaluate(() => new Promise((resolve) => {
      const node = window.Module.SDL2.audio.scriptProcessorNode;
      const mix = node.onaudioprocess;
      let peak = 0;
      let blocks = 0;
      node.onaudioprocess = (event) => {
        mix(event);
        for (const sample of event.outputBuffer.getChannelData(0)) peak = Math.max(peak, Math.abs(sample));
        if (++blocks === 40) {
          node.onaudioprocess = mix;
          resolve(peak);
        }
      };
      setTimeout(() => resolve(-1), 10000);
    }));
    check('the menus play their music', musicPeak > 0.005, 'peak ' + musicPeak);

    // One press, one switch: F11 is the browser's own (the game's canvas does not
    // go full screen as well), Alt+Return switches the page and does not choose
    // the menu's row. The game's switch waits for the next key event to go
    // through, so a plain key follows each.
    await press(page, 'F11');
    await press(page, 'Shift');
    check('F11 leaves the page as it is', await page.evaluate(() => document.fullscreenElement === null));
    const altReturn = async () => {
      await page.keyboard.down('Alt');
      await press(page, 'Enter');
      await page.keyboard.up('Alt');
      await press(page, 'Shift');
    };
    await altReturn();
    check('Alt+Return puts the page in full screen',
      await page.evaluate(() => document.fullscreenElement === document.documentElement));
    await altReturn();
    check('Alt+Return again leaves it', await page.evaluate(() => document.fullscreenElement === null));
    // H opens the help over the picture and closes it again; the game sees none of it.
    await press(page, 'h');
    check('H shows the help', await page.evaluate(() => !document.getElementById('help').hidden));
    await press(page, 'h');
    check('H hides the help', await page.evaluate(() => document.getElementById('help').hidden));
    const stillMenu = await waitForScreen(page, menu.screenshot, 3000);
    check('the menu is untouched by those keys', stillMenu <= 800 * 600 / 100, stillMenu + ' pixels differ');

    // Return, Return: a level-1 game; F5 saves it into the browser's storage.
    await press(page, 'Enter');
    await press(page, 'Enter');
    check('Return, Return starts a game', await untilState(page, inPlay));
    check('F5 stores the game', await stores(page, () => press(page, 'F5')));
    let saved = await storedFile(page, 'savegame.sav');
    check('a level-1 game was saved', saved !== null && savedLines(saved)[4] === '1',
      saved === null ? 'no file' : 'level line ' + JSON.stringify(savedLines(saved)[4]));

    // Leaving the tab pauses the game: F5 then saves nothing, the pause menu's
    // second row does.
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
    check('leaving the tab pauses the game', await untilState(page, paused));
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
    await framesPass(page, 7);
    check('leaving the tab paused the game (F5 saved nothing)', !(await stores(page, () => press(page, 'F5'), 1000)));
    check('the pause menu saves', await stores(page, async () => {
      await press(page, 'ArrowDown');
      await press(page, 'Enter');
    }));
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
    await untilState(page, inPlay);
    check('F5 stores the continued game', await stores(page, () => press(page, 'F5')));
    const again = await storedFile(page, 'savegame.sav');
    // The germs tell the jar: they never move, and a new game draws others. The
    // capsule plays on meanwhile and may lock, so its cells are not compared.
    const boardLines = (text) => savedLines(text).slice(19, 145);
    const isGerm = (line) => Number(line) > 0 && Number(line) % 6 === 0;
    const movedGerms = again === null ? [] : boardLines(again)
      .map((line, i) => (isGerm(line) === isGerm(boardLines(saved)[i]) && (!isGerm(line) || line === boardLines(saved)[i]) ? null : 20 + i))
      .filter((line) => line !== null);
    check('"Continue game" brings the saved jar back', again !== null && movedGerms.length === 0 &&
      savedLines(again)[4] === savedLines(saved)[4],
      again === null ? 'no file' : 'germs of lines ' + movedGerms.join(' ') + ' differ');
    check('no console error after the restart', problems.length === 0, problems.join('; '));

    // "Leave", then Escape on the closing screen: the page says the game has ended.
    await page.reload();
    await waitForScreen(page, menu.screenshot, 25000);
    for (let row = 0; row < 4; ++row) await press(page, 'ArrowDown');
    await press(page, 'Enter');
    await untilState(page, closing);
    await press(page, 'Escape');
    check('the page says the game has ended',
      await waitFor(page, '!document.getElementById("ended").hidden', 5000));

    // A save the browser refuses is shown on the page, not only in the console;
    // once the browser takes saves again the notice goes.
    problems = [];
    page = await openPage(browser, origin + '/?lang=en', problems);
    await waitForScreen(page, menu.screenshot, 25000);
    await press(page, 'Enter');
    await press(page, 'Enter');
    await untilState(page, inPlay);
    await page.evaluate(() => {
      window.keptPut = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function () {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    });
    await press(page, 'F5');
    check('a refused save shows a notice',
      await waitFor(page, '!document.getElementById("notice").hidden', 5000),
      await page.evaluate(() => document.getElementById('notice').textContent));
    await page.evaluate(() => { IDBObjectStore.prototype.put = window.keptPut; });
    check('the next save is stored and the notice goes', await stores(page, () => press(page, 'F5')) &&
      await page.evaluate(() => document.getElementById('notice').hidden));

    // A tab closed while the browser still copies a save into IndexedDB keeps
    // the save: the copy is held up for seconds here, and the tab closed at once.
    await holdStore(page, 5000);
    const before = await storedFile(page, 'savegame.sav');
    await press(page, 'ArrowLeft');
    await press(page, 'F5');
    await waitFor(page, `window.Module.FS.readFile('/game/savegame.sav', { encoding: 'utf8' }) !== ${JSON.stringify(before)}`, 5000);
    const heard = await page.evaluate(() => window.Module.FS.readFile('/game/savegame.sav', { encoding: 'utf8' }));
    await page.close();
    page = await openPage(browser, origin + '/?lang=en', problems);
    await waitFor(page, 'window.tarvanelFirstFrameAt !== undefined', 20000);
    const kept = await gameFile(page, 'savegame.sav');
    check('a save made just before the tab closed is kept', heard !== before && kept === heard);
    check('no console error around the refused saves',
      problems.every((problem) => problem.includes('did not store')), problems.join('; '));
    await page.close();

    problems = [];
    // Two tabs of one browser. Each case starts from a storage of its own (a
    // browser context), and ends by opening the page again: the saved game the
    // game then reads is the newest one a tab saved.
    const tab = async (context, withLocks) => {
      const opened = await context.newPage();
      if (!withLocks) {
        // As in a browser without locks, where every tab plays.
        await opened.evaluateOnNewDocument(() => {
          Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined });
        });
      }
      opened.on('pageerror', (error) => problems.push('exception: ' + error.message));
      await opened.goto(origin + '/?lang=en');
      return opened;
    };
    const playing = (opened) => waitFor(opened, 'window.tarvanelFirstFrameAt !== undefined', 20000);
    // Into a new level-1 game and F5: what the game wrote, once it has said "saved".
    const saveNewGame = async (opened) => {
      await opened.bringToFront();
      await playing(opened);
      await waitForScreen(opened, menu.screenshot, 25000);
      await press(opened, 'Enter');
      await press(opened, 'Enter');
      await untilState(opened, inPlay);
      const before = await gameFile(opened, 'savegame.sav');
      await press(opened, 'F5');
      await waitFor(opened, `window.Module.FS.readFile('/game/savegame.sav', { encoding: 'utf8' }) !== ${JSON.stringify(before)}`, 5000);
      return gameFile(opened, 'savegame.sav');
    };
    // The game reports a new best score, as at the end of a game.
    const writeBest = (opened) => stores(opened, () => opened.evaluate(() => {
      window.Module.FS.writeFile('/game/best.sav', '4200');
      window.Module.tarvanelFileWritten('best.sav');
    }));
    const reopened = async (context) => {
      for (const open of await context.pages()) await open.close();
      const again = await tab(context, false);
      await playing(again);
      return { save: await gameFile(again, 'savegame.sav'), best: await gameFile(again, 'best.sav') };
    };
    for (const [name, steps] of [
      ['a tab opened before the first save writes its best score', async (context) => {
        const a = await tab(context, false);
        await playing(a);
        const b = await tab(context, false);
        const saved = await saveNewGame(b);
        await waitFor(b, 'window.tarvanelFilesStored > 0', 5000);
        await writeBest(a);
        return saved;
      }],
      ['a tab holding an older save writes its best score', async (context) => {
        const first = await tab(context, false);
        const older = await saveNewGame(first);
        const olderAt = Date.now();  // after the older game began
        await waitFor(first, 'window.tarvanelFilesStored > 0', 5000);
        await first.close();
        const a = await tab(context, false);
        await playing(a);
        const b = await tab(context, false);
        await playing(b);
        // A new game of another second than the older one's: another jar.
        await waitFor(b, `Math.floor(Date.now() / 1000) > ${Math.floor(olderAt / 1000)}`, 5000);
        const saved = await saveNewGame(b);
        await waitFor(b, 'window.tarvanelFilesStored > 0', 5000);
        await writeBest(a);
        return saved === older ? 'the same game twice' : saved;
      }],
      ['a tab saves while the other one\'s store is still going', async (context) => {
        const a = await tab(context, false);
        const b = await tab(context, false);
        await playing(b);
        await holdStore(a, 15000);
        await saveNewGame(a);
        const saved = await saveNewGame(b);
        await b.close();
        await waitFor(a, 'window.tarvanelFilesStored > 0', 20000);
        await writeBest(a);
        return saved;
      }],
    ]) {
      const context = await browser.createBrowserContext();
      const saved = await steps(context);
      const back = await reopened(context);
      check(`two tabs: ${name}; the newest save comes back`, saved !== null && back.save === saved,
        back.save === null ? 'no saved game' : back.save === saved ? '' : 'another saved game');
      check(`two tabs: ${name}; the best score too`, back.best === '4200');
      await context.close();
    }

    // With the browser's locks, one tab plays: a later one says so and plays
    // only when asked to, which stops the first; the save made there comes back
    // in the first tab when it is asked to play again.
    {
      const context = await browser.createBrowserContext();
      const a = await tab(context, true);
      await playing(a);
      const b = await tab(context, true);
      // What the tab says over the picture, or false.
      const elsewhere = (opened) => opened.evaluate(() => {
        const panel = document.getElementById('elsewhere');
        return panel !== null && !panel.hidden && document.getElementById('elsewhere-text').textContent;
      });
      await waitFor(b, 'document.getElementById("elsewhere")?.hidden === false', 5000);
      const said = await elsewhere(b);
      check('a second tab says the game is open in another tab', said === 'Tarvanel is open in another tab.', said);
      if (said) {
        check('the second tab does not play meanwhile',
          !(await waitFor(b, 'window.tarvanelFirstFrameAt !== undefined', 3000)));
        await b.click('#play-here');
        check('"Play here" plays in the second tab', await playing(b));
        check('the first tab says the game went on elsewhere',
          (await elsewhere(a)) === 'Tarvanel went on in another tab.', await elsewhere(a));
        const saved = await saveNewGame(b);
        await a.bringToFront();
        await Promise.all([a.waitForNavigation(), a.click('#play-here')]);
        check('the first tab plays again when asked', await playing(a));
        check('the first tab has the save made in the second', (await gameFile(a, 'savegame.sav')) === saved);
      }
      await context.close();
    }
    check('no error in the tabs', problems.length === 0, problems.join('; '));

    // The page on a desktop window: the picture fills it, the keys are a help panel.
    page = await openPage(browser, origin + '/?lang=en', []);
    for (const [width, height] of [[1000, 600], [1920, 1080]]) {
      await page.setViewport({ width, height, deviceScaleFactor: 1 });
      await laidOut(page);
      await checkLayout(page, `${width} x ${height}`, false);
    }
    await page.close();

    // A phone: taps on the touch controls play through the menu into a level-1
    // game, move, turn and drop, pause and save; the saved game is the desktop's
    // for the same keys, played from the demo the page recorded.
    const phoneContext = await browser.createBrowserContext();
    problems = [];
    page = await phoneContext.newPage();
    page.on('console', (message) => {
      if (message.type() === 'error') problems.push('console: ' + message.text());
    });
    page.on('pageerror', (error) => problems.push('exception: ' + error.message));
    await page.setViewport(phone(844, 390));
    await page.goto(origin + '/?lang=en&record=1');
    await laidOut(page);
    await checkLayout(page, 'phone 844 x 390', true);
    await page.setViewport(phone(390, 844));
    await laidOut(page);
    await checkLayout(page, 'phone 390 x 844', true);
    const phoneMenu = await waitForScreen(page, menu.screenshot, 25000);
    check('the phone shows the menu', phoneMenu <= 800 * 600 / 20, phoneMenu + ' pixels differ');
    const fingers = new Fingers(page, await page.createCDPSession());
    // The browser holds sound back until a gesture (headless chromium does not,
    // so the sound is stopped here by hand): every touch starts it again, as a key does.
    let resumed = true;
    for (const label of ['Drop', 'Drop']) {
      await page.evaluate(() => window.Module.SDL2.audioContext.suspend());
      await fingers.tap(label);
      resumed = resumed && await waitFor(page, 'window.Module.SDL2.audioContext.state === "running"', 2000);
    }
    check('a touch starts the sound', resumed);
    // Back at the first row of the menu (Drop twice went down two of five rows).
    for (let row = 0; row < 3; ++row) await fingers.tap('Drop');
    await fingers.tap('OK');
    await fingers.tap('OK');
    check('OK, OK starts a game by touch', await untilState(page, inPlay));
    await fingers.tap('Left');
    await fingers.tap('Turn');
    await fingers.tap('Right');
    await fingers.tap('Right');
    // Drop held by one finger while another moves the capsule.
    const drop = await fingers.put('Drop');
    await framesPass(page, 12);
    await fingers.tap('Left');
    await framesPass(page, 12);
    await fingers.lift(drop);
    await framesPass(page, 18);
    check('Save stores the game', await stores(page, () => fingers.tap('Save')));
    check('Back, Drop, OK: the pause menu saves', await stores(page, async () => {
      await fingers.tap('Back');
      await fingers.tap('Drop');
      await fingers.tap('OK');
    }));
    saved = await storedFile(page, 'savegame.sav');
    check('the phone saved a level-1 game', saved !== null && savedLines(saved)[4] === '1');
    // Every frame up to the save is in the demo once a line has closed after it.
    check('the demo holds every frame up to the save', await untilRecorded(page));
    const recorded = await page.evaluate(() => window.Module.FS.readFile('/tmp/tarvanel-recorded.demo',
      { encoding: 'utf8' }));
    // The touch controls hold their actions, whatever keys the player gave them.
    check('the demo holds Drop and Left at once',
      /^\d+ \d+ .*TouchLeft.*TouchDrop|^\d+ \d+ .*TouchDrop.*TouchLeft/m.test(recorded));
    const phoneSaved = await page.evaluate(() => Array.from(window.Module.FS.readFile('/game/savegame.sav')));
    const replay = desktopRun('phone', recorded, '--write-files');
    const desktopSaved = Array.from(fs.readFileSync(path.join(replay.folder, 'savegame.sav')));
    check('the phone\'s saved game is the desktop\'s, byte for byte',
      phoneSaved.length > 0 && phoneSaved.join() === desktopSaved.join());
    // The Options page by touch: from the running game back to the menu (Back,
    // Drop twice to "Give up", OK), then More, OK on Options, Drop four times
    // down to Pace and Right to slow the game. The options are kept in the
    // browser's storage like the saves.
    for (const label of ['Back', 'Drop', 'Drop', 'OK']) await fingers.tap(label);
    check('Back, Drop, Drop, OK gives the game up', await untilState(page, mainMenu));
    check('More, OK, Drop and Right change an option, and it is stored', await stores(page, async () => {
      for (const label of ['More', 'OK', 'Drop', 'Drop', 'Drop', 'Drop', 'Right']) await fingers.tap(label);
    }));
    const options = await storedFile(page, 'options.cfg');
    check('the slower pace is kept', options !== null && /^pace = 75$/m.test(options), options);
    // Against the computer by touch: Back to the More page, Drop twice to
    // "Against the computer", OK to its set-up page, OK to start; Left moves
    // the human's capsule. The desktop, playing the page's demo, agrees.
    await fingers.tap('Back');
    for (const label of ['Drop', 'Drop', 'OK', 'OK']) await fingers.tap(label);
    check('OK on the set-up page starts the match', await untilState(page, matchInPlay));
    await fingers.tap('Left');
    await fingers.tap('Left');
    check('Left, Left moves the capsule to column 1',
      await untilState(page, 's.match.left.jar.capsuleColumn === 1'));
    check('the demo holds every frame of the match so far', await untilRecorded(page));
    const versusRecorded = await page.evaluate(() => window.Module.FS.readFile(
      '/tmp/tarvanel-recorded.demo', { encoding: 'utf8' }));
    const phoneVersus = JSON.parse(desktopRun('phone-versus', versusRecorded).dump).match;
    check('by touch, a match against the computer is played', phoneVersus !== undefined &&
      phoneVersus.right.computer === 1 && phoneVersus.left.jar.capsuleColumn === 1,
      JSON.stringify(phoneVersus && phoneVersus.left.jar.capsuleColumn));
    // Back pauses the match, against the computer and two at one machine alike,
    // and it stays paused until Back again (a tap lasts several frames); then
    // the pause menu's second row leaves it for the More page, on the row of
    // the match it left.
    const backPauses = async (name) => {
      await fingers.tap('Back');
      check(`Back pauses ${name}`, await untilState(page, 's.scene === 4 && s.paused === 1'));
      await framesPass(page, 30);
      const still = await page.evaluate(() => window.tarvanelState());
      check(`${name} stays paused`, still.scene === 4 && still.paused === 1, JSON.stringify(still.paused));
      await fingers.tap('Back');
      check(`Back again goes on with ${name}`, await untilState(page, 's.scene === 4 && s.paused === 0'));
      for (const label of ['Back', 'Drop', 'OK']) await fingers.tap(label);
      check(`the pause menu leaves ${name}`, await untilState(page, 's.scene === 1 && s.menuPage === 3'));
    };
    await backPauses('the match against the computer');
    // From the More page's third row down to its second (of six), "Two players".
    for (const label of ['Drop', 'Drop', 'Drop', 'Drop', 'Drop', 'OK', 'OK']) await fingers.tap(label);
    check('OK, OK starts a match of two', await untilState(page, matchInPlay + ' && s.match.right.computer === 0'));
    await backPauses('the match of two');
    check('no console error on the phone', problems.length === 0, problems.join('; '));
    await phoneContext.close();

    // Installable, and playable offline after one visit.
    problems = [];
    page = await openPage(browser, origin + '/?lang=en', problems);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    check('chromium finds the page installable', installabilityErrors.length === 0,
      installabilityErrors.map((error) => error.errorId).join(', '));
    await page.setOfflineMode(true);
    await page.reload();
    const offlineMenu = await waitForScreen(page, menu.screenshot, 25000);
    check('offline, the page reaches the menu', offlineMenu <= 800 * 600 / 100, offlineMenu + ' pixels differ');
    await press(page, 'Enter');
    await press(page, 'Enter');
    await untilState(page, inPlay);
    check('offline, a game is played and saved', await stores(page, () => press(page, 'F5')));
    check('no console error offline', problems.length === 0, problems.join('; '));
    await page.setOfflineMode(false);
    await page.close();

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
      // It saved with F5, and the game's folder holds no saved game.
      check('the demo wrote none of the player\'s files', / save$/m.test(effects) &&
        (await gameFile(page, 'savegame.sav')) === null);
      if (dump !== desktopLong.dump) {
        fs.writeFileSync(path.join(os.tmpdir(), 'tarvanel-web-dump.json'), dump);
        console.log('  the browser\'s dump is in ' + path.join(os.tmpdir(), 'tarvanel-web-dump.json'));
      }
    }
    check('no console error in the demo', problems.length === 0, problems.join('; '));
    await page.close();

    // &write=1: the demo writes the player's files into the game's folder as
    // its run did, as the desktop's --write-files does, and the browser's
    // storage still keeps none of them.
    problems = [];
    page = await openPage(browser, origin + '/?lang=en&demo=save.demo&write=1', problems);
    const storedBefore = await storedFile(page, 'savegame.sav');
    const saveEnded = await waitFor(page, 'window.tarvanelStateDump !== undefined', 60000);
    check('the demo with &write=1 plays to its end', saveEnded);
    if (saveEnded) {
      const written = await gameFile(page, 'savegame.sav');
      const desktopSaved = fs.readFileSync(path.join(desktopSave.folder, 'savegame.sav'), 'utf8');
      check('&write=1: the demo\'s saved game is the desktop\'s, byte for byte',
        written !== null && written === desktopSaved);
      check('&write=1: and the browser\'s storage was left alone',
        (await page.evaluate(() => window.tarvanelFilesStored)) === 0 &&
        (await storedFile(page, 'savegame.sav')) === storedBefore);
    }
    check('no console error in the demo with &write=1', problems.length === 0, problems.join('; '));
    await page.close();

    // A match against the computer: the browser works out the computer's
    // presses as the desktop does, and both end with one dump.
    problems = [];
    page = await openPage(browser, origin + '/?lang=en&demo=versus.demo', problems);
    const versusEnded = await waitFor(page, 'window.tarvanelStateDump !== undefined', 180000);
    check('the match against the computer plays to its end', versusEnded);
    if (versusEnded) {
      const dump = await page.evaluate(() => window.tarvanelStateDump);
      check('the match\'s state dump is the desktop\'s',
        dump === desktopVersus.dump && dump.includes('"match"'));
    }
    check('no console error in the match', problems.length === 0, problems.join('; '));

    // A date's jar is the desktop's.
    problems = [];
    page = await openPage(browser, origin + '/?lang=en&daily=2026-12-31', problems);
    const dealt = await waitFor(page, 'window.tarvanelStateDump !== undefined', 60000);
    check('the day\'s jar is dealt', dealt);
    if (dealt) {
      const dump = await page.evaluate(() => window.tarvanelStateDump);
      check('the day\'s jar is the desktop\'s', dump.length > 0 && dump === desktopJar);
    }
    check('no console error in the day\'s jar', problems.length === 0, problems.join('; '));
    await page.close();

    // A link the desktop made replays in the browser to the desktop's state.
    problems = [];
    page = await openPage(browser, origin + '/?lang=en&watch=0' + dailyLink.slice(dailyLink.indexOf('#')),
      problems);
    const linkEnded = await waitFor(page, 'window.tarvanelStateDump !== undefined', 60000);
    check('the link plays to its end', linkEnded);
    if (linkEnded) {
      const dump = await page.evaluate(() => window.tarvanelStateDump);
      check('the link\'s game reaches the desktop\'s state', dump.length > 0 &&
        comparable(dump) === comparable(desktopDaily.dump));
    }
    check('no console error in the link', problems.length === 0, problems.join('; '));
    await page.close();

    // Watched on a phone at the display's pace, the link's replay is left with
    // Back, before its end, for the main menu, and the page plays on.
    const linkContext = await browser.createBrowserContext();
    problems = [];
    page = await linkContext.newPage();
    page.on('pageerror', (error) => problems.push('exception: ' + error.message));
    await page.setViewport(phone(844, 390));
    await page.goto(origin + '/?lang=en' + dailyLink.slice(dailyLink.indexOf('#')));
    check('on a phone, the link\'s replay plays', await untilState(page, 's.scene === 2 && s.replaying === 1', 30000));
    await new Fingers(page, await page.createCDPSession()).tap('Back');
    check('Back leaves the replay for the main menu', await untilState(page, mainMenu + ' && s.replaying === 0'));
    check('no error in the phone\'s replay', problems.length === 0, problems.join('; '));
    await linkContext.close();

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
