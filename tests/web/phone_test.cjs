// SPDX-License-Identifier: MIT
// The page on a phone held upright and sideways: upright, the game and the
// match fill the width and most of the height with their portrait layouts and
// every button sits below the picture; a game is played by touch upright, then
// sideways, where the 800 x 600 picture comes back between the pads.
//   node phone_test.cjs SITE-FOLDER
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve, launch, phone, Fingers, untilState, framesPass } = require('./lib.cjs');

const site = path.resolve(process.argv[2]);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvanel-phone-'));

let failures = 0;
function check(what, ok, detail) {
  console.log((ok ? 'ok:   ' : 'FAIL: ') + what + (detail !== undefined ? ' (' + detail + ')' : ''));
  if (!ok) failures += 1;
}

const inPlay = 's.scene === 2 && s.paused === 0 && s.capsuleActive === 1';
const mainMenu = 's.scene === 1 && s.menuPage === 0';
const matchInPlay = 's.scene === 4 && s.match !== undefined && s.match.stage === 0 && ' +
  's.match.left.jar.capsuleActive === 1';

// Until the game's back buffer has this size (as the game told the page) and
// the page has laid the picture out at its shape.
async function untilPicture(page, width, height) {
  try {
    await page.waitForFunction(`window.tarvanelPicture[0] === ${width} && window.tarvanelPicture[1] === ${height}`,
      { timeout: 10000, polling: 20 });
  } catch (error) {
    return false;
  }
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  const box = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
  return Math.abs(box.width * height - box.height * width) <= 2 * Math.max(width, height);
}

// The picture and every button shown, in CSS pixels.
function measure(page) {
  return page.evaluate(() => {
    const box = (element) => {
      const r = element.getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height, bottom: r.bottom, right: r.right };
    };
    const buttons = Array.from(document.querySelectorAll('button')).filter((button) => {
      const r = button.getBoundingClientRect();
      return r.width > 0 && r.height > 0;
    }).map((button) => Object.assign(box(button), { name: button.getAttribute('aria-label') || button.id }));
    const root = document.scrollingElement;
    return { width: window.innerWidth, height: window.innerHeight, canvas: box(document.getElementById('canvas')),
      scrolls: root.scrollHeight > window.innerHeight || root.scrollWidth > window.innerWidth, buttons };
  });
}

const names = (buttons) => buttons.map((b) => b.name).sort().join();
const overlaps = (a, b) => a.x < b.right && b.x < a.right && a.y < b.bottom && b.y < a.bottom;

// Upright: the picture at the top across the width, every button below it,
// within the screen, none smaller than a thumb.
function checkUpright(m, name, minHeightShare) {
  const c = m.canvas;
  check(`${name}: the picture fills the width`, c.width >= 0.95 * m.width, `${c.width} of ${m.width}`);
  check(`${name}: the picture fills most of the height`, c.height >= minHeightShare * m.height,
    `${c.height} of ${m.height}`);
  const above = m.buttons.filter((b) => b.y < c.bottom).map((b) => b.name);
  check(`${name}: every button sits below the picture`, above.length === 0, above.join(', '));
  const outside = m.buttons.filter((b) => b.x < 0 || b.y < 0 || b.right > m.width || b.bottom > m.height);
  check(`${name}: every button is on the screen`, outside.length === 0, names(outside));
  const small = m.buttons.filter((b) => b.width < 48 || b.height < 48);
  check(`${name}: every button is at least 48 px`, small.length === 0, names(small));
  check(`${name}: the page does not scroll`, !m.scrolls);
}

// The share of the picture's pixels in a strip along each side that are not
// black: the portrait layout draws its jar to the picture's edges.
async function edgesDrawn(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext('2d');
    context.drawImage(canvas, 0, 0);
    const strip = (x) => {
      const pixels = context.getImageData(x, Math.floor(canvas.height / 3), 8, Math.floor(canvas.height / 3)).data;
      let lit = 0;
      for (let i = 0; i < pixels.length; i += 4) if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 60) lit += 1;
      return lit / (pixels.length / 4);
    };
    return Math.min(strip(0), strip(canvas.width - 8));
  });
}

