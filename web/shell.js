// The page around the game: checks what the browser has, keeps the game to one tab, downloads
// the program and its assets with a progress bar, loads the data folder from IndexedDB before
// the game starts, and wakes the sound at the first tap.
(function () {
  'use strict';

  const PROGRAM = 'scratchgame';
  const DATA_FOLDER = '/data';
  const LOCK_NAME = 'scratchgame-data-folder';

  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  const bar = document.querySelector('#bar div');
  const message = document.getElementById('message');

  // Every line the game writes, for the player's console and for tests that read the page.
  const log = [];
  window.scratchLog = log;
  function keep(line, warn) {
    log.push(line);
    (warn ? console.warn : console.log)(line);
  }

  function tell(text, failed) {
    message.textContent = text;
    status.classList.remove('hidden');
    if (failed) {
      document.getElementById('bar').classList.add('hidden');
      canvas.classList.add('hidden');
      window.scratchFailure = text;
    }
  }

  function hasWebGl() {
    try {
      const probe = document.createElement('canvas');
      return !!(probe.getContext('webgl2') || probe.getContext('webgl'));
    } catch (e) {
      return false;
    }
  }

  // Fetches every file with one progress bar over their bytes.
  async function download(names) {
    const loaded = new Map();
    const total = new Map();
    const show = () => {
      let got = 0;
      let all = 0;
      for (const name of names) {
        got += loaded.get(name) || 0;
        all += total.get(name) || 0;
      }
      const mib = (n) => (n / 1048576).toFixed(1);
      if (all > 0) {
        bar.style.width = Math.min(100, (100 * got) / all).toFixed(1) + '%';
        message.textContent = 'Loading… ' + mib(got) + ' of ' + mib(all) + ' MiB';
      } else {
        message.textContent = 'Loading… ' + mib(got) + ' MiB';
      }
    };
    const fetchOne = async (name) => {
      const response = await fetch(name);
      if (!response.ok) {
        throw new Error(name + ': ' + response.status + ' ' + response.statusText);
      }
      total.set(name, Number(response.headers.get('Content-Length')) || 0);
      if (!response.body || !response.body.getReader) {
        const whole = await response.arrayBuffer();
        loaded.set(name, whole.byteLength);
        show();
        return whole;
      }
      const reader = response.body.getReader();
      const parts = [];
      let size = 0;
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        parts.push(value);
        size += value.length;
        loaded.set(name, size);
        show();
      }
      const whole = new Uint8Array(size);
      let at = 0;
      for (const part of parts) {
        whole.set(part, at);
        at += part.length;
      }
      return whole.buffer;
    };
    const results = await Promise.all(names.map(fetchOne));
    return new Map(names.map((name, i) => [name, results[i]]));
  }

  // "?seed=4&verbose" becomes ["--seed", "4", "--verbose"].
  function argumentsFromQuery() {
    const args = [];
    for (const [key, value] of new URLSearchParams(location.search)) {
      if (!/^[a-z-]+$/.test(key)) continue;
      args.push('--' + key);
      if (value !== '') args.push(value);
    }
    return args;
  }

  // Browsers start sound only after a gesture: the first tap, click or key wakes it.
  function wakeSoundOnGesture() {
    const wake = () => {
      const sdl = window.Module && window.Module['SDL2'];
      const context = sdl && sdl.audioContext;
      if (context && context.state === 'suspended') {
        context.resume();
      }
    };
    for (const type of ['pointerdown', 'touchend', 'keydown']) {
      window.addEventListener(type, wake, { capture: true, passive: true });
    }
    return wake;
  }

  // A hidden tab stops the frames and the sound; the data folder's copies go on by themselves.
  function followVisibility(wake) {
    document.addEventListener('visibilitychange', () => {
      const m = window.Module;
      if (!m || !m['pauseMainLoop']) return;
      const context = m['SDL2'] && m['SDL2'].audioContext;
      if (document.hidden) {
        m['pauseMainLoop']();
        if (context) context.suspend();
      } else {
        m['resumeMainLoop']();
        wake();
      }
    });
  }

  // A phone's keyboard comes up only for a text field of the page: while the game asks for
  // text after a tap, the page's hidden field takes the keys and hands them on. A mouse and
  // keyboard player types into the canvas as on the desktop.
  function followTyping() {
    const field = document.getElementById('typing');
    let touched = false;
    window.addEventListener('pointerdown', (e) => { touched = e.pointerType === 'touch'; },
                            { capture: true, passive: true });
    const call = (name, ...args) => {
      const m = window.Module;
      if (m && m['_' + name]) m['_' + name](...args);
    };
    const sendText = (text) => {
      const m = window.Module;
      if (!text || !m || !m._malloc) return;
      const bytes = new TextEncoder().encode(text + '\0');
      const at = m._malloc(bytes.length);
      m.HEAPU8.set(bytes, at);
      call('scratch_page_text', at);
      m._free(at);
    };
    // The keys stay with the field: the game gets them from here, once.
    for (const type of ['keydown', 'keypress', 'keyup']) {
      field.addEventListener(type, (e) => {
        e.stopPropagation();
        if (type !== 'keydown') return;
        if (e.key === 'Enter') {
          e.preventDefault();
          call('scratch_page_key', 1);
        } else if (e.key === 'Backspace' && !field.value) {
          call('scratch_page_key', 0);
        }
      });
    }
    field.addEventListener('input', (e) => {
      if (e.isComposing) return; // the word is still being made
      if (e.inputType && e.inputType.startsWith('delete')) {
        call('scratch_page_key', 0);
      } else {
        sendText(field.value);
      }
      field.value = '';
    });
    field.addEventListener('compositionend', () => {
      sendText(field.value);
      field.value = '';
    });
    return (typing) => {
      if (typing && touched) {
        field.value = '';
        field.focus({ preventScroll: true });
      } else if (!typing && document.activeElement === field) {
        field.blur();
      }
    };
  }

  // A new build that the service worker fetched during an earlier visit waits for this moment,
  // before the old one has begun: it takes over and the page loads again from it.
  async function takeNewBuild() {
    const workers = navigator.serviceWorker;
    if (!workers || !workers.controller) return false;
    const registration = await workers.getRegistration();
    if (!registration || !registration.waiting) return false;
    const changed = new Promise((resolve) => {
      workers.addEventListener('controllerchange', resolve, { once: true });
      setTimeout(resolve, 5000);
    });
    registration.waiting.postMessage('take-over');
    await changed;
    location.reload();
    return true;
  }

  // A first visit's downloads, left where the service worker looks before it downloads the
  // build itself (it checks their digests): the first visit fetches the program once.
  async function leaveForWorker(files) {
    if (!navigator.serviceWorker || navigator.serviceWorker.controller || !window.caches) return;
    try {
      // (a reload that bypassed a worker already in place: it has its files)
      if (await navigator.serviceWorker.getRegistration()) return;
      const cache = await caches.open('scratchgame-downloads');
      for (const [name, bytes] of files) {
        await cache.put(name, new Response(bytes, {
          headers: { 'Content-Type': name.endsWith('.wasm') ? 'application/wasm'
                                                            : 'application/octet-stream',
                     'Content-Length': String(bytes.byteLength) },
        }));
      }
    } catch (e) {
      // The worker downloads them itself.
    }
  }

  // Once the game runs: the service worker keeps this build for the next visit, with or
  // without the network, and looks for a newer one.
  function keepForOffline() {
    if (!navigator.serviceWorker) return;
    navigator.serviceWorker.register('sw.js').catch((e) => {
      keep('The page cannot be kept for offline play: ' + (e && e.message ? e.message : e), true);
    });
  }

  async function start() {
    if (await takeNewBuild().catch(() => false)) return;
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      tell('Scratch & Win needs WebAssembly, which this browser does not have. ' +
           'Try a current Chrome, Firefox, Safari or Edge.', true);
      return;
    }
    if (!hasWebGl()) {
      tell('Scratch & Win needs WebGL, which this browser has turned off or does not have. ' +
           'Turn on hardware acceleration, or try another browser.', true);
      return;
    }
    const files = await download([PROGRAM + '.wasm', PROGRAM + '.data']);
    await leaveForWorker(files);
    message.textContent = 'Starting…';
    const wake = wakeSoundOnGesture();
    followVisibility(wake);
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    canvas.addEventListener('webglcontextlost', (e) => {
      tell('The graphics were lost. Reload the page to go on; your points are kept.', true);
      e.preventDefault();
    });

    const typing = followTyping();
    window.scratchFrames = 0;
    window.Module = {
      canvas: canvas,
      scratchTyping: typing,
      arguments: argumentsFromQuery(),
      wasmBinary: files.get(PROGRAM + '.wasm'),
      getPreloadedPackage: (name) => files.get(PROGRAM + '.data'),
      print: (line) => keep(line, false),
      printErr: (line) => keep(line, true),
      preRun: [function () {
        const m = window.Module;
        // The data folder lives in IndexedDB; the game starts once it has been read.
        FS.mkdir(DATA_FOLDER);
        if (typeof indexedDB === 'undefined' || !indexedDB) {
          m['scratchStorageProblem'] = 'this browser keeps no IndexedDB here';
          return;
        }
        FS.mount(IDBFS, {}, DATA_FOLDER);
        addRunDependency('data-folder');
        FS.syncfs(true, (error) => {
          if (error) {
            m['scratchStorageProblem'] = String((error && (error.message || error.name)) || error);
          }
          removeRunDependency('data-folder');
        });
      }],
      onRuntimeInitialized: () => {
        status.classList.add('hidden');
        canvas.classList.remove('hidden');
        window.scratchStarted = performance.now();
        keepForOffline();
      },
      // The frames run so far and when the first one was drawn, for the tests and the
      // benchmark (bench/web) to read.
      postMainLoop: () => {
        if (window.scratchFrames++ === 0) window.scratchFirstFrame = performance.now();
      },
      scratchEnded: (code) => {
        window.scratchEndedWith = code;
        tell(code === 0 ? 'The game has ended. Reload the page to play again.'
                        : 'The game stopped on an error. Reload the page to try again; your ' +
                          'points are kept.', true);
      },
      onAbort: (what) => tell('The game stopped on an error (' + what + '). Reload the page ' +
                              'to try again; your points are kept.', true),
    };
    const script = document.createElement('script');
    script.src = PROGRAM + '.js';
    script.onerror = () => tell('The game could not be loaded. Check the connection and reload.', true);
    document.body.appendChild(script);
  }

  // One tab at a time plays on the data folder: a second copy would play on its own snapshot,
  // and its copies would overwrite the first one's.
  function run() {
    start().catch((e) => tell('The game could not be loaded (' + e.message + '). ' +
                              'Check the connection and reload.', true));
    // Held for as long as the page lives.
    return new Promise(() => {});
  }
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request(LOCK_NAME, { ifAvailable: true }, (lock) => {
      if (!lock) {
        tell('Scratch & Win is already open in another tab or window. Play there, or close ' +
             'it and reload this page.', true);
        window.scratchOtherTab = true;
        return undefined;
      }
      return run();
    });
  } else {
    run();
  }
})();
