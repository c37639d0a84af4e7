// The browser build against a bare SDL2 program built the same way (bench/web/floor_main.cpp),
// side by side in one chromium, runs alternating: the time from the page's navigation start to
// the first frame drawn, and the frames of the home screen (a returning player) and of a finger
// scratching across the cells. Not part of the tests: timings belong here.
//
//   bash scripts/web.sh --build-only && node bench/web/measure.mjs [--runs N] [--frames N]
//
// Two figures a frame: the interval between frames (performance.now() at the start of each main
// loop iteration; headless chromium paces requestAnimationFrame at the display's rate, so this
// mostly shows whether frames are missed), and the time spent inside the main loop's callback
// (emscripten's Module.preMainLoop / postMainLoop hooks around each iteration, the same for
// both programs): the main thread's work a frame, which is what the ratios are made of. The
// GPU's work (swiftshader here) runs in chromium's GPU process and is not in it. The page's
// clock ticks in 0.1 ms steps, so the callback's mean says more than its median.
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const lib = await import(join(here, '../../tests/web/lib/browser.mjs'));
const { find, launch, openGame, phonePage, press, serveSite, tap, typeText, until, waitFor } = lib;

const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const at = argv.indexOf(name);
  return at >= 0 ? Number(argv[at + 1]) : fallback;
};
const RUNS = option('--runs', 3);
const FRAMES = option('--frames', 300);
const FLOOR = process.env.SCRATCH_FLOOR || join(here, '../../build/web/floor');
const QUERY = 'seed=4&clock=' + encodeURIComponent('2026/12/23 10:00:00');

const pause = (ms) => new Promise((r) => setTimeout(r, ms));

function stats(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  const mean = sorted.reduce((a, b) => a + b, 0) / Math.max(1, sorted.length);
  return { median: at(0.5), p95: at(0.95), mean, n: sorted.length };
}

// Times every main loop iteration from now on.
async function startTiming(page) {
  await page.evaluate(() => {
    const m = window.Module;
    const t = (window.benchTiming = { starts: [], cpu: [] });
    const before = m.preMainLoop;
    const after = m.postMainLoop;
    let began = 0;
    m.preMainLoop = () => {
      began = performance.now();
      t.starts.push(began);
      return before ? before() : undefined;
    };
    m.postMainLoop = () => {
      t.cpu.push(performance.now() - began);
      if (after) after();
    };
  });
}

async function collect(page, frames, whileWaiting = async () => {}) {
  await startTiming(page);
  for (;;) {
    const n = await page.evaluate(() => window.benchTiming.cpu.length);
    if (n >= frames + 1) break;
    await whileWaiting();
    await pause(20);
  }
  const t = await page.evaluate(() => window.benchTiming);
  const intervals = t.starts.slice(1).map((s, i) => s - t.starts[i]);
  return { interval: stats(intervals.slice(0, frames)), cpu: stats(t.cpu.slice(1, frames + 1)) };
}

// A finger drawing slowly across the rectangles, a few units an event, one event a frame, on
// and on until told to stop.
function finger(cdp, page, rects) {
  const path = [];
  for (const r of rects) {
    for (let row = 0; row < 5; ++row) {
      const y = r.y + 8 + ((r.h - 16) * row) / 4;
      for (let x = 0; x <= r.w - 16; x += 3) {
        path.push([r.x + 8 + (row % 2 === 0 ? x : r.w - 16 - x), y]);
      }
    }
  }
  let stopped = false;
  const done = (async () => {
    const box = await page.evaluate(() => {
      const b = document.getElementById('canvas').getBoundingClientRect();
      return { left: b.left, top: b.top, width: b.width, height: b.height };
    });
    const at = ([x, y]) => ({ x: box.left + (x * box.width) / 540, y: box.top + (y * box.height) / 960, id: 3 });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at(path[0])] });
    for (let i = 1; !stopped; ++i) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [at(path[i % path.length])] });
      await pause(16);
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  })();
  return async () => {
    stopped = true;
    await done;
  };
}

async function firstFrame(page) {
  return until(page, () => window.scratchFirstFrame, 'the first frame', 60000);
}

