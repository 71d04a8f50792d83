// SPDX-License-Identifier: MIT
// Tarvanel's page: starts the game in the canvas, keeps the player's files in
// the browser's storage, fits the canvas to the window, and says goodbye when the
// game ends. Loaded before tarvanel.js, which picks up the Module set here.
'use strict';

(function () {
  const params = new URLSearchParams(window.location.search);

  // ---- Language: the browser's, unless ?lang= says otherwise ----
  const asked = params.get('lang');
  const language = asked === 'de' || asked === 'en' ? asked
    : (navigator.language || '').toLowerCase().startsWith('de') ? 'de' : 'en';
  document.documentElement.lang = language;

  const words = {
    en: {
      key: 'Key', inGame: 'In a game', inMenus: 'In the menus',
      keys: [
        ['Left, Right', 'move the capsule', 'change a value'],
        ['Space, Up', 'turn the capsule', 'Up: previous row'],
        ['Down', 'drop faster while held', 'next row'],
        ['Escape', 'pause', 'back'],
        ['F5', 'save the game', ''],
        ['F', 'show the frame rate', ''],
        ['Return', 'continue after a level', 'choose'],
      ],
      fullScreen: 'Full screen',
      loading: 'Loading\u2026',
      sound: 'Sound starts with your first key press.',
      demo: 'Playing the demo\u2026',
      demoEnded: 'The demo has ended.',
      ended: 'Tarvanel has ended. Thank you for playing!',
      again: 'Play again',
      failed: 'Tarvanel could not start in this browser: ',
    },
    de: {
      key: 'Taste', inGame: 'Im Spiel', inMenus: 'In den Menüs',
      keys: [
        ['Links, Rechts', 'Kapsel verschieben', 'Wert ändern'],
        ['Leertaste, Hoch', 'Kapsel drehen', 'Hoch: Zeile darüber'],
        ['Runter', 'schneller fallen, solange gedrückt', 'Zeile darunter'],
        ['Escape', 'Pause', 'zurück'],
        ['F5', 'Spiel speichern', ''],
        ['F', 'Bildrate zeigen', ''],
        ['Eingabe', 'weiter nach einem Level', 'wählen'],
      ],
      fullScreen: 'Vollbild',
      loading: 'Wird geladen\u2026',
      sound: 'Der Ton beginnt mit dem ersten Tastendruck.',
      demo: 'Die Demo läuft\u2026',
      demoEnded: 'Die Demo ist zu Ende.',
      ended: 'Tarvanel ist beendet. Danke fürs Spielen!',
      again: 'Noch einmal spielen',
      failed: 'Tarvanel konnte in diesem Browser nicht starten: ',
    },
  }[language];

  const byId = (id) => document.getElementById(id);
  const canvas = byId('canvas');
  const stage = byId('stage');
  const status = byId('status');

  byId('keys-key').textContent = words.key;
  byId('keys-game').textContent = words.inGame;
  byId('keys-menus').textContent = words.inMenus;
  const body = byId('keys').tBodies[0];
  for (const row of words.keys) {
    const line = body.insertRow();
    for (const cell of row) line.insertCell().textContent = cell;
  }
  byId('fullscreen').textContent = words.fullScreen;
  byId('again').textContent = words.again;
  status.textContent = words.loading;

  // ---- The canvas: 800 x 600 pixels, shown as large as the window allows ----
  function fitCanvas() {
    const width = stage.clientWidth;
    const height = stage.clientHeight;
    const scale = Math.max(0.1, Math.min(width / 800, height / 600));
    canvas.style.width = Math.floor(800 * scale) + 'px';
    canvas.style.height = Math.floor(600 * scale) + 'px';
  }
  fitCanvas();
  window.addEventListener('resize', fitCanvas);
  document.addEventListener('fullscreenchange', fitCanvas);
  byId('fullscreen').addEventListener('click', () => {
    if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
    canvas.focus();
  });

  // The game's keys belong to the game: no scrolling, and F5 saves instead of
  // reloading the page. SDL reads them from the same events.
  const gameKeys = new Set(['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', ' ', 'Spacebar',
    'Escape', 'Enter', 'F5', 'f', 'F']);
  window.addEventListener('keydown', (event) => {
    if (gameKeys.has(event.key) && !event.ctrlKey && !event.altKey && !event.metaKey) {
      event.preventDefault();
    }
  });

  // ---- A demo from the page's own folder: ?demo=FILE[&watch=1] ----
  let demo = params.get('demo');
  if (demo !== null && !/^[A-Za-z0-9_][A-Za-z0-9_.-]*$/.test(demo)) {
    console.warn('Tarvanel: the demo must be a file of the page\'s own folder: ' + demo);
    demo = null;
  }
  const watch = params.get('watch') === '1';

  // ---- The player's files, kept in the browser's storage ----
  // The game works in /game, where the page's data lies. The player's files are
  // copied there from the storage folder before the game starts, and back into
  // it after each write the game reports; a demo leaves the storage alone.
  const gameFolder = '/game';
  const storageFolder = '/storage';
  const playerFiles = ['savegame.sav', 'best.sav', 'best2.sav', 'settings.cfg'];
  let syncing = false;
  let syncAgain = false;

  function syncStorage() {
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    Module.FS.syncfs(false, (error) => {
      syncing = false;
      if (error) {
        console.warn('Tarvanel: the browser did not store the files: ' + error);
      } else {
        window.tarvanelFilesStored += 1;
      }
      if (syncAgain) {
        syncAgain = false;
        syncStorage();
      }
    });
  }

  const dumpFile = '/tmp/tarvanel-state.json';
  const effectsFile = '/tmp/tarvanel-effects.log';
  const args = [];
  if (demo !== null) {
    args.push('--play', '/tmp/' + demo, '--dump-state', dumpFile, '--effects-log', effectsFile);
    if (!watch) args.push('--headless');
  }

  // For the tests: the storage has been read, and how many times it was written.
  window.tarvanelStorageReady = false;
  window.tarvanelFilesStored = 0;

  const Module = {
    canvas: canvas,
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    locateFile: (name) => name,
    preRun: [function () {
      const FS = Module.FS;
      FS.mkdir(storageFolder);
      if (demo !== null) {
        Module.addRunDependency('tarvanel-demo');
        fetch(demo).then((response) => {
          if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
          return response.arrayBuffer();
        }).then((bytes) => {
          FS.writeFile('/tmp/' + demo, new Uint8Array(bytes));
          Module.removeRunDependency('tarvanel-demo');
        }).catch((error) => {
          showFailure('the demo ' + demo + ' cannot be read (' + error.message + ')');
        });
        return;
      }
      FS.mount(FS.filesystems.IDBFS, {}, storageFolder);
      Module.addRunDependency('tarvanel-storage');
      FS.syncfs(true, (error) => {
        if (error) console.warn('Tarvanel: the browser\'s storage cannot be read: ' + error);
        window.tarvanelStorageReady = true;
        Module.removeRunDependency('tarvanel-storage');
      });
    }],
    onRuntimeInitialized: function () {
      const FS = Module.FS;
      FS.writeFile(gameFolder + '/local.ini', FS.readFile('/lang/' + language + '/local.ini'));
      if (demo === null) {
        for (const name of playerFiles) {
          const stored = storageFolder + '/' + name;
          if (FS.analyzePath(stored).exists) {
            FS.writeFile(gameFolder + '/' + name, FS.readFile(stored));
          }
        }
      }
      FS.chdir(gameFolder);
      status.textContent = demo !== null ? words.demo : words.sound;
    },
    // Called by the game after it has written one of the player's files in full.
    tarvanelFileWritten: function (path) {
      if (demo !== null) return;
      const name = path.split('/').pop();
      if (!playerFiles.includes(name)) return;
      const FS = Module.FS;
      try {
        FS.writeFile(storageFolder + '/' + name, FS.readFile(path));
      } catch (error) {
        // The game goes on; only this copy is not kept.
        console.warn('Tarvanel: ' + path + ' cannot be kept in the browser: ' + error);
        return;
      }
      syncStorage();
    },
    // Called by the game once, when its first frame is on the canvas.
    tarvanelFirstFrame: function () {
      window.tarvanelFirstFrameAt = performance.now();
    },
    // Called by the game when it has ended (Leave, the closing screen, the demo's end).
    tarvanelEnded: function () {
      if (demo !== null) {
        const FS = Module.FS;
        const read = (file) => (FS.analyzePath(file).exists ? FS.readFile(file, { encoding: 'utf8' }) : '');
        window.tarvanelEffectsLog = read(effectsFile);
        window.tarvanelStateDump = read(dumpFile);
        status.textContent = words.demoEnded;
      }
      byId('ended-text').textContent = demo !== null ? words.demoEnded : words.ended;
      byId('ended').hidden = false;
    },
  };
  window.Module = Module;

  function showFailure(why) {
    status.textContent = words.failed + why;
    console.error('Tarvanel: ' + why);
  }
  window.addEventListener('error', (event) => showFailure(event.message));

  byId('again').addEventListener('click', () => {
    const again = new URL(window.location.href);
    again.searchParams.delete('demo');
    again.searchParams.delete('watch');
    window.location.assign(again.href);
  });
})();
