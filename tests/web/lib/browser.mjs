// What the browser tests share: a static server for the built page, Debian's chromium started
// headless and driven through the DevTools protocol, and a player's hands on the game (touch,
// mouse and keys on the canvas, found by the game's own object names).
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import puppeteer from 'puppeteer-core';

export const SITE = process.env.SCRATCH_SITE ||
  new URL('../../../build/web/site', import.meta.url).pathname;

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};

// A plain static server, as a player's host would be: no special headers.
export async function serveSite(root = SITE) {
  let served = 0;
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(root, path.endsWith('/') ? path + 'index.html' : path);
    if (!file.startsWith(root)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = readFileSync(file);
      response.writeHead(200, {
        'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
      });
      response.end(body);
      served += body.length;
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    // The bytes of the files it has sent so far.
    served: () => served,
    close: () => new Promise((r) => server.close(r)),
  };
}

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
    if (found.status === 0 && found.stdout.trim()) return found.stdout.trim();
  }
  throw new Error('no chromium on PATH (set CHROMIUM to its path)');
}

// Debian's chromium, headless, with a profile of its own (so IndexedDB starts empty).
export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'scratch-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    userDataDir: profile,
    protocolTimeout: 30000,
    args: [
      '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--disable-quic', '--autoplay-policy=user-gesture-required',
      // Chromium will not start as root with its sandbox; a player's browser keeps it.
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
    ],
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A test file's browser: the built site served, chromium started, one phone page in it.
export async function openPhone() {
  const site = await serveSite();
  const chromium = await launch();
  return { site, chromium, ...(await phonePage(chromium.browser)) };
}

export async function closePhone({ site, chromium } = {}) {
  await chromium?.close();
  await site?.close();
}

// A phone: a 390 x 844 portrait screen at 3 device pixels a CSS pixel, with touch.
export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

export async function phonePage(browser) {
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  page.on('pageerror', (e) => console.error('page error:', e.message));
  return { page, cdp };
}

// Waits until `check` (run in the page) gives a truthy value, and returns it.
export async function until(page, check, what, timeout = 30000, ...args) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await page.evaluate(check, ...args).catch(() => undefined);
    if (value) return value;
    if (Date.now() > end) {
      const failure = await page.evaluate(() => window.scratchFailure).catch(() => undefined);
      throw new Error(`timed out waiting for ${what}` + (failure ? ` (page says: ${failure})` : ''));
    }
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Opens the page and waits for the game's first frames.
export async function openGame(page, url, query = '') {
  await page.goto(url + (query ? '?' + query : ''), { waitUntil: 'load' });
  await waitForGame(page);
}

// Waits for the page that is loading to start its game.
export async function waitForGame(page) {
  await until(page, () => window.scratchStarted && window.Module && window.Module._scratch_find,
              'the game to start', 60000);
}

// The view rectangles (540 x 960 units, top-left origin) of the active objects `target` names
// that reach into the view (a panel slid away is not there).
export async function find(page, target) {
  return page.evaluate((t) => {
    const m = window.Module;
    if (!m || !m._scratch_find) return [];
    const bytes = new TextEncoder().encode(t + '\0');
    const name = m._malloc(bytes.length);
    m.HEAPU8.set(bytes, name);
    const text = m._scratch_find(name);
    m._free(name);
    if (!text) return [];
    const rows = m.UTF8ToString(text);
    m._free(text);
    return rows.trim().split('\n').map((row) => {
      const [x, y, w, h] = row.split(' ').map(Number);
      return { x, y, w, h };
    }).filter((r) => r.x < 540 && r.x + r.w > 0 && r.y < 960 && r.y + r.h > 0);
  }, target);
}

let shots = 0;
// Saves what the page shows, for a failure's message; returns the file.
export async function keepScreenshot(page) {
  const file = join(tmpdir(), `scratch-web-${process.pid}-${++shots}.png`);
  await page.screenshot({ path: file }).catch(() => {});
  return file;
}