async function gameRun(ctx, kind) {
  const { page, cdp, site } = ctx;
  await openGame(page, site.url, QUERY);
  const first = await firstFrame(page);
  await waitFor(page, 'ButtonMillion');
  if (kind === 'home') return { first, ...(await collect(page, FRAMES)) };
  // A ticket: the one left in play by the last run, or a new one.
  const end = Date.now() + 30000;
  await press(cdp, page, (await find(page, 'ButtonResume')).length ? 'ButtonResume' : 'ButtonMillion');
  while (!(await find(page, 'Amount*')).length) {
    if (Date.now() > end) throw new Error('no ticket to scratch');
    if ((await find(page, 'ButtonPlay')).length) await press(cdp, page, 'ButtonPlay');
    await pause(100);
  }
  const cells = await waitFor(page, 'Amount*');
  await pause(1500); // the ticket's entrance is over
  const stop = finger(cdp, page, cells);
  const figures = await collect(page, FRAMES);
  await stop();
  return { first, ...figures };
}

async function floorRun(ctx, kind) {
  const { page, cdp, floor } = ctx;
  await page.goto(floor.url + (kind === 'scratch' ? '?scratch' : ''), { waitUntil: 'load' });
  const first = await firstFrame(page);
  await pause(kind === 'scratch' ? 1500 : 500);
  if (kind === 'home') return { first, ...(await collect(page, FRAMES)) };
  // The same finger on the same places: the browser's input work is the same for both.
  const stop = finger(cdp, page, [{ x: 40, y: 420, w: 460, h: 300 }]);
  const figures = await collect(page, FRAMES);
  await stop();
  return { first, ...figures };
}

// A returning player: the consent and the name once, before the runs.
async function newPlayer(ctx) {
  const { page, cdp, site } = ctx;
  await openGame(page, site.url, QUERY);
  await press(cdp, page, 'ButtonRelevantAds');
  await tap(cdp, page, 'InputName');
  await typeText(page, 'Bench');
  await press(cdp, page, 'ButtonConfirm');
  await waitFor(page, 'ButtonMillion');
  await pause(1000);
}

const site = await serveSite();
const floor = await serveSite(FLOOR);
const chromium = await launch();
try {
  const { page, cdp } = await phonePage(chromium.browser);
  // Both come over the network each run, not from a cache or the game's service worker.
  // DevTools keeps no copy of what comes: it would cost the page time a player's does not spend.
  await cdp.send('Network.enable', { maxTotalBufferSize: 0, maxResourceBufferSize: 0 });
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.setBypassServiceWorker', { bypass: true });
  const ctx = { page, cdp, site, floor };
  await newPlayer(ctx);
  const results = { game: { home: [], scratch: [] }, floor: { home: [], scratch: [] } };
  for (let run = 0; run < RUNS; ++run) {
    for (const kind of ['home', 'scratch']) {
      const order = run % 2 === 0 ? ['game', 'floor'] : ['floor', 'game'];
      for (const who of order) {
        const r = who === 'game' ? await gameRun(ctx, kind) : await floorRun(ctx, kind);
        results[who][kind].push(r);
        console.log(`run ${run + 1} ${who.padEnd(5)} ${kind.padEnd(7)} first frame ${r.first.toFixed(0)} ms, ` +
                    `interval median ${r.interval.median.toFixed(2)} p95 ${r.interval.p95.toFixed(2)} ms, ` +
                    `callback mean ${r.cpu.mean.toFixed(3)} median ${r.cpu.median.toFixed(3)} p95 ${r.cpu.p95.toFixed(3)} ms`);
      }
    }
  }
  const med = (list, pick) => stats(list.map(pick)).median;
  console.log(`\n${FRAMES} frames a run, ${RUNS} runs each, medians of the runs; ratio = game / floor`);
  const firstGame = med([...results.game.home, ...results.game.scratch], (r) => r.first);
  const firstFloor = med([...results.floor.home, ...results.floor.scratch], (r) => r.first);
  console.log(`first frame        game ${firstGame.toFixed(0)} ms  floor ${firstFloor.toFixed(0)} ms  ratio ${(firstGame / firstFloor).toFixed(2)}`);
  for (const kind of ['home', 'scratch']) {
    for (const [label, pick] of [
      ['interval median', (r) => r.interval.median], ['interval p95', (r) => r.interval.p95],
      ['callback mean', (r) => r.cpu.mean], ['callback median', (r) => r.cpu.median],
      ['callback p95', (r) => r.cpu.p95]]) {
      const g = med(results.game[kind], pick);
      const f = med(results.floor[kind], pick);
      console.log(`${kind.padEnd(8)} ${label.padEnd(16)} game ${g.toFixed(3)} ms  floor ${f.toFixed(3)} ms  ratio ${(g / f).toFixed(2)}`);
    }
  }
} finally {
  await chromium.close();
  await site.close();
  await floor.close();
}
