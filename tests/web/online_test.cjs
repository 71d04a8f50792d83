// SPDX-License-Identifier: MIT
// The page and the ranking server, as a player meets them: the page opened with
// ?server= names the server, Online is turned on and a name typed on the
// Options page by keys, today's jar is played to its loss (Down held), and the
// result goes through the page's own fetch into the server's ranking of the day.
//   node online_test.cjs SITE-FOLDER SERVER-URL DATE
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve, launch, untilState, framesPass } = require('./lib.cjs');

const site = path.resolve(process.argv[2]);
const serverUrl = process.argv[3];
const today = process.argv[4];
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvanel-online-'));
const name = 'webby';

let failures = 0;
function check(what, ok, detail) {
  console.log((ok ? 'ok:   ' : 'FAIL: ') + what + (detail !== undefined ? ' (' + detail + ')' : ''));
  if (!ok) failures += 1;
}

// A key held for a few of the game's frames and let go for a few more.
async function press(page, key) {
  await page.keyboard.down(key);
  await framesPass(page, 7);
  await page.keyboard.up(key);
  await framesPass(page, 7);
}

async function pressAll(page, keys) {
  for (const key of keys) await press(page, key);
}

// Polls the day's ranking until it holds the name; the last answer.
async function rankingHolds(timeoutMs) {
  const end = Date.now() + timeoutMs;
  let text = '';
  while (Date.now() < end) {
    try {
      text = await (await fetch(serverUrl + '/api/ranking/' + today)).text();
      if (text.includes('"name":"' + name + '"')) return { found: true, text };
    } catch (error) {
      text = String(error);
    }
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  return { found: false, text };
}

(async () => {
  const pages = await serve(site);
  const browser = await launch(path.join(work, 'profile'));
  try {
    const page = await browser.newPage();
    const toServer = [];  // the requests the page made to the ranking server, with their answers
    page.on('response', (response) => {
      if (response.url().startsWith(serverUrl)) {
        toServer.push(response.request().method() + ' ' + new URL(response.url()).pathname + ' ' +
          response.status());
      }
    });
    page.on('requestfailed', (request) => {
      if (request.url().startsWith(serverUrl)) {
        toServer.push(request.method() + ' ' + new URL(request.url()).pathname + ' failed: ' +
          (request.failure() || {}).errorText);
      }
    });
    page.on('console', (message) => {
      if (message.type() === 'error') console.log('page: ' + message.text());
    });
    await page.goto('http://127.0.0.1:' + pages.address().port + '/?server=' + encodeURIComponent(serverUrl));

    const steps = [
      ['the main menu', 's.scene === 1 && s.menuPage === 0', [], 30000],
      ['the More page', 's.scene === 1 && s.menuPage === 3', ['Tab']],
      ['the Options page', 's.scene === 1 && s.menuPage === 4', ['Enter']],
      // Up from the first row wraps to the name, then Online: turned on, the
      // name row below it, the name typed and kept, back to the More page.
      ['the More page again, Online on and the name typed', 's.scene === 1 && s.menuPage === 3',
        ['ArrowUp', 'ArrowUp', 'ArrowRight', 'ArrowDown', 'Enter', ...name, 'Enter', 'Escape']],
      ['the page before the day\'s first game', 's.scene === 1 && s.menuPage === 10',
        ['ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']],
      ['today\'s jar in play', 's.scene === 2', ['Enter']],
    ];
    for (const [what, state, keys, timeoutMs] of steps) {
      await pressAll(page, keys);
      const reached = await untilState(page, state, timeoutMs);
      check(what, reached);
      if (!reached) return;
    }
    await page.keyboard.down('ArrowDown');
    check('the capsules dropped until the jar is full',
      await untilState(page, 's.scene === 2 && s.gameOver === 1', 60000));
    await page.keyboard.up('ArrowDown');
    await framesPass(page, 10);
    await press(page, 'Enter');
    check('its result page', await untilState(page, 's.scene === 1 && s.menuPage === 7'));

    const ranking = await rankingHolds(30000);
    check('the result comes into the day\'s ranking under the typed name', ranking.found, ranking.text);
    check('the page itself sent it to the server', toServer.some((line) => line === 'POST /api/results 202'),
      toServer.join(', '));
  } finally {
    await browser.close();
    pages.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
})().then(() => process.exit(failures === 0 ? 0 : 1), (error) => {
  console.log('FAIL: ' + (error && error.stack ? error.stack : error));
  process.exit(1);
});
