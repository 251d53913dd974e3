// The page around the game: the loading indicator, the save folder kept in
// the browser's storage, the data the first board does not show and the
// sounds fetched after the first board, sound that
// starts with the first touch, and the service worker that keeps the game
// for offline play.
'use strict';

(function () {
  // The build's file names (each with its content's hash) and sizes, filled
  // in by web/finish_page.py.
  const FILES = /*FILES*/{};
  const names = FILES.names || {};
  const sizes = FILES.sizes || {};
  const laterFiles = FILES.later || [];
  const soundFiles = FILES.sounds || [];
  const loading = document.getElementById('loading');
  const fill = document.getElementById('loading-fill');
  const statusLine = document.getElementById('loading-status');
  const canvas = document.getElementById('canvas');

  // The loading screen speaks the player's language (the first of the
  // browser's languages the game has), before the game and its translations
  // are there.
  const WORDS = {
    en: { loading: 'Loading…', starting: 'Starting…', stopped: 'The game stopped: ',
      ended: 'The game has ended. Reload the page to play again.' },
    ru: { loading: 'Загрузка…', starting: 'Запуск…', stopped: 'Игра остановилась: ',
      ended: 'Игра завершена. Перезагрузите страницу, чтобы играть снова.' },
    de: { loading: 'Wird geladen…', starting: 'Wird gestartet…', stopped: 'Das Spiel wurde angehalten: ',
      ended: 'Das Spiel ist beendet. Lade die Seite neu, um wieder zu spielen.' },
    es: { loading: 'Cargando…', starting: 'Iniciando…', stopped: 'El juego se detuvo: ',
      ended: 'El juego ha terminado. Recarga la página para volver a jugar.' },
    fr: { loading: 'Chargement…', starting: 'Démarrage…', stopped: 'Le jeu s’est arrêté : ',
      ended: 'Le jeu est terminé. Rechargez la page pour rejouer.' },
  };
  const language = (navigator.languages || [navigator.language || 'en'])
    .map(function (code) { return String(code).slice(0, 2).toLowerCase(); })
    .find(function (code) { return WORDS[code]; }) || 'en';
  const words = WORDS[language];
  document.documentElement.lang = language;
  statusLine.textContent = words.loading;

  // The screen's safe area (a notch, rounded corners, a home bar) as the
  // page's style reads it, in CSS pixels: top, right, bottom, left. The game
  // looks at Module.safeAreaVersion and lays itself out inside it.
  const probe = document.createElement('div');
  probe.id = 'safe-area';
  document.body.appendChild(probe);
  function readSafeArea() {
    const style = getComputedStyle(probe);
    const insets = ['paddingTop', 'paddingRight', 'paddingBottom', 'paddingLeft'].map(function (side) {
      return parseFloat(style[side]) || 0;
    });
    const known = Module.safeAreaInsets || [];
    if (insets.some(function (v, i) { return v !== known[i]; })) {
      Module.safeAreaInsets = insets;
      Module.safeAreaVersion = (Module.safeAreaVersion || 0) + 1;
    }
  }

  // Real progress: the bytes of the program and of the data that have
  // arrived, against their known sizes.
  const arrived = { 'game.wasm': 0, 'game.data': 0 };
  function showProgress() {
    const downloads = Module.dataFileDownloads || {};
    Object.keys(downloads).forEach(function (url) {
      arrived['game.data'] = downloads[url].loaded;
    });
    let got = 0;
    let total = 0;
    Object.keys(arrived).forEach(function (file) {
      const size = sizes[file] || 0;
      total += size;
      got += Math.min(arrived[file], size);
    });
    if (total > 0) showStatus(words.loading, got / total);
  }

  // The program is compiled while it arrives, counted on the way.
  function instantiateWasm(imports, done) {
    const url = names['game.wasm'] || 'game.wasm';
    fetch(url, { credentials: 'same-origin' })
      .then(function (response) {
        if (!response.ok) throw new Error(url + ': ' + response.status);
        const reader = response.body.getReader();
        const counted = new ReadableStream({
          pull: function (controller) {
            return reader.read().then(function (part) {
              if (part.done) {
                controller.close();
                return;
              }
              arrived['game.wasm'] += part.value.byteLength;
              showProgress();
              controller.enqueue(part.value);
            });
          },
        });
        return WebAssembly.instantiateStreaming(
          new Response(counted, { headers: { 'Content-Type': 'application/wasm' } }), imports);
      })
      .then(function (result) {
        done(result.instance, result.module);
      })
      .catch(function (err) {
        fail('the game could not be loaded (' + err + ')');
      });
    return {};
  }

  function showStatus(text, fraction) {
    statusLine.textContent = text;
    if (fraction !== undefined) fill.style.width = Math.round(Math.min(1, Math.max(0, fraction)) * 100) + '%';
  }

  function fail(why) {
    loading.classList.remove('done');
    loading.classList.add('failed');
    showStatus(words.stopped + why);
  }

  // The save folder: settings.json (progress and settings) and the analytics
  // file live in IndexedDB between visits. Storing is asynchronous; a second
  // request while one runs is done once the first has finished, so the last
  // state always lands.
  let storing = false;
  let storeAgain = false;
  const STORE_PATIENCE_MS = 4000;
  // Another tab of the game stored its progress: this tab's copy of the save
  // folder is brought in from the storage, so that its next save merges
  // with what the other stored (the game merges key by key) instead of
  // writing over it.
  const tabs = typeof BroadcastChannel === 'function' ? new BroadcastChannel('slidecoop-save') : null;
  let bringIn = false;
  function bringInOthersProgress() {
    if (storing) {
      bringIn = true;
      return;
    }
    storing = true;
    Module.FS.syncfs(true, function (err) {
      storing = false;
      if (err) console.error('Stored progress could not be read: ' + err);
      afterStoring();
    });
  }
  if (tabs) tabs.onmessage = bringInOthersProgress;
  function afterStoring() {
    if (storeAgain) {
      storeAgain = false;
      storeSaveFolder();
    } else if (bringIn) {
      bringIn = false;
      bringInOthersProgress();
    }
  }
  // Whether the storage took the progress: the board says so while it does not.
  function stored(err) {
    if (err) console.error('Progress could not be stored: ' + err);
    if (Module._slidecoop_storage_refused) Module._slidecoop_storage_refused(err ? 1 : 0);
  }
  function storeSaveFolder(leaving) {
    if (leaving && storeAtOnce()) return;
    if (storing) {
      storeAgain = true;
      return;
    }
    storing = true;
    // Storage that has run out of room may never answer: that is a refusal too.
    const silence = setTimeout(function () { stored('the storage does not answer'); }, STORE_PATIENCE_MS);
    Module.FS.syncfs(false, function (err) {
      clearTimeout(silence);
      storing = false;
      stored(err);
      if (!err) {
        Module.storedCount = (Module.storedCount || 0) + 1;
        console.log('Progress stored');
        if (tabs) tabs.postMessage('stored');
      }
      afterStoring();
    });
  }

  // A page being left has no time for the usual comparison with what is
  // stored (a read, then a write): every file of the save folder goes out in
  // one write, issued before the handler returns and committed at once.
  function storeAtOnce() {
    const idbfs = Module.IDBFS || (typeof IDBFS !== 'undefined' ? IDBFS : null);
    const db = idbfs && idbfs.dbs && idbfs.dbs['/save'];
    if (!db) return false;
    try {
      const mount = Module.FS.lookupPath('/save').node.mount;
      let issued = false;
      idbfs.getLocalSet(mount, function (err, local) {
        if (err) throw err;
        const transaction = db.transaction([idbfs.DB_STORE_NAME], 'readwrite');
        transaction.onerror = function () { stored(transaction.error || 'the write was refused'); };
        transaction.oncomplete = function () {
          stored(null);
          if (tabs) tabs.postMessage('stored');
        };
        const store = transaction.objectStore(idbfs.DB_STORE_NAME);
        Object.keys(local.entries).forEach(function (file) {
          idbfs.loadLocalEntry(file, function (e, entry) {
            if (!e) store.put(entry, file);
          });
        });
        if (transaction.commit) transaction.commit();
        issued = true;
      });
      return issued;
    } catch (err) {
      console.error('Progress could not be stored: ' + err);
      return false;
    }
  }

  function mountSaveFolder() {
    const FS = Module.FS;
    FS.mkdir('/save');
    FS.mount(Module.IDBFS || IDBFS, {}, '/save');
    Module.addRunDependency('save-folder');
    FS.syncfs(true, function (err) {
      // Without storage (private windows of some browsers) the game still
      // plays; it just starts afresh next time.
      if (err) console.error('Stored progress could not be read: ' + err);
      Module.removeRunDependency('save-folder');
    });
    // Storage the browser may clear when it runs short is asked to be kept.
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(function (kept) {
        console.log(kept ? 'Progress is kept for good' : 'The browser may clear the progress when it runs short of room');
      }, function (err) { console.log('Persistent storage could not be asked for: ' + err); });
    }
  }

  // Browsers let sound start only from a tap or a key. SDL opens its audio
  // at start-up, so the context is resumed on the gestures that count (a
  // touch counts when it ends), until it runs.
  function audioContext() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }
  function resumeAudio() {
    const ctx = audioContext();
    if (ctx && ctx.state === 'suspended' && !document.hidden) ctx.resume().catch(function (e) { console.warn('sound: the audio cannot resume: ' + e); });
  }
  // The browser's first audio context of a visit takes some 40 ms to make
  // (its sound service starts): made while the game is still on its way, in
  // a task of its own, rather than in a frame of play. SDL takes this one.
  setTimeout(function () {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || (Module.SDL2 && Module.SDL2.audioContext)) return;
    try {
      Module.SDL2 = Module.SDL2 || {};
      Module.SDL2.audioContext = new Context();
    } catch (err) {
      console.warn('sound: no audio context: ' + err);
    }
  }, 0);
  // Making the canvas's WebGL context is slow the first time in a visit
  // (the browser starts its GPU side): it is made while the game is still on
  // its way, with the attributes the game's renderer asks for, and the game's
  // own request then gets this one. No WebGL here: the game finds that out
  // for itself and draws without it.
  setTimeout(function () {
    try {
      canvas.getContext('webgl', { alpha: false, depth: true, stencil: false, antialias: false });
    } catch (err) {
      console.warn('drawing: no WebGL context made early: ' + err);
    }
  }, 0);
  ['pointerup', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeAudio, { capture: true, passive: true });
  });
  // A hidden page falls silent, as a phone app does in the background.
  document.addEventListener('visibilitychange', function () {
    const ctx = audioContext();
    if (!ctx) return;
    if (document.hidden) ctx.suspend().catch(function (e) { console.warn('sound: the audio cannot pause: ' + e); });
    else if (navigator.userActivation === undefined || navigator.userActivation.hasBeenActive) resumeAudio();
  });

  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  window.Module = {
    canvas: canvas,
    locateFile: function (path) { return names[path] || path; },
    instantiateWasm: instantiateWasm,
    // The sounds are decoded by the game's own mixer, and there are no
    // pictures the browser should decode: nothing to prepare while loading.
    noAudioDecoding: true,
    noImageDecoding: true,
    print: function (text) { console.log(text); },
    // The game writes its log to the standard error stream, as on the
    // desktop: the log is a log, its errors are errors.
    printErr: function (text) {
      if (/^(error|slidecoop|aborted|ERROR)\b/i.test(text)) console.error(text);
      else console.log(text);
    },
    preRun: [mountSaveFolder, laterBeforeStart],
    storeSaveFolder: storeSaveFolder,
    // The toolchain's own words ("Downloading data...", "Running...") are
    // not shown: only the progress they report.
    setStatus: function (text) {
      if (/\(\d+(?:\.\d+)?\/\d+\)/.test(text || '')) showProgress();
    },
    monitorRunDependencies: function (left) {
      if (left === 0) showStatus(words.starting, 1);
    },
    // The other characters' pictures and languages and the sounds are not
    // in the game's data: they come after the first board.
    filesComing: laterFiles.length > 0,
    soundsComing: soundFiles.length > 0,
    gameStarted: function (awaitedSprites) {
      // Milliseconds from the start of the visit to the first frame.
      Module.startedAt = performance.now();
      // Pictures of the first board left for the later files: it shows without them until they come.
      Module.awaitedSprites = awaitedSprites;
      if (awaitedSprites) console.log('The first board waits for ' + awaitedSprites + ' of its pictures');
      loading.classList.add('done');
      canvas.classList.remove('covered');
      canvas.focus();
      nameApp();
      fetchLater().then(fetchSounds).then(keepForOffline);
    },
    gameFailed: fail,
    gameEnded: function () {
      loading.classList.remove('done');
      loading.classList.add('failed');
      showStatus(words.ended);
    },
    onAbort: function (what) { fail(String(what)); },
    // Asked for by the game once, as it starts.
    prefersReducedMotion: window.matchMedia('(prefers-reduced-motion: reduce)').matches,
  };
  readSafeArea();
  // A phone that turns moves its notch; the canvas's resize wakes the game.
  window.addEventListener('resize', readSafeArea);

  // The game's own failures (a trap in the game, a script that did not
  // load) stop it: say so rather than leave a frozen picture. Errors of
  // other scripts on the page (extensions) are not the game's.
  window.addEventListener('error', function (e) {
    const gameScript = /\/game(\.[0-9a-f]+)?\.js$/;
    const fromGame = (e.error instanceof WebAssembly.RuntimeError) || gameScript.test(e.filename || '') ||
      (e.target && e.target.src && gameScript.test(e.target.src));
    if (fromGame) fail(e.message || 'the game could not be loaded');
  }, true);

  // The app's manifest, the tab's icon and a phone's home-screen icon.
  function nameApp() {
    [['manifest', 'manifest.webmanifest'], ['icon', names['icon-48.png']],
      ['apple-touch-icon', names['icon-192.png']]].forEach(function (named) {
      const link = document.createElement('link');
      link.rel = named[0];
      link.href = named[1];
      document.head.appendChild(link);
    });
  }

  // A packed file holds its files one after the other; each goes to its
  // place in the data folder.
  function fetchPacked(name, entries) {
    const url = names[name];
    return fetch(url, { credentials: 'same-origin' })
      .then(function (response) {
        if (!response.ok) throw new Error(url + ': ' + response.status);
        return response.arrayBuffer();
      })
      .then(function (packed) {
        const FS = Module.FS;
        let at = 0;
        entries.forEach(function (entry) {
          const path = entry[0];
          const size = entry[1];
          FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
          FS.writeFile(path, new Uint8Array(packed, at, size), { canOwn: true });
          at += size;
        });
      });
  }

  // A packed file fetched while the game runs; the game is told once it is
  // there or given up on (`without` says what it then does without).
  function fetchAndTell(name, entries, without, arrived) {
    if (!entries.length) return Promise.resolve();
    return fetchPacked(name, entries)
      .catch(function (err) {
        console.log(without + err);
      })
      .then(function () {
        Module[arrived]();
      });
  }

  // The rest of the pictures and the languages: the game looks again for
  // what it did not find. Without them it plays on with what it has.
  let laterFetched = false;
  function fetchLater() {
    if (laterFetched) return Promise.resolve();
    laterFetched = true;
    return fetchAndTell('later.data', laterFiles, 'Some pictures and languages are not at hand: ',
      '_slidecoop_files_arrived');
  }

  // Fetched before the game starts where the first board may show more than
  // a first visit's: a visit from the offline copy has everything at hand
  // (what a returning player chose, a character or a language, is there for
  // the first board), and a link to a board (#daily, #code=) may show any
  // piece.
  function laterBeforeStart() {
    const offlineCopy = 'serviceWorker' in navigator && navigator.serviceWorker.controller;
    if (!laterFiles.length || !(offlineCopy || /^#(daily|code=)/.test(location.hash))) return;
    laterFetched = true;
    Module.addRunDependency('later-files');
    fetchPacked('later.data', laterFiles)
      .then(function () { Module.filesComing = false; })
      .catch(function (err) {
        laterFetched = false;
        console.log('Some pictures and languages come after the board: ' + err);
      })
      .then(function () { Module.removeRunDependency('later-files'); });
  }

  // The sounds: the game starts the music that waited. Without them it
  // plays on silently.
  function fetchSounds() {
    return fetchAndTell('sounds.data', soundFiles, 'The game plays without sound: ', '_slidecoop_sounds_arrived');
  }

  // After one visit the game starts without the network (sw.js). The worker
  // is installed once the page has everything, so that it finds every file
  // in the browser's cache rather than fetching it again.
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    const register = function () {
      navigator.serviceWorker.register('sw.js').catch(function (err) {
        console.error('The game cannot be kept for offline play: ' + err);
      });
    };
    if (document.readyState === 'complete') register();
    else window.addEventListener('load', register);
  }
})();
