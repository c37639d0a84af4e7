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

  // The game's WebGL context, made while the program downloads and compiles rather than
  // after: made as the game's renderer asks for it (WebGL 1, opaque, a depth buffer, no
  // multisampling). The program enables no extensions (it is linked not to), so none are.
  // Null without WebGL.
  function prepareGraphics() {
    try {
      return canvas.getContext('webgl', { alpha: false, depth: true, stencil: false,
                                          antialias: false });
    } catch (e) {
      return null;
    }
  }

  // One progress bar over the bytes of every file, drawn at most once a frame.
  function progressBar() {
    const loaded = new Map();
    const total = new Map();
    let queued = false;
    const show = () => {
      queued = false;
      let got = 0;
      let all = 0;
      for (const [name, n] of loaded) {
        got += n;
        all += Math.max(n, total.get(name) || 0);
      }
      const mib = (n) => (n / 1048576).toFixed(1);
      if (all > 0) {
        bar.style.width = Math.min(100, (100 * got) / all).toFixed(1) + '%';
        message.textContent = 'Loading… ' + mib(got) + ' of ' + mib(all) + ' MiB';
      }
    };
    return {
      expect(name, size) {
        total.set(name, size);
        if (!loaded.has(name)) loaded.set(name, 0);
      },
      add(name, n) {
        loaded.set(name, (loaded.get(name) || 0) + n);
        if (!queued) {
          queued = true;
          requestAnimationFrame(show);
        }
      },
    };
  }

  async function fetchOk(name) {
    const response = await fetch(name);
    if (!response.ok) {
      throw new Error(name + ': ' + response.status + ' ' + response.statusText);
    }
    return response;
  }

  // Reads a body to its end, each piece handed to `take` as it comes.
  async function readAll(response, take) {
    const reader = response.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) return;
      take(value);
    }
  }

  // A body's bytes, whole, shown on the bar as they come.
  async function readBytes(name, response, bar) {
    bar.expect(name, Number(response.headers.get('Content-Length')) || 0);
    const parts = [];
    let size = 0;
    await readAll(response, (part) => {
      parts.push(part);
      size += part.length;
      bar.add(name, part.length);
    });
    const whole = new Uint8Array(size);
    let at = 0;
    for (const part of parts) {
      whole.set(part, at);
      at += part.length;
    }
    return whole.buffer;
  }

  // The program compiles while it downloads (when the server names it application/wasm), from
  // the page's start on; its bytes are read beside, for the bar and for the service worker.
  function fetchProgram(name, bar) {
    const response = fetchOk(name);
    const bytes = response.then((r) => readBytes(name, r.clone(), bar));
    const compiled = response.then((r) => {
      const type = (r.headers.get('Content-Type') || '').split(';')[0].trim();
      if (WebAssembly.compileStreaming && type === 'application/wasm') {
        return WebAssembly.compileStreaming(r);
      }
      return bytes.then((b) => WebAssembly.compile(b));
    });
    compiled.catch(() => {}); // told when the program asks for it
    return { bytes, compiled };
  }

  // The assets' package, downloaded straight into the buffer the program's loader takes it in
  // (its size is the loader's to say): it comes in while the program downloads and compiles.
  function fetchPackage(name, bar) {
    let buffer = null;
    let view = null;
    let size = 0; // what has come so far
    const early = []; // what came before the loader said how large the package is
    const put = (part) => {
      if (size + part.length > view.length) {
        throw new Error(name + ' is larger than this build\'s');
      }
      view.set(part, size);
      size += part.length;
    };
    const done = fetchOk(name).then(async (response) => {
      bar.expect(name, Number(response.headers.get('Content-Length')) || 0);
      await readAll(response, (part) => {
        bar.add(name, part.length);
        if (view) {
          put(part);
        } else {
          early.push(part);
        }
      });
    });
    done.catch(() => {}); // told when the game waits for it
    return {
      // Called by the loader as the program's script starts.
      buffer(expected) {
        if (!buffer) {
          buffer = new ArrayBuffer(expected);
          view = new Uint8Array(buffer);
          for (const part of early.splice(0)) put(part);
        }
        return buffer;
      },
      // Resolves once the whole package is in the buffer (asked for once the loader has had it).
      done: () => done.then(() => {
        if (!view || size !== view.length) {
          throw new Error(name + ' is not of this build (' + (size || 'no') + ' bytes)');
        }
        return buffer;
      }),
    };
  }

  // The density of pictures this screen draws, as the game picks them (Resources::HIDPI_FROM:
  // the 2x twins from 1.5 device pixels a unit of its 540-wide view on) for the canvas as the
  // page lays it out (index.html). A guess that misses costs sharpness, not pictures: the game
  // draws whichever file is there.
  function pictureDensity() {
    const width = Math.min(window.innerWidth, (window.innerHeight * 540) / 960);
    return (width * (window.devicePixelRatio || 1)) / 540 >= 1.5 ? '2x' : '1x';
  }

  // The pictures of one density (web/BrowserBuild.cmake): a package and its index, downloaded
  // beside the program and the other assets.
  function fetchPictures(name, bar) {
    const index = fetchOk(name + '.json').then((r) => r.json());
    const bytes = fetchOk(name + '.data').then((r) => readBytes(name + '.data', r, bar));
    let came = null;
    const done = Promise.all([index, bytes]).then(([{ files }, buffer]) => {
      const fits = (f) => typeof f.filename === 'string' && f.filename.startsWith('/assets/') &&
        Number.isInteger(f.start) && Number.isInteger(f.end) && f.start >= 0 &&
        f.start <= f.end && f.end <= buffer.byteLength;
      if (!Array.isArray(files) || !files.every(fits)) {
        throw new Error(name + '.json does not describe ' + name + '.data');
      }
      came = { files, buffer };
    });
    done.catch(() => {}); // told when the game waits for them
    return {
      bytes,
      done: () => done,
      // Puts each picture where the game looks for it: once they have come, and once the
      // program's memory is there (the file system checks a file's bytes against it).
      install: () => {
        const { files, buffer } = came;
        for (const file of files) {
          const slash = file.filename.lastIndexOf('/');
          const folder = file.filename.slice(0, slash);
          FS.mkdirTree(folder);
          FS.createDataFile(folder, file.filename.slice(slash + 1),
                            new Uint8Array(buffer, file.start, file.end - file.start),
                            true, true, true);
        }
      },
    };
  }

  // The data folder as IndexedDB keeps it for emscripten's IDBFS: a database named after the
  // folder (version 21), whose store "FILE_DATA" holds each file and folder by its path as
  // { timestamp, mode, contents }. The database is opened as the page starts (opening reads
  // nothing, and takes the browser some 10 to 30 ms) and read once this tab has its turn, while
  // the program and the assets download: in one read-only transaction, where IDBFS itself reads
  // in two, the second read-write, which waits for its commit. It goes into the program's file
  // system as IDBFS would put it (putDataFolder). Each rejects when the database cannot be
  // opened or read: the program then reads the folder itself, and says what is wrong.
  const IDBFS_VERSION = 21;
  const IDBFS_STORE = 'FILE_DATA';
  function openDataFolder() {
    return new Promise((resolve, reject) => {
      if (typeof indexedDB === 'undefined' || !indexedDB) {
        reject(new Error('no IndexedDB'));
        return;
      }
      const opening = indexedDB.open(DATA_FOLDER, IDBFS_VERSION);
      opening.onupgradeneeded = () => {
        // A first visit: the store made as IDBFS makes it.
        const db = opening.result;
        const store = db.objectStoreNames.contains(IDBFS_STORE)
          ? opening.transaction.objectStore(IDBFS_STORE) : db.createObjectStore(IDBFS_STORE);
        if (!store.indexNames.contains('timestamp')) {
          store.createIndex('timestamp', 'timestamp', { unique: false });
        }
      };
      opening.onerror = (e) => {
        e.preventDefault();
        reject(opening.error);
      };
      opening.onblocked = () => reject(new Error('the data folder is being upgraded'));
      opening.onsuccess = () => resolve(opening.result);
    });
  }

  function readDataFolder(opened) {
    return opened.then((db) => new Promise((resolve, reject) => {
      const store = db.transaction([IDBFS_STORE], 'readonly').objectStore(IDBFS_STORE);
      const keys = store.getAllKeys();
      const values = store.getAll();
      values.onsuccess = () => resolve({ db, paths: keys.result, entries: values.result });
      keys.onerror = values.onerror = (e) => {
        e.preventDefault();
        reject(e.target.error);
      };
    }));
  }

  // What readDataFolder read, into the mounted folder: each entry as IDBFS's populating sync
  // writes it (parents first), so that its later syncs find the files as they left them.
  function putDataFolder({ db, paths, entries }) {
    const order = paths.map((path, i) => [String(path), entries[i]]);
    order.sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0));
    for (const [path, entry] of order) {
      if (FS.isDir(entry.mode)) {
        FS.mkdirTree(path, entry.mode);
      } else if (FS.isFile(entry.mode)) {
        FS.writeFile(path, entry.contents, { canOwn: true });
      } else {
        throw new Error(path + ' is neither a file nor a folder');
      }
      FS.chmod(path, entry.mode);
      FS.utime(path, entry.timestamp, entry.timestamp);
    }
    // IDBFS's later syncs use this connection rather than opening their own.
    if (IDBFS.DB_VERSION === IDBFS_VERSION && IDBFS.dbs && !IDBFS.dbs[DATA_FOLDER]) {
      IDBFS.dbs[DATA_FOLDER] = db;
    }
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
      for (const [name, got] of files) {
        const bytes = await got;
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
    const dataFolder = readDataFolder(openedDataFolder);
    dataFolder.catch(() => {}); // the program reads it itself
    if (await takeNewBuild().catch(() => false)) return;
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      tell('Scratch & Win needs WebAssembly, which this browser does not have. ' +
           'Try a current Chrome, Firefox, Safari or Edge.', true);
      return;
    }
    // Everything at once: the program's download and compilation, the assets' download and
    // the data folder's read from IndexedDB.
    const bar = progressBar();
    const program = fetchProgram(PROGRAM + '.wasm', bar);
    const assets = fetchPackage(PROGRAM + '.data', bar);
    const picturesName = PROGRAM + '-' + pictureDensity();
    const pictures = fetchPictures(picturesName, bar);
    const failed = (e) => {
      if (e instanceof WebAssembly.CompileError) {
        // (the program throws WebAssembly's own exceptions, which older browsers lack)
        tell('Scratch & Win needs a newer browser than this one. Try a current Chrome, ' +
             'Firefox, Safari or Edge.', true);
        return;
      }
      tell('The game could not be loaded (' + (e && e.message ? e.message : e) +
           '). Check the connection and reload.', true);
    };
    program.bytes.catch(() => {}); // told by the compilation
    const gl = prepareGraphics();
    if (!gl) {
      tell('Scratch & Win needs WebGL, which this browser has turned off or does not have. ' +
           'Turn on hardware acceleration, or try another browser.', true);
      return;
    }
    const wake = wakeSoundOnGesture();
    followVisibility(wake);
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    canvas.addEventListener('webglcontextlost', (e) => {
      tell('The graphics were lost. Reload the page to go on; your points are kept.', true);
      e.preventDefault();
    });

    const typing = followTyping();
    // The data folder as the page read it (null when it could not), put in once the program's
    // memory is there, as the file system wants: the program then reads the folder itself
    // when the page could not, or when what it read could not be put in (a folder put in part
    // is completed, as the sync writes what differs from IndexedDB).
    let readFolder = null;
    let folderMounted = false;
    const putFolder = () => {
      if (!folderMounted) return;
      if (readFolder) {
        try {
          putDataFolder(readFolder);
          return;
        } catch (e) {
          // read by the program below
        }
      }
      addRunDependency('data-folder');
      FS.syncfs(true, (error) => {
        if (error) {
          window.Module['scratchStorageProblem'] =
            String((error && (error.message || error.name)) || error);
        }
        removeRunDependency('data-folder');
      });
    };
    window.scratchFrames = 0;
    window.Module = {
      canvas: canvas,
      scratchTyping: typing,
      arguments: argumentsFromQuery(),
      preinitializedWebGLContext: gl,
      instantiateWasm: (imports, receive) => {
        program.compiled.then(async (module) => {
          const instance = await WebAssembly.instantiate(module, imports);
          performance.mark('scratch:compiled');
          receive(instance, module);
        }).catch(failed);
        return {};
      },
      getPreloadedPackage: (name, size) => assets.buffer(size),
      print: (line) => keep(line, false),
      printErr: (line) => keep(line, true),
      preInit: [function () {
        addRunDependency('scratch-assets');
        assets.done().then(() => {
          performance.mark('scratch:assets');
          removeRunDependency('scratch-assets');
        }, failed);
        addRunDependency('scratch-pictures');
        pictures.done().then(() => {
          performance.mark('scratch:pictures');
          removeRunDependency('scratch-pictures');
        }, failed);
        // The data folder lives in IndexedDB; the game starts once it has been read.
        FS.mkdir(DATA_FOLDER);
        if (typeof indexedDB === 'undefined' || !indexedDB) {
          window.Module['scratchStorageProblem'] = 'this browser keeps no IndexedDB here';
          return;
        }
        FS.mount(IDBFS, {}, DATA_FOLDER);
        folderMounted = true;
        addRunDependency('data-folder');
        dataFolder.then((folder) => { readFolder = folder; }, () => {}).then(() => {
          performance.mark('scratch:data-folder');
          removeRunDependency('data-folder');
        });
      }],
      // (run once every dependency above is in, the program's memory with them)
      preRun: [() => pictures.install(), putFolder],
      onRuntimeInitialized: () => {
        status.classList.add('hidden');
        canvas.classList.remove('hidden');
        window.scratchStarted = performance.now();
      },
      // The frames run so far and when the first one was drawn, for the tests and the
      // benchmark (bench/web) to read. Once the first frame is up, the service worker keeps
      // this build for the next visit, from the bytes this one downloaded.
      postMainLoop: () => {
        if (window.scratchFrames++ === 0) {
          window.scratchFirstFrame = performance.now();
          setTimeout(() => {
            leaveForWorker([[PROGRAM + '.wasm', program.bytes], [PROGRAM + '.data', assets.done()],
                            [picturesName + '.data', pictures.bytes]])
              .then(keepForOffline);
          }, 0);
        }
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
  const openedDataFolder = openDataFolder();
  openedDataFolder.catch(() => {}); // the program opens it itself
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request(LOCK_NAME, { ifAvailable: true }, (lock) => {
      if (!lock) {
        openedDataFolder.then((db) => db.close(), () => {});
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