async function main() {
  const server = await serve(site);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await launch(path.join(work, 'profile'));
  try {
    const problems = [];
    const page = await browser.newPage();
    page.on('console', (message) => {
      if (message.type() === 'error') problems.push('console: ' + message.text());
    });
    page.on('pageerror', (error) => problems.push('exception: ' + error.message));
    // The page's WebGL canvas keeps its picture for the edge check.
    await page.evaluateOnNewDocument(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, attributes) {
        return getContext.call(this, type, Object.assign({}, attributes, { preserveDrawingBuffer: true }));
      };
    });
    await page.setViewport(phone(412, 915));
    await page.goto(origin + '/?lang=en');
    check('the menu comes up', await untilState(page, mainMenu, 30000));
    // The menus keep the 800 x 600 picture, upright too, with the buttons at the foot.
    check('upright, the menu keeps its 800 x 600 picture', await untilPicture(page, 800, 600));
    const menu = await measure(page);
    checkUpright(menu, 'upright menu', 0.3);
    check('upright menu: no Save where it saves nothing', !names(menu.buttons).includes('Save'),
      names(menu.buttons));

    const fingers = new Fingers(page, await page.createCDPSession());
    await fingers.tap('OK');
    await fingers.tap('OK');
    check('OK, OK starts a game by touch', await untilState(page, inPlay));
    check('upright, the game takes its portrait picture', await untilPicture(page, 600, 1100));
    const game = await measure(page);
    checkUpright(game, 'upright game', 0.75);
    check('upright game: Save shows in a game', names(game.buttons).includes('Save'), names(game.buttons));
    check('upright game: the jar is drawn to both edges of the picture', (await edgesDrawn(page)) > 0.9);

    // Played by touch: the capsule moves, turns and drops as on the desktop.
    const column = (await page.evaluate(() => window.tarvanelState())).capsule.column;
    await fingers.tap('Left');
    check('upright: Left moves the capsule',
      await untilState(page, `s.capsule.column === ${column - 1}`), column);
    const row = (await page.evaluate(() => window.tarvanelState())).capsule.row;
    const drop = await fingers.put('Drop');
    check('upright: Drop held drops the capsule', await untilState(page, `s.capsule.row >= ${row + 5}`));
    await fingers.lift(drop);
    await fingers.tap('Back');
    check('upright: Back pauses the game', await untilState(page, 's.scene === 2 && s.paused === 1'));
    check('upright: the pause keeps the portrait picture', await untilPicture(page, 600, 1100));
    await fingers.tap('OK');
    check('upright: OK resumes', await untilState(page, inPlay));

    // Sideways: the 800 x 600 picture between the two pads, the game going on.
    await page.setViewport(phone(915, 412));
    check('sideways, the game draws its 800 x 600 picture', await untilPicture(page, 800, 600));
    const sideways = await measure(page);
    const c = sideways.canvas;
    check('sideways: the picture fills the height', c.height >= 0.95 * sideways.height, `${c.height}`);
    const onPicture = sideways.buttons.filter((b) => overlaps(b, c)).map((b) => b.name);
    check('sideways: no button on the picture', onPicture.length === 0, onPicture.join(', '));
    const sidewaysColumn = (await page.evaluate(() => window.tarvanelState())).capsule.column;
    await fingers.tap(sidewaysColumn > 1 ? 'Left' : 'Right');
    check('sideways: the game plays on by touch',
      await untilState(page, `s.scene === 2 && s.capsule.column !== ${sidewaysColumn}`));

    // Upright again, into a match against the computer: Back, Drop twice, OK
    // gives the game up; More, Drop twice, OK, OK starts the match.
    await page.setViewport(phone(412, 915));
    check('upright again, the portrait picture comes back', await untilPicture(page, 600, 1100));
    for (const label of ['Back', 'Drop', 'Drop', 'OK']) await fingers.tap(label);
    check('the game is given up by touch', await untilState(page, mainMenu));
    for (const label of ['More', 'Drop', 'Drop', 'OK', 'OK']) await fingers.tap(label);
    check('a match against the computer starts by touch', await untilState(page, matchInPlay));
    check('upright, the match takes its portrait picture', await untilPicture(page, 800, 1100));
    const match = await measure(page);
    checkUpright(match, 'upright match', 0.6);
    check('upright match: no Save in a match', !names(match.buttons).includes('Save'), names(match.buttons));
    check('upright match: both jars reach the picture\'s edges', (await edgesDrawn(page)) > 0.9);
    const matchColumn = (await page.evaluate(() => window.tarvanelState())).match.left.jar.capsuleColumn;
    await fingers.tap('Right');
    check('upright match: Right moves the player\'s capsule',
      await untilState(page, `s.match.left.jar.capsuleColumn === ${matchColumn + 1}`));
    await framesPass(page, 2);
    check('no console error on the phone', problems.length === 0, problems.join('; '));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  console.log(failures === 0 ? 'all phone checks passed' : failures + ' phone check(s) failed');
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  fs.rmSync(work, { recursive: true, force: true });
  process.exit(1);
});