export async function waitFor(page, target, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const rects = await find(page, target).catch(() => []);
    if (rects.length) return rects;
    if (Date.now() > end) {
      throw new Error(`no '${target}' on screen (the page as it was: ${await keepScreenshot(page)})`);
    }
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Where the canvas lies on the page, in CSS pixels.
async function canvasBox(page) {
  return page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
}

// From the game's view to the page's CSS pixels.
const onPage = (box, x, y) => ({ x: box.left + (x * box.width) / 540, y: box.top + (y * box.height) / 960 });

async function toPage(page, x, y) {
  return onPage(await canvasBox(page), x, y);
}

const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// A finger on the point, lifted again.
export async function touchAt(cdp, page, x, y, id = 1) {
  const p = await toPage(page, x, y);
  const point = { x: p.x, y: p.y, id };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await pause(60);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await pause(60);
}

export async function tap(cdp, page, target) {
  const [r] = await waitFor(page, target);
  await touchAt(cdp, page, r.x + r.w / 2, r.y + r.h / 2);
}

// Taps a button that goes away once it has done its work (a panel's, a scene's), again while
// it is still there: a tap in the frames before it takes input does nothing, as for a player.
export async function press(cdp, page, target, tries = 8) {
  for (let i = 0; i < tries; ++i) {
    await tap(cdp, page, target);
    const end = Date.now() + 1500;
    while (Date.now() < end) {
      if (!(await find(page, target)).length) return;
      await pause(100);
    }
  }
  throw new Error(`'${target}' stays on screen however often it is tapped (${await keepScreenshot(page)})`);
}

// A finger zig-zags over the rectangle, as a player scratches a cell; `stop` ends the stroke.
export async function scratchRect(cdp, page, r, stop = () => false, id = 2) {
  const rows = 7;
  const points = [];
  for (let row = 0; row < rows; ++row) {
    const y = r.y + 6 + ((r.h - 12) * row) / (rows - 1);
    for (let c = 0; c <= 6; ++c) {
      const col = row % 2 === 0 ? c : 6 - c;
      points.push([r.x + 6 + ((r.w - 12) * col) / 6, y]);
    }
  }
  const box = await canvasBox(page);
  const first = onPage(box, ...points[0]);
  await cdp.send('Input.dispatchTouchEvent', {
    type: 'touchStart', touchPoints: [{ x: first.x, y: first.y, id }],
  });
  for (const [x, y] of points.slice(1)) {
    if (stop()) break;
    const p = onPage(box, x, y);
    await cdp.send('Input.dispatchTouchEvent', {
      type: 'touchMove', touchPoints: [{ x: p.x, y: p.y, id }],
    });
    await pause(16);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await pause(30);
}

// A finger scratches each rectangle the target names.
export async function scratch(cdp, page, target) {
  for (const r of await waitFor(page, target)) {
    await scratchRect(cdp, page, r);
  }
}

export async function typeText(page, text) {
  await page.keyboard.type(text, { delay: 30 });
}

// The lines the game has written to the page's console.
export async function logLines(page) {
  return page.evaluate(() => (window.scratchLog || []).slice());
}

// The data folder's store as IndexedDB holds it (what a reload would find), or null.
export async function storedDatabase(page) {
  const bytes = await page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/data');
    open.onerror = () => resolve(null);
    open.onupgradeneeded = () => {}; // a new, empty one: nothing was kept yet
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        resolve(null);
        return;
      }
      const get = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA')
        .get('/data/scratch.db');
      get.onsuccess = () => {
        db.close();
        const entry = get.result;
        if (!entry || !entry.contents) {
          resolve(null);
          return;
        }
        let text = '';
        const c = new Uint8Array(entry.contents);
        for (let i = 0; i < c.length; i += 0x8000) {
          text += String.fromCharCode.apply(null, c.subarray(i, i + 0x8000));
        }
        resolve(btoa(text));
      };
      get.onerror = () => {
        db.close();
        resolve(null);
      };
    };
  }));
  return bytes === null ? null : Buffer.from(bytes, 'base64');
}

