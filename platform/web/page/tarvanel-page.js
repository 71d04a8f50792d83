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
      elsewhere: 'Tarvanel is open in another tab.',
      wentElsewhere: 'Tarvanel went on in another tab.',
      playHere: 'Play here',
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
      elsewhere: 'Tarvanel ist in einem anderen Tab geöffnet.',
      wentElsewhere: 'Tarvanel geht in einem anderen Tab weiter.',
      playHere: 'Hier spielen',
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
    if (stopped) return;  // another tab plays
    const audio = window.Module.SDL2 && window.Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume().catch(() => {});
  }
  window.addEventListener('pointerup', resumeSound, true);
  window.addEventListener('touchend', resumeSound, true);

  // The controls show on a touch screen, or from the first touch, and step
  // aside while a keyboard or a pad plays.
  let touchMode = window.matchMedia('(pointer: coarse)').matches;
  let saveAvailable = false;  // whether the game's save key would save now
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

  // The picture's shape is the game's back buffer: 800 x 600, or on a screen
  // held upright the portrait layouts of the game and the match (the game
  // says, Module.tarvanelPictureShape).
  window.tarvanelPicture = [800, 600];
  const pictureAspect = () => window.tarvanelPicture[0] / window.tarvanelPicture[1];
  // Held upright on a touch screen: the game and the match take their portrait
  // layouts (the game asks, Module.tarvanelUpright), and every button sits at the foot.
  const isUpright = () => touchMode && window.innerHeight > window.innerWidth;
  const padBar = byId('pad-bar');
  const control = (key) => controls.find((button) => button.dataset.key === key);
  // The small buttons in the order the bar shows them, and the pad row each came from.
  const barButtons = () => [control('Escape'), control('F5'), control('Tab'), ...toolButtons, control('Enter')];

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
    const upright = isUpright();
    document.body.classList.toggle('upright', upright);
    const aspect = pictureAspect();
    // Room a pad needs: a row of small buttons above a row of two big ones.
    const padMinWidth = 2 * bigMin + 3 * gap;
    let canvasWidth;
    let canvasHeight;
    let canvasTop;
    let big = bigMin;
    if (upright) {
      // The bar of small buttons, then the big ones along the foot; the
      // picture fills the width and the height above them.
      big = Math.max(bigMin, Math.min(bigMax, (width / 2 - 3 * gap) / 2));
      const bigRow = big + 2 * gap;
      const barHeight = smallSide + gap;
      const controlsTop = top + height - bigRow - barHeight;
      canvasWidth = Math.floor(Math.min(width, (controlsTop - top) * aspect));
      canvasHeight = Math.floor(canvasWidth / aspect);
      canvasTop = top;
      place(padBar, left, controlsTop, width, barHeight);
      place(padLeft, left, top + height - bigRow, width / 2, bigRow);
      place(padRight, left + width / 2, top + height - bigRow, width / 2, bigRow);
      for (const button of barButtons()) padBar.appendChild(button);
    } else {
      if (!touchMode) {
        canvasWidth = Math.min(width, height * aspect);
      } else if (width >= height) {
        canvasWidth = Math.min(width - 2 * padMinWidth, height * aspect);
      } else {
        // Upright without the game's own layout cannot happen; kept for a
        // screen that is square enough to be either.
        canvasWidth = Math.min(width, (height - smallSide - bigMin - 3 * gap) * aspect);
      }
      canvasWidth = Math.max(80, Math.floor(canvasWidth));
      canvasHeight = Math.floor(canvasWidth / aspect);
      canvasTop = top + (height - canvasHeight) / 2;
      // The small buttons back in their pads' rows: Back and Save on the
      // left, More, the page's own buttons and OK on the right.
      const leftRow = padLeft.querySelector('.row');
      const rightRow = padRight.querySelector('.row');
      leftRow.appendChild(control('Escape'));
      leftRow.appendChild(control('F5'));
      rightRow.appendChild(control('Tab'));
      if (touchMode) {
        for (const button of toolButtons) rightRow.appendChild(button);
      } else {
        for (const button of toolButtons) tools.appendChild(button);
      }
      rightRow.appendChild(control('Enter'));
      if (touchMode) {
        const padWidth = width >= height ? (width - canvasWidth) / 2 : width / 2;
        const padHeight = width >= height ? height : height - canvasHeight;
        if (width >= height) {
          place(padLeft, left, top, padWidth, padHeight);
          place(padRight, left + width - padWidth, top, padWidth, padHeight);
        } else {
          canvasTop = top;
          place(padLeft, left, top + canvasHeight, padWidth, padHeight);
          place(padRight, left + padWidth, top + canvasHeight, padWidth, padHeight);
        }
        big = Math.max(bigMin, Math.min(bigMax, (padWidth - 3 * gap) / 2, padHeight - smallSide - 3 * gap));
      }
    }
    const canvasLeft = left + (width - canvasWidth) / 2;
    canvas.style.left = Math.round(canvasLeft) + 'px';
    canvas.style.top = Math.round(canvasTop) + 'px';
    canvas.style.width = canvasWidth + 'px';
    canvas.style.height = canvasHeight + 'px';
    status.style.left = canvas.style.left;
    status.style.width = canvas.style.width;
    status.style.top = Math.round(canvasTop + canvasHeight) + 'px';
    if (touchMode) {
      for (const bigControl of document.querySelectorAll('.pad .big')) {
        bigControl.style.width = bigControl.style.height = Math.floor(big) + 'px';
      }
    } else {
      tools.style.right = right + 6 + 'px';
      tools.style.top = top + 6 + 'px';
    }
    tools.hidden = touchMode || fullScreen;
    // Save only where the save key would save (the game says, Module.tarvanelSaveAvailable).
    control('F5').hidden = !saveAvailable;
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
  const installed = () => window.matchMedia('(display-mode: standalone)').matches ||
    window.matchMedia('(display-mode: fullscreen)').matches || navigator.standalone === true;
  window.addEventListener('beforeinstallprompt', (event) => {
    event.preventDefault();
    // The browser offers it; an installed page started from its icon has no use for it.
    if (installed() || byId('install')) return;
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
  window.addEventListener('appinstalled', () => {
    const install = byId('install');
    installPrompt = null;
    if (install === null) return;
    install.remove();
    toolButtons.splice(toolButtons.indexOf(install), 1);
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

  // ---- A demo from the page's own folder: ?demo=FILE[&watch=1][&write=1]; ?record=1 records ----
  // A demo writes none of the player's files; &write=1 (for the tests) lets it
  // write them into the game's folder as its recorded run did, and they stay
  // out of the browser's storage even so.
  let demo = params.get('demo');
  if (demo !== null && !/^[A-Za-z0-9_][A-Za-z0-9_.-]*$/.test(demo)) {
    console.warn('Tarvanel: the demo must be a file of the page\'s own folder: ' + demo);
    demo = null;
  }
  const watch = params.get('watch') === '1';
  const writeFiles = params.get('write') === '1';
  const record = demo === null && params.get('record') === '1';
  // A replay link: any copy of the page, '#', and a game the game packed. It is
  // watched at the display's pace, then shows whether its result holds; like a
  // demo it leaves the player's storage alone (the game refuses a damaged one).
  const link = demo === null && /^#1\.[A-Za-z0-9_-]+$/.test(location.hash) ? location.hash : null;
  // ?daily=YYYY-MM-DD: that day's jar, dealt headless and dumped after its first frame.
  const dailyDate = params.get('daily');
  const daily = demo === null && link === null && /^\d{4}-\d{2}-\d{2}$/.test(dailyDate || '') ? dailyDate : null;
  // A demo, a link or a day's look runs apart from the player's storage.
  const apart = demo !== null || link !== null || daily !== null;

  // ---- One tab plays at a time ----
  // Two tabs playing at once would each hold their own game and best scores, and
  // the one closed last would undo what the other kept. So the tab that holds the
  // browser's lock plays; a later tab says the game is open elsewhere and offers
  // to play there instead, which stops the first tab once its files are stored.
  // A browser without locks lets every tab play; the storage below still keeps
  // each tab's files apart.
  const locks = !apart && navigator.locks ? navigator.locks : null;
  const tabs = locks !== null && 'BroadcastChannel' in window ? new BroadcastChannel('tarvanel-tabs') : null;
  const takeOverKey = 'tarvanel-take-over';
  let letLockGo = null;  // set while this tab holds the lock
  let stopped = false;

  // Resolves true once this tab holds the lock; false at once when another tab
  // holds it and waitForIt is false.
  function takeLock(waitForIt) {
    return new Promise((resolve) => {
      locks.request('tarvanel-game', { ifAvailable: !waitForIt }, (lock) => {
        if (lock === null) {
          resolve(false);
          return undefined;
        }
        resolve(true);
        return new Promise((release) => { letLockGo = release; });
      }).catch(() => resolve(false));
    });
  }
  function releaseLock() {
    if (letLockGo !== null) letLockGo();
    letLockGo = null;
  }

  function showElsewhere(text, onPlayHere) {
    byId('elsewhere-text').textContent = text;
    const button = byId('play-here');
    button.textContent = words.playHere;
    button.onclick = onPlayHere;
    byId('elsewhere').hidden = false;
  }

  // Resolves once this tab may play.
  function mayPlay() {
    if (locks === null) return Promise.resolve();
    let asked = false;
    try {
      asked = window.sessionStorage.getItem(takeOverKey) !== null;
      window.sessionStorage.removeItem(takeOverKey);
    } catch (error) {
      // Without session storage the player is asked once more.
    }
    const takeOver = () => {
      if (tabs !== null) tabs.postMessage('take-over');
      return takeLock(true);
    };
    if (asked) return takeOver();
    return takeLock(false).then((held) => {
      if (held) return undefined;
      return new Promise((resolve) => {
        showElsewhere(words.elsewhere, () => {
          byId('elsewhere').hidden = true;
          takeOver().then(resolve);
        });
      });
    });
  }

  // Another tab takes the game over: this one stops, stores what it still has
  // waiting, and then lets the lock go.
  if (tabs !== null) {
    tabs.onmessage = (event) => {
      if (event.data !== 'take-over' || letLockGo === null || stopped) return;
      stopped = true;
      releaseControls();
      const game = window.Module;
      if (game.calledRun) game.pauseMainLoop();
      else if (game.addRunDependency) game.addRunDependency('tarvanel-elsewhere');  // never starts here
      const audio = game.SDL2 && game.SDL2.audioContext;
      if (audio) audio.suspend().catch(() => {});
      whenStored(releaseLock);
      showElsewhere(words.wentElsewhere, () => {
        try {
          window.sessionStorage.setItem(takeOverKey, '1');
        } catch (error) {
          // Asked once more after the reload.
        }
        window.location.reload();
      });
    };
  }

  // ---- The player's files, kept in the browser's storage ----
  // The game works in /game, where the page's data lies. The player's files are
  // read from IndexedDB while the game's code loads, copied into /game before
  // the game starts, and each file the game reports written is stored back on
  // its own; a demo leaves the storage alone. The page keeps no list of the
  // player's files: whatever the store holds comes in, whatever the game writes
  // goes out. The store is laid out as Emscripten's IDBFS laid it out when the
  // page mounted it as a folder (the database "/storage", the object store
  // FILE_DATA, each file under "/storage/NAME" with its timestamp, mode and
  // contents), so files kept by earlier versions of the page read as before.
  // That mount copied the tab's whole folder at each write, replacing every
  // file the tab had with its own copy and deleting every file it did not have,
  // so a second tab undid the first one's saves; now a tab stores only the files
  // it wrote, and deletes nothing.
  //
  // The store takes a while after the game has said "saved", so each written
  // file is first put into a journal in the page's local storage, which the
  // browser keeps at once: a tab closed during the store, or a store refused,
  // leaves the file in the journal, and the next start takes it from there. A
  // file leaves the journal once IndexedDB holds it, and only if the journal
  // still holds those bytes: another tab may have journalled a newer copy since.
  const gameFolder = '/game';
  const databaseName = '/storage';
  const databaseVersion = 21;
  const fileStoreName = 'FILE_DATA';
  const fileKey = (name) => databaseName + '/' + name;
  const regularFile = 0o100000;
  const fileMode = regularFile | 0o644;
  const journalPrefix = 'tarvanel-journal/';
  const pending = new Map();  // name -> the latest bytes the store may not have
  let storing = false;
  const afterStoring = [];  // called once nothing waits any more
  // A name of the player's folder: no folder of its own, nothing hidden.
  const isPlayerName = (name) => /^[A-Za-z0-9_][A-Za-z0-9_.-]*$/.test(name);

  function openDatabase() {
    return new Promise((resolve, reject) => {
      const request = window.indexedDB.open(databaseName, databaseVersion);
      request.onupgradeneeded = () => {
        const database = request.result;
        const store = database.objectStoreNames.contains(fileStoreName)
          ? request.transaction.objectStore(fileStoreName) : database.createObjectStore(fileStoreName);
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error('the storage is held by an older page'));
    });
  }
  let database = null;
  const theDatabase = () => {
    if (database === null) {
      database = openDatabase();
      database.catch(() => { database = null; });
    }
    return database;
  };

  // Every file the store holds: name -> bytes.
  function readStore() {
    return theDatabase().then((db) => new Promise((resolve, reject) => {
      const files = new Map();
      const transaction = db.transaction([fileStoreName], 'readonly');
      const cursor = transaction.objectStore(fileStoreName).openCursor();
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) return;
        const name = String(at.key).slice(databaseName.length + 1);
        const entry = at.value;
        if (String(at.key).startsWith(databaseName + '/') && isPlayerName(name) && entry &&
          (entry.mode & 0o170000) === regularFile && entry.contents) {
          files.set(name, new Uint8Array(entry.contents));
        }
        at.continue();
      };
      transaction.oncomplete = () => resolve(files);
      transaction.onerror = () => reject(transaction.error);
      transaction.onabort = () => reject(transaction.error);
    }));
  }

  // Stores these files (name -> bytes), each on its own key; resolves once the
  // browser has committed them.
  function storeFiles(files) {
    return theDatabase().then((db) => new Promise((resolve, reject) => {
      const transaction = db.transaction([fileStoreName], 'readwrite');
      transaction.oncomplete = () => resolve();
      transaction.onerror = () => reject(transaction.error);
      transaction.onabort = () => reject(transaction.error || new Error('the store was cut short'));
      const store = transaction.objectStore(fileStoreName);
      try {
        for (const [name, bytes] of files) {
          store.put({ timestamp: new Date(), mode: fileMode, contents: bytes }, fileKey(name));
        }
      } catch (error) {
        transaction.abort();
        reject(error);
      }
    }));
  }

  // The journal holds a file as one character per byte.
  const asText = (bytes) => {
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    }
    return text;
  };
  function toJournal(name, bytes) {
    try {
      window.localStorage.setItem(journalPrefix + name, asText(bytes));
    } catch (error) {
      // A full local storage: the file waits for IndexedDB alone.
    }
  }
  // Every file the journal holds: name -> bytes.
  function readJournal() {
    const files = new Map();
    try {
      for (let i = 0; i < window.localStorage.length; ++i) {
        const key = window.localStorage.key(i);
        const name = key.slice(journalPrefix.length);
        if (!key.startsWith(journalPrefix) || !isPlayerName(name)) continue;
        const text = window.localStorage.getItem(key);
        const bytes = new Uint8Array(text.length);
        for (let j = 0; j < text.length; ++j) bytes[j] = text.charCodeAt(j);
        files.set(name, bytes);
      }
    } catch (error) {
      // No local storage: nothing was journalled.
    }
    return files;
  }
  function leaveJournal(name, bytes) {
    try {
      const key = journalPrefix + name;
      if (window.localStorage.getItem(key) === asText(bytes)) window.localStorage.removeItem(key);
    } catch (error) {
      // Taken from the journal again at the next start; no harm.
    }
  }

  function showNotice(text) {
    notice.textContent = text;
    notice.hidden = false;
  }

  // Stores whatever waits; one store at a time.
  function storeWaiting() {
    if (storing) return;
    if (pending.size === 0) {
      for (const then of afterStoring.splice(0)) then();
      return;
    }
    storing = true;
    const files = new Map(pending);
    pending.clear();
    storeFiles(files).then(() => {
      for (const [name, bytes] of files) leaveJournal(name, bytes);
      notice.hidden = true;
      window.tarvanelFilesStored += 1;
    }, (error) => {
      // Written again meanwhile: the newer bytes stay.
      for (const [name, bytes] of files) if (!pending.has(name)) pending.set(name, bytes);
      const why = String((error && (error.message || error.name)) || error);
      console.warn('Tarvanel: the browser did not store the files: ' + why);
      showNotice(words.notKept + why);
      for (const then of afterStoring.splice(0)) then();
      return 'failed';
    }).then((failed) => {
      storing = false;
      if (failed !== 'failed') storeWaiting();
    });
  }
  // Calls then once nothing waits to be stored (or the last store failed).
  function whenStored(then) {
    afterStoring.push(then);
    storeWaiting();
  }
  // A hidden or closing page starts the store of whatever is waiting.
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') storeWaiting();
  });
  window.addEventListener('pagehide', storeWaiting);

  // The player's files, read while the game's code loads: name -> bytes. What
  // the journal holds is newer than IndexedDB's copy, and is stored again.
  const playerFiles = apart ? Promise.resolve(new Map()) : mayPlay().then(() => readStore().catch((error) => {
    console.warn('Tarvanel: the browser\'s storage cannot be read: ' + error);
    return new Map();
  })).then((files) => {
    for (const [name, bytes] of readJournal()) {
      files.set(name, bytes);
      pending.set(name, bytes);
    }
    return files;
  });
  let filesRead = new Map();  // playerFiles once read; the game does not start before

  const dumpFile = '/tmp/tarvanel-state.json';
  const effectsFile = '/tmp/tarvanel-effects.log';
  const recordFile = '/tmp/tarvanel-recorded.demo';
  const args = [];
  if (demo !== null) {
    args.push('--play', '/tmp/' + demo, '--dump-state', dumpFile, '--effects-log', effectsFile);
    if (!watch) args.push('--headless');
    if (writeFiles) args.push('--write-files');
  } else if (daily !== null) {
    args.push('--daily', daily, '--headless', '--dump-state', dumpFile);
  } else if (link !== null) {
    // ?watch=0 plays it as fast as it goes and ends with its last frame.
    args.push('--play', link, '--dump-state', dumpFile);
    if (params.get('watch') === '0') args.push('--headless');
  } else if (record) {
    args.push('--record', recordFile);
  }

  // For the tests: the storage has been read, and how many times it was written;
  // the game's state now, as its dump says it (undefined before the game runs).
  window.tarvanelStorageReady = false;
  window.tarvanelFilesStored = 0;
  window.tarvanelState = () => {
    const game = window.Module;
    const text = game && game._tarvanel_state && game.UTF8ToString(game._tarvanel_state());
    return text ? JSON.parse(text) : undefined;
  };

  // The code is fetched and compiled from here, while tarvanel.js still loads,
  // rather than once it has run. A host that does not call the code
  // application/wasm gets it compiled from its bytes.
  const fetchCode = () => fetch('tarvanel.wasm').then((response) => {
    if (!response.ok) throw new Error('tarvanel.wasm: ' + response.status + ' ' + response.statusText);
    return response;
  });
  const compiled = (WebAssembly.compileStreaming ? WebAssembly.compileStreaming(fetchCode())
    : Promise.reject(new Error('no streaming')))
    .catch(() => fetchCode().then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));

  const Module = {
    canvas: canvas,
    instantiateWasm: (imports, started) => {
      compiled.then((code) => WebAssembly.instantiate(code, imports).then((instance) => started(instance, code)))
        .catch((error) => showFailure('its code cannot be started (' + error + ')'));
      return {};
    },
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    locateFile: (name) => name,
    // The languages the game's Automatic follows: the page's own first (?lang=),
    // then the browser's; the game picks its word table from them.
    tarvanelLanguages: (asked !== null ? [asked] : []).concat(navigator.languages || []),
    // The ranking server the page was opened with (?server=URL), which the game
    // takes as the desktop takes TARVANEL_SERVER; the game checks the address.
    tarvanelServer: params.get('server') || '',
    preRun: [function () {
      const FS = Module.FS;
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
      if (apart) return;
      // Stopped before the code had loaded: the game never starts here.
      if (stopped) Module.addRunDependency('tarvanel-elsewhere');
      Module.addRunDependency('tarvanel-storage');
      playerFiles.then((files) => {
        filesRead = files;
        window.tarvanelStorageReady = true;
        Module.removeRunDependency('tarvanel-storage');
      });
    }],
    onRuntimeInitialized: function () {
      const FS = Module.FS;
      if (!apart) {
        for (const [name, bytes] of filesRead) FS.writeFile(gameFolder + '/' + name, bytes);
        storeWaiting();
      }
      FS.chdir(gameFolder);
      status.textContent = demo !== null ? words.demo : '';
    },
    // Asked by the game each frame of the game and the match: held upright,
    // they draw their portrait layouts.
    tarvanelUpright: isUpright,
    // Told by the game when its back buffer takes a new shape.
    tarvanelPictureShape: function (width, height) {
      window.tarvanelPicture = [width, height];
      layout();
    },
    // Told by the game when its save key starts or stops saving anything.
    tarvanelSaveAvailable: function (available) {
      saveAvailable = available;
      window.tarvanelSaveShown = available;
      layout();
    },
    // Called by the game after it has written one of the player's files in full.
    tarvanelFileWritten: function (path) {
      if (apart) return;
      const name = path.split('/').pop();
      if (!isPlayerName(name)) return;
      let bytes;
      try {
        bytes = Module.FS.readFile(path);
      } catch (error) {
        // The game goes on; only this copy is not kept.
        console.warn('Tarvanel: ' + path + ' cannot be kept in the browser: ' + error);
        showNotice(words.notKept + error);
        return;
      }
      toJournal(name, bytes);
      pending.set(name, bytes);
      storeWaiting();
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
      if (link !== null || daily !== null) window.tarvanelStateDump = read(dumpFile);
      if (record) {
        window.tarvanelRecordedDemo = read(recordFile);
        const link = byId('demo-link');
        link.href = URL.createObjectURL(new Blob([window.tarvanelRecordedDemo], { type: 'text/plain' }));
        link.download = 'tarvanel.demo';
        link.textContent = words.demoFile;
        link.hidden = false;
      }
      // Another tab may play once this one's files are stored.
      if (!apart) whenStored(releaseLock);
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
    again.searchParams.delete('write');
    again.hash = '';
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
