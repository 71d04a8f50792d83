// SPDX-License-Identifier: MIT
// Tarvanel's page: starts the game in the canvas, gives a touch screen the
// game's keys, fits the picture to any screen, keeps the player's files in the
// browser's storage, lets the page start offline, and says goodbye when the game
// ends. Loaded before tarvanel.js, which picks up the Module set here.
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
      help: 'How to play',
      key: 'Key', inGame: 'In a game', inMenus: 'In the menus',
      keys: [
        ['Left, Right', 'move the capsule', 'change a value'],
        ['Space, Up', 'turn the capsule', 'Up: previous row'],
        ['Down', 'drop faster while held', 'next row'],
        ['Escape', 'pause', 'back'],
        ['F5', 'save the game', ''],
        ['F', 'show the frame rate', ''],
        ['Return', 'continue after a level', 'choose'],
        ['Tab', '', 'the More page: options'],
        ['H', 'this help', 'this help'],
      ],
      touch: 'On a touch screen: \u25C0 \u25B6 move, \u21BB turns, \u25BC drops while held (and is the next row'
        + ' in the menus), OK chooses, Back pauses and goes back, Save saves the game, More opens the options.',
      sound: 'Sound starts with your first key press or touch.',
      install: 'To keep Tarvanel on your home screen or desktop, choose "Install" or "Add to Home screen"'
        + ' in the browser\'s menu; once opened it also starts without a network.',
      close: 'Close',
      controls: { Escape: 'Back', F5: 'Save', Enter: 'OK', ArrowLeft: 'Left', ArrowRight: 'Right',
        ArrowDown: 'Drop', ' ': 'Turn', Tab: 'More' },
      helpButton: 'Help (H)',
      fullScreen: 'Full screen',
      installButton: 'Install',
      loading: 'Loading\u2026',
      demo: 'Playing the demo\u2026',
      demoEnded: 'The demo has ended.',
      demoFile: 'Keep the recorded demo',
      ended: 'Tarvanel has ended. Thank you for playing!',
      again: 'Play again',
      failed: 'Tarvanel could not start in this browser: ',
      notKept: 'The browser refused to keep your saved game: ',
    },
    de: {
      help: 'So wird gespielt',
      key: 'Taste', inGame: 'Im Spiel', inMenus: 'In den Menüs',
      keys: [
        ['Links, Rechts', 'Kapsel verschieben', 'Wert ändern'],
        ['Leertaste, Hoch', 'Kapsel drehen', 'Hoch: Zeile darüber'],
        ['Runter', 'schneller fallen, solange gedrückt', 'Zeile darunter'],
        ['Escape', 'Pause', 'zurück'],
        ['F5', 'Spiel speichern', ''],
        ['F', 'Bildrate zeigen', ''],
        ['Eingabe', 'weiter nach einem Level', 'wählen'],
        ['Tab', '', 'die Seite „Mehr“: Optionen'],
        ['H', 'diese Hilfe', 'diese Hilfe'],
      ],
      touch: 'Auf einem Touchscreen: \u25C0 \u25B6 verschieben, \u21BB dreht, \u25BC lässt fallen, solange'
        + ' gedrückt (und ist in den Menüs die Zeile darunter), OK wählt, Zurück hält an und geht zurück,'
        + ' Speichern speichert das Spiel, Mehr öffnet die Optionen.',
      sound: 'Der Ton beginnt mit dem ersten Tastendruck oder der ersten Berührung.',
      install: 'Um Tarvanel auf den Startbildschirm oder Desktop zu legen, wähle im Menü des Browsers'
        + ' „Installieren“ oder „Zum Startbildschirm“; einmal geöffnet, startet es auch ohne Netz.',
      close: 'Schließen',
      controls: { Escape: 'Zurück', F5: 'Speichern', Enter: 'OK', ArrowLeft: 'Links', ArrowRight: 'Rechts',
        ArrowDown: 'Fallen', ' ': 'Drehen', Tab: 'Mehr' },
      helpButton: 'Hilfe (H)',
      fullScreen: 'Vollbild',
      installButton: 'Installieren',
      loading: 'Wird geladen\u2026',
      demo: 'Die Demo läuft\u2026',
      demoEnded: 'Die Demo ist zu Ende.',
      demoFile: 'Die aufgezeichnete Demo behalten',
      ended: 'Tarvanel ist beendet. Danke fürs Spielen!',
      again: 'Noch einmal spielen',
      failed: 'Tarvanel konnte in diesem Browser nicht starten: ',
      notKept: 'Der Browser hat den Spielstand nicht behalten: ',
    },
  }[language];

  const byId = (id) => document.getElementById(id);
  const canvas = byId('canvas');
  const status = byId('status');
  const help = byId('help');
  const notice = byId('notice');

  byId('help-title').textContent = words.help;
  byId('keys-key').textContent = words.key;
  byId('keys-game').textContent = words.inGame;
  byId('keys-menus').textContent = words.inMenus;
  const keyRows = byId('keys').tBodies[0];
  for (const row of words.keys) {
    const line = keyRows.insertRow();
    for (const cell of row) line.insertCell().textContent = cell;
  }
  byId('help-touch').textContent = words.touch;
  byId('help-sound').textContent = words.sound;
  byId('help-install').textContent = words.install;
  byId('help-close').textContent = words.close;
  byId('again').textContent = words.again;
  status.textContent = words.loading;

  // ---- The touch controls: each presses one of the game's keys ----
  // A control sends the key's own keydown and keyup events, which SDL reads as
  // the keyboard's: the frame's snapshot, its tap latch, the key gate, the focus
  // rule and the demo file take them as keys. A key is down while at least one
  // finger holds its control, so several fingers can hold several keys at once.
  const keyEvents = {
    ArrowLeft: ['ArrowLeft', 37], ArrowRight: ['ArrowRight', 39], ArrowDown: ['ArrowDown', 40],
    ' ': ['Space', 32], Enter: ['Enter', 13], Escape: ['Escape', 27], F5: ['F5', 116],
    Tab: ['Tab', 9],
  };
  // With the game running, a control holds its action itself (the game's
  // tarvanel_touch, by the action's place in the game's list), so it does what
  // it shows whatever keys the player gave the action.
  const touchActions = { ArrowLeft: 0, ArrowRight: 1, ' ': 2, ArrowDown: 4, Escape: 5, F5: 6, Enter: 7, Tab: 8 };
  function sendKey(type, key) {
    const touch = window.Module && window.Module._tarvanel_touch;
    if (touch && key in touchActions) {
      touch(touchActions[key], type === 'keydown' ? 1 : 0);
      return;
    }
    const [code, keyCode] = keyEvents[key];
    const event = new KeyboardEvent(type, { key: key, code: code, bubbles: true, cancelable: true });
    // SDL reads the legacy keyCode, which a constructed event leaves at 0.
    Object.defineProperty(event, 'keyCode', { value: keyCode });
    Object.defineProperty(event, 'which', { value: keyCode });
    window.dispatchEvent(event);
  }

  const controls = Array.from(document.querySelectorAll('.pad button'));
  const fingers = new Map(controls.map((control) => [control, new Set()]));
  for (const control of controls) {
    const key = control.dataset.key;
    const label = words.controls[key];
    control.setAttribute('aria-label', label);
    // The big controls show a sign, the small ones their word.
    if (!control.classList.contains('big')) control.textContent = label;
    const held = fingers.get(control);
    control.addEventListener('pointerdown', (event) => {
      const start = performance.now();
      if (held.size === 0) {
        sendKey('keydown', key);
        // For the benchmark: the page's own time from the touch to the key in
        // SDL's keyboard state, ms.
        window.tarvanelKeyPathMs = performance.now() - start;
        control.classList.add('down');
      }
      held.add(event.pointerId);
      event.preventDefault();
      if (control.setPointerCapture) control.setPointerCapture(event.pointerId);
    });
    const lift = (event) => {
      if (!held.delete(event.pointerId) || held.size > 0) return;
      sendKey('keyup', key);
      control.classList.remove('down');
    };
    control.addEventListener('pointerup', lift);
    control.addEventListener('pointercancel', lift);
    control.addEventListener('lostpointercapture', lift);
  }
  // Lets every control go, as a keyboard's keys are let go when the page loses the focus.
  function releaseControls() {
    for (const [control, held] of fingers) {
      if (held.size === 0) continue;
      held.clear();
      sendKey('keyup', control.dataset.key);
      control.classList.remove('down');
    }
  }
  window.addEventListener('blur', releaseControls);
  // No mouse emulation, focus change or long-press menu from the controls (the
  // page's own buttons beside them still get their clicks); touch-action: none
  // keeps the page from zooming and scrolling.
  for (const control of controls) {
    control.addEventListener('touchstart', (event) => event.preventDefault(), { passive: false });
  }
  document.addEventListener('contextmenu', (event) => event.preventDefault());

  // The browser starts sound only after a gesture: a touch resumes it as a key does.
  function resumeSound() {
    const audio = window.Module.SDL2 && window.Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume().catch(() => {});
  }
  window.addEventListener('pointerup', resumeSound, true);
  window.addEventListener('touchend', resumeSound, true);

  // The controls show on a touch screen, or from the first touch, and step
  // aside while a keyboard or a pad plays.
  let touchMode = window.matchMedia('(pointer: coarse)').matches;
  function setTouchMode(on) {
    if (on === touchMode) return;
    touchMode = on;
    layout();
  }
  window.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch') setTouchMode(true);
  }, true);
  window.addEventListener('gamepadconnected', () => setTouchMode(false));

  // ---- The picture as large as the screen allows, the controls beside or below ----
  const insets = byId('insets');
  const tools = byId('tools');
  const padLeft = byId('pad-left');
  const padRight = byId('pad-right');
  const toolButtons = [byId('help-button'), byId('fullscreen'), byId('install')].filter(Boolean);
  const gap = 10;
  const smallSide = 48;
  const bigMin = 56;
  const bigMax = 96;

  function place(element, left, top, width, height) {
    element.style.left = Math.round(left) + 'px';
    element.style.top = Math.round(top) + 'px';
    element.style.width = Math.round(width) + 'px';
    element.style.height = Math.round(height) + 'px';
  }

  function layout() {
    document.body.classList.toggle('touch', touchMode);
    const inset = window.getComputedStyle(insets);
    const top = parseFloat(inset.paddingTop) || 0;
    const right = parseFloat(inset.paddingRight) || 0;
    const bottom = parseFloat(inset.paddingBottom) || 0;
    const left = parseFloat(inset.paddingLeft) || 0;
    const fullScreen = document.fullscreenElement !== null;
    const width = Math.max(1, window.innerWidth - left - right);
    const height = Math.max(1, window.innerHeight - top - bottom);
    // Room a pad needs: a row of small buttons above a row of two big ones.
    const padMinWidth = 2 * bigMin + 3 * gap;
    const padMinHeight = smallSide + bigMin + 3 * gap;
    let canvasWidth;
    if (!touchMode) {
      canvasWidth = Math.min(width, (height * 4) / 3);
    } else if (width >= height) {
      canvasWidth = Math.min(width - 2 * padMinWidth, (height * 4) / 3);
    } else {
      canvasWidth = Math.min(width, ((height - padMinHeight) * 4) / 3);
    }
    canvasWidth = Math.max(80, Math.floor(canvasWidth));
    const canvasHeight = Math.floor((canvasWidth * 3) / 4);
    const canvasLeft = left + (width - canvasWidth) / 2;
    let canvasTop = top + (height - canvasHeight) / 2;
    let padWidth = 0;
    let padHeight = 0;
    if (touchMode && width >= height) {
      padWidth = (width - canvasWidth) / 2;
      padHeight = height;
      place(padLeft, left, top, padWidth, padHeight);
      place(padRight, left + width - padWidth, top, padWidth, padHeight);
    } else if (touchMode) {
      canvasTop = top;
      padWidth = width / 2;
      padHeight = height - canvasHeight;
      place(padLeft, left, top + canvasHeight, padWidth, padHeight);
      place(padRight, left + padWidth, top + canvasHeight, padWidth, padHeight);
    }
    canvas.style.left = Math.round(canvasLeft) + 'px';
    canvas.style.top = Math.round(canvasTop) + 'px';
    canvas.style.width = canvasWidth + 'px';
    canvas.style.height = canvasHeight + 'px';
    status.style.left = canvas.style.left;
    status.style.width = canvas.style.width;
    status.style.top = Math.round(canvasTop + canvasHeight) + 'px';
    if (touchMode) {
      const big = Math.max(bigMin, Math.min(bigMax, (padWidth - 3 * gap) / 2, padHeight - smallSide - 3 * gap));
      for (const control of document.querySelectorAll('.pad .big')) {
        control.style.width = control.style.height = Math.floor(big) + 'px';
      }
      // The page's own buttons join the right pad's small row, before OK.
      const row = padRight.querySelector('.row');
      for (const button of toolButtons) row.insertBefore(button, row.lastElementChild);
    } else {
      for (const button of toolButtons) tools.appendChild(button);
      tools.style.right = right + 6 + 'px';
      tools.style.top = top + 6 + 'px';
    }
    tools.hidden = touchMode || fullScreen;
  }
  layout();
  window.addEventListener('resize', layout);
  window.addEventListener('orientationchange', layout);
  document.addEventListener('fullscreenchange', layout);

  // ---- Full screen, help, installing ----
  // The page's full screen is the only one in the browser: the game's own F11
  // and Alt+Return would switch the canvas too, on top of the browser's F11, so
  // those keys never reach the game here. F11 is left to the browser, Alt+Return
  // switches the page.
  const fullScreenButton = byId('fullscreen');
  fullScreenButton.setAttribute('aria-label', words.fullScreen);
  fullScreenButton.title = words.fullScreen;
  if (!document.fullscreenEnabled) fullScreenButton.hidden = true;
  function switchFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else document.documentElement.requestFullscreen().catch(() => {});
  }
  fullScreenButton.addEventListener('click', switchFullScreen);

  const helpButton = byId('help-button');
  helpButton.setAttribute('aria-label', words.helpButton);
  helpButton.title = words.helpButton;
  function showHelp(show) {
    help.hidden = !show;
    if (!show) canvas.focus();
  }
  helpButton.addEventListener('click', () => showHelp(help.hidden));
  byId('help-close').addEventListener('click', () => showHelp(false));
  help.addEventListener('pointerdown', (event) => {
    if (event.target === help) showHelp(false);
  });

  let installPrompt = null;
  window.addEventListener('beforeinstallprompt', (event) => {
    event.preventDefault();
    installPrompt = event;
    const install = document.createElement('button');
    install.id = 'install';
    install.type = 'button';
    install.textContent = words.installButton;
    install.addEventListener('click', () => {
      if (installPrompt) installPrompt.prompt();
      installPrompt = null;
      install.remove();
      toolButtons.splice(toolButtons.indexOf(install), 1);
    });
    toolButtons.push(install);
    layout();
  });

  // The game's keys belong to the game: no scrolling, F5 saves instead of
  // reloading the page, and Tab opens the More page instead of moving the focus.
  // SDL reads them from the same events.
  const gameKeys = new Set(['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', ' ', 'Spacebar',
    'Escape', 'Enter', 'F5', 'f', 'F', 'Tab']);
  window.addEventListener('keydown', (event) => {
    const key = event.key;
    if (event.isTrusted) {
      setTouchMode(false);
      resumeSound();
    }
    const windowKey = key === 'F11' || (key === 'Enter' && event.altKey);
    const helpKey = (key === 'h' || key === 'H') && !event.ctrlKey && !event.altKey && !event.metaKey;
    if (windowKey || helpKey || (!help.hidden && key === 'Escape')) {
      // Kept from SDL, which listens on the window after this capturing listener.
      event.stopImmediatePropagation();
      if (key === 'Enter') {
        event.preventDefault();
        if (!event.repeat) switchFullScreen();
      } else if (helpKey && !event.repeat) {
        showHelp(help.hidden);
      } else if (key === 'Escape') {
        showHelp(false);
      }
      return;
    }
    if (gameKeys.has(key) && !event.ctrlKey && !event.altKey && !event.metaKey) {
      event.preventDefault();
    }
  }, true);
  // F11 and H go up unseen, as they went down. (The Return of Alt+Return may
  // reach SDL going up: a key let go that was never down there changes nothing.)
  window.addEventListener('keyup', (event) => {
    if (event.key === 'F11' || ((event.key === 'h' || event.key === 'H') && !event.ctrlKey)) {
      event.stopImmediatePropagation();
    }
  }, true);

  // ---- A demo from the page's own folder: ?demo=FILE[&watch=1]; ?record=1 records ----
  let demo = params.get('demo');
  if (demo !== null && !/^[A-Za-z0-9_][A-Za-z0-9_.-]*$/.test(demo)) {
    console.warn('Tarvanel: the demo must be a file of the page\'s own folder: ' + demo);
    demo = null;
  }
  const watch = params.get('watch') === '1';
  const record = demo === null && params.get('record') === '1';

  // ---- The player's files, kept in the browser's storage ----
  // The game works in /game, where the page's data lies. The player's files are
  // copied there from the storage folder (an IndexedDB folder) before the game
  // starts, and back into it after each write the game reports; a demo leaves
  // the storage alone. The copy into IndexedDB takes a while after the game has
  // said "saved", so each written file is first put into a journal in the
  // page's local storage, which the browser keeps at once: a tab closed during
  // the copy, or a copy refused, leaves the file in the journal, and the next
  // start takes it from there. A file leaves the journal once IndexedDB holds it.
  const gameFolder = '/game';
  const storageFolder = '/storage';
  const playerFiles = ['savegame.sav', 'best.sav', 'best2.sav', 'settings.cfg'];
  const journalKey = (name) => 'tarvanel-journal/' + name;
  const waiting = new Set();  // files the storage folder has that IndexedDB may not
  const writes = new Map();  // how many times each file was written
  let syncing = false;
  let syncAgain = false;

  function toJournal(name, bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    }
    try {
      window.localStorage.setItem(journalKey(name), text);
    } catch (error) {
      // A full local storage: the file waits for IndexedDB alone.
    }
  }
  function fromJournal(name) {
    let text = null;
    try {
      text = window.localStorage.getItem(journalKey(name));
    } catch (error) {
      return null;
    }
    if (text === null) return null;
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  }
  function leaveJournal(name) {
    try {
      window.localStorage.removeItem(journalKey(name));
    } catch (error) {
      // Taken from the journal again at the next start; no harm.
    }
  }

  function showNotice(text) {
    notice.textContent = text;
    notice.hidden = false;
  }

  // Copies the storage folder into IndexedDB; one copy at a time.
  function syncStorage() {
    if (syncing) {
      syncAgain = true;
      return;
    }
    if (waiting.size === 0) return;
    syncing = true;
    const copied = Array.from(waiting);
    const written = new Map(copied.map((name) => [name, writes.get(name)]));
    waiting.clear();
    Module.FS.syncfs(false, (error) => {
      syncing = false;
      if (error) {
        for (const name of copied) waiting.add(name);
        const why = String((error && (error.message || error.name)) || error);
        console.warn('Tarvanel: the browser did not store the files: ' + why);
        showNotice(words.notKept + why);
      } else {
        for (const name of copied) {
          if (writes.get(name) === written.get(name)) leaveJournal(name);
        }
        notice.hidden = true;
        window.tarvanelFilesStored += 1;
      }
      if (syncAgain) {
        syncAgain = false;
        syncStorage();
      }
    });
  }
  // A hidden or closing page starts the copy of whatever is waiting.
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') syncStorage();
  });
  window.addEventListener('pagehide', syncStorage);

  const dumpFile = '/tmp/tarvanel-state.json';
  const effectsFile = '/tmp/tarvanel-effects.log';
  const recordFile = '/tmp/tarvanel-recorded.demo';
  const args = [];
  if (demo !== null) {
    args.push('--play', '/tmp/' + demo, '--dump-state', dumpFile, '--effects-log', effectsFile);
    if (!watch) args.push('--headless');
  } else if (record) {
    args.push('--record', recordFile);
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
    // The languages the game's Automatic follows: the page's own first (?lang=),
    // then the browser's; the game picks its word table from them.
    tarvanelLanguages: (asked !== null ? [asked] : []).concat(navigator.languages || []),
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
        // What the journal holds is newer than IndexedDB's copy.
        for (const name of playerFiles) {
          const bytes = fromJournal(name);
          if (bytes === null) continue;
          FS.writeFile(storageFolder + '/' + name, bytes);
          waiting.add(name);
        }
        window.tarvanelStorageReady = true;
        Module.removeRunDependency('tarvanel-storage');
      });
    }],
    onRuntimeInitialized: function () {
      const FS = Module.FS;
      if (demo === null) {
        for (const name of playerFiles) {
          const stored = storageFolder + '/' + name;
          if (FS.analyzePath(stored).exists) {
            FS.writeFile(gameFolder + '/' + name, FS.readFile(stored));
          }
        }
        syncStorage();
      }
      FS.chdir(gameFolder);
      status.textContent = demo !== null ? words.demo : '';
    },
    // Called by the game after it has written one of the player's files in full.
    tarvanelFileWritten: function (path) {
      if (demo !== null) return;
      const name = path.split('/').pop();
      if (!playerFiles.includes(name)) return;
      const FS = Module.FS;
      let bytes;
      try {
        bytes = FS.readFile(path);
        FS.writeFile(storageFolder + '/' + name, bytes);
      } catch (error) {
        // The game goes on; only this copy is not kept.
        console.warn('Tarvanel: ' + path + ' cannot be kept in the browser: ' + error);
        showNotice(words.notKept + error);
        return;
      }
      toJournal(name, bytes);
      writes.set(name, (writes.get(name) || 0) + 1);
      waiting.add(name);
      syncStorage();
    },
    // Called by the game once, when its first frame is on the canvas.
    tarvanelFirstFrame: function () {
      window.tarvanelFirstFrameAt = performance.now();
      keepForOffline();
    },
    // Called by the game when it has ended (Leave, the closing screen, the demo's end).
    tarvanelEnded: function () {
      releaseControls();
      const FS = Module.FS;
      const read = (file) => (FS.analyzePath(file).exists ? FS.readFile(file, { encoding: 'utf8' }) : '');
      if (demo !== null) {
        window.tarvanelEffectsLog = read(effectsFile);
        window.tarvanelStateDump = read(dumpFile);
        status.textContent = words.demoEnded;
      }
      if (record) {
        window.tarvanelRecordedDemo = read(recordFile);
        const link = byId('demo-link');
        link.href = URL.createObjectURL(new Blob([window.tarvanelRecordedDemo], { type: 'text/plain' }));
        link.download = 'tarvanel.demo';
        link.textContent = words.demoFile;
        link.hidden = false;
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

  // ---- Offline: the service worker keeps the whole page (not a demo's own file) ----
  // Registered once the game shows, so that its first copy of the page's files
  // does not compete with the page's own loading.
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('service-worker.js').catch((error) => {
      console.warn('Tarvanel: the page cannot be kept for offline play: ' + error);
    });
  }
})();