// Runs SQL on a copy of the store with Debian's sqlite3 and returns its rows.
export function query(database, sql) {
  const folder = mkdtempSync(join(tmpdir(), 'scratch-store-'));
  try {
    const file = join(folder, 'scratch.db');
    writeFileSync(file, database);
    const out = spawnSync('sqlite3', ['-json', file, sql], { encoding: 'utf8' });
    if (out.status !== 0) throw new Error(`sqlite3: ${out.stderr}`);
    return out.stdout.trim() ? JSON.parse(out.stdout) : [];
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// What must hold of the stored ledger at every moment; returns the balance (null: no player yet).
export function checkLedger(database) {
  if (database === null) return null;
  const [integrity] = query(database, 'pragma integrity_check');
  if (integrity.integrity_check !== 'ok') throw new Error(`store damaged: ${JSON.stringify(integrity)}`);
  const tables = query(database, "select name from sqlite_master where type = 'table'")
    .map((r) => r.name);
  if (!tables.includes('settings')) return null;
  const settings = query(database, 'select cast(totalamount as integer) as balance from settings');
  if (settings.length === 0) return null;
  if (settings.length !== 1) throw new Error(`${settings.length} settings rows`);
  const [sums] = query(database,
    'select coalesce(sum(cast(amountp as integer)), 0) - coalesce(sum(cast(amountn as integer)), 0) as net, ' +
    "sum(info = 'First Time bonus') as welcome from log");
  if (sums.welcome !== 1) throw new Error(`${sums.welcome} welcome rows`);
  if (sums.net !== settings[0].balance) {
    throw new Error(`balance ${settings[0].balance} but the history sums to ${sums.net}`);
  }
  if (settings[0].balance < 0) throw new Error(`negative balance ${settings[0].balance}`);
  if (tables.includes('ticket')) {
    const [open] = query(database, 'select count(*) as n from ticket where settled = 0');
    if (open.n > 1) throw new Error(`${open.n} tickets in play`);
  }
  return settings[0].balance;
}

export function siteExists() {
  try {
    return statSync(join(SITE, 'scratchgame.wasm')).isFile();
  } catch {
    return false;
  }
}

// The stored database once IndexedDB holds what `ready` wants of it; fails naming `what`, with
// the history it holds and a screenshot, after 30 s.
export async function storedWhen(page, ready, what) {
  const end = Date.now() + 30000;
  for (;;) {
    const db = await storedDatabase(page);
    if (db && ready(db)) return db;
    if (Date.now() > end) {
      const history = db ? JSON.stringify(query(db, 'select amountp, amountn, info from log')) : 'nothing';
      throw new Error(`IndexedDB never held ${what}; it holds ${history} ` +
                      `(the page: ${await keepScreenshot(page)})`);
    }
    await pause(100);
  }
}

// Scratches every cell with a finger (again, where a cell came late or a stroke fell short),
// closes a win's panel, and waits for the ticket to be settled and left. The limit is generous:
// on a busy machine one pass of the finger over the ticket takes tens of seconds.
export async function scratchToHome(cdp, page, limit = 180000) {
  const end = Date.now() + limit;
  while (!(await find(page, 'ButtonMillion')).length) {
    if (Date.now() > end) {
      throw new Error(`the ticket never went home (the page: ${await keepScreenshot(page)})`);
    }
    if ((await find(page, 'ButtonClose')).length) {
      // A win's panel waits to be closed; a loss goes home by itself.
      await press(cdp, page, 'ButtonClose').catch(() => {});
    } else {
      // The cells as they are now: a loss that settles meanwhile goes home without them.
      for (const r of await find(page, 'Amount*')) await scratchRect(cdp, page, r);
    }
    await new Promise((r) => setTimeout(r, 1000));
  }
}
