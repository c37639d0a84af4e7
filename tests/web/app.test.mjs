// The page as an app: kept by its service worker for a visit without the network, found
// installable by the browser (manifest and worker), and a tab put in the background and back.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import {
  appendFileSync, cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import {
  checkLedger, closePhone, find, launch, logLines, openGame, openPhone, phonePage, press, query,
  scratch, scratchToHome, serveSite, SITE, storedDatabase, storedWhen, tap, typeText, until, waitFor,
} from './lib/browser.mjs';

const QUERY = 'verbose&seed=7&clock=' + encodeURIComponent('2026/12/23 10:00:00');

let site;
let chromium;
let page;
let cdp;

before(async () => ({ site, chromium, page, cdp } = await openPhone()));
after(() => closePhone({ site, chromium }));

const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// Waits until the service worker has kept this build and controls the next visit.
async function workerReady(on = page) {
  return until(on, async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration && registration.active && registration.active.state === 'activated' &&
      registration.active.scriptURL;
  }, 'the service worker', 60000);
}

test('the first visit: a new player, and the service worker keeps the build', async () => {
  await openGame(page, site.url, QUERY);
  await press(cdp, page, 'ButtonRelevantAds');
  await tap(cdp, page, 'InputName');
  await until(page, () => document.activeElement && document.activeElement.id === 'typing',
              "the phone's keyboard");
  await typeText(page, 'Offline');
  await press(cdp, page, 'ButtonConfirm');
  await storedWhen(page, (d) => checkLedger(d) === 500, 'the welcome bonus');
  assert.match(await workerReady(), /\/sw\.js$/);
  // The program and its assets came once: the worker kept what the page had downloaded (it
  // fetches again only the small files the page did not fetch itself).
  const built = readdirSync(SITE).reduce((sum, name) => sum + statSync(join(SITE, name)).size, 0);
  assert.ok(site.served() < built * 1.25, `${site.served()} bytes served for a site of ${built}`);
  const kept = await page.evaluate(async () => {
    const names = await caches.keys();
    const cache = await caches.open(names.find((n) => n.startsWith('scratchgame-build-')));
    return (await cache.keys()).map((r) => new URL(r.url).pathname);
  });
  assert.ok(!(await page.evaluate(() => caches.keys())).includes('scratchgame-downloads'),
            "the page's downloads are kept twice");
  // Both densities of pictures: an offline visit may come on another screen.
  for (const file of ['/', '/scratchgame.js', '/scratchgame.wasm', '/scratchgame.data',
                      '/scratchgame-1x.data', '/scratchgame-2x.data', '/shell.js',
                      '/manifest.webmanifest']) {
    assert.ok(kept.includes(file), `${file} is not kept (${kept.join(', ')})`);
  }
});

test('the browser finds the manifest and the service worker: the page is installable', async () => {
  const manifest = await cdp.send('Page.getAppManifest');
  assert.match(manifest.url, /manifest\.webmanifest$/);
  assert.deepEqual(manifest.errors, []);
  const parsed = JSON.parse(manifest.data);
  assert.equal(parsed.display, 'standalone');
  assert.equal(parsed.orientation, 'portrait');
  const sizes = parsed.icons.map((i) => i.sizes);
  assert.ok(sizes.includes('192x192') && sizes.includes('512x512'), sizes.join(', '));
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
});

test('a second visit with the network off plays a ticket to its settlement', async () => {
  await page.setOfflineMode(true);
  try {
    // Off indeed: what the worker does not keep does not come.
    assert.equal(await page.evaluate(() => fetch('not-kept.txt').then(() => 'came', () => 'failed')),
                 'failed');
    await openGame(page, site.url, QUERY);
    await waitFor(page, 'ButtonMillion');
    const before = checkLedger(await storedDatabase(page));
    const from = (await logLines(page)).length;
    await press(cdp, page, 'ButtonMillion');
    await press(cdp, page, 'ButtonPlay');
    await scratchToHome(cdp, page);
    let won = 0;
    for (const line of (await logLines(page)).slice(from)) {
      const m = /Lottery won(?: BONUS)?-+ (\d+)/.exec(line);
      if (m) won += Number(m[1]);
    }
    const db = await storedWhen(page, (d) => query(d,
      'select count(*) as n from ticket where settled = 0')[0].n === 0 &&
      checkLedger(d) === before - 25 + won, `a balance of ${before - 25 + won}`);
    assert.equal(checkLedger(db), before - 25 + won);
  } finally {
    await page.setOfflineMode(false);
  }
});

test('a tab in the background stops its frames and sound, keeps the store, and goes on', async () => {
  await openGame(page, site.url, QUERY);
  await press(cdp, page, 'ButtonMillion');
  await press(cdp, page, 'ButtonPlay');
  await waitFor(page, 'Amount*');
  await scratch(cdp, page, 'Amount1*');
  const other = await chromium.browser.newPage();
  try {
    await other.bringToFront();
    await until(page, () => document.visibilityState === 'hidden', 'the tab to be hidden');
    // The scratches reach IndexedDB with the tab in the background.
    await storedWhen(page, (d) => query(d, 'select count(*) as n from ticket where settled = 0 and ' +
      'uncovered is not null and length(uncovered) > 0')[0].n === 1, 'the scratches');
    const hidden = await page.evaluate(() => ({
      frames: window.scratchFrames,
      sound: window.Module.SDL2 && window.Module.SDL2.audioContext
        ? window.Module.SDL2.audioContext.state : 'none',
    }));
    await pause(1000);
    assert.equal(await page.evaluate(() => window.scratchFrames), hidden.frames,
                 'frames ran in the background');
    assert.notEqual(hidden.sound, 'running', 'the sound plays in the background');
  } finally {
    await other.close();
  }
  await page.bringToFront();
  await until(page, () => document.visibilityState === 'visible', 'the tab to be shown');
  const shown = await page.evaluate(() => window.scratchFrames);
  await until(page, (n) => window.scratchFrames > n + 10, 'the frames to go on', 10000, shown);
  // Where it was: the same ticket, its cells still there to scratch.
  assert.ok((await find(page, 'Amount*')).length > 0);
  assert.deepEqual(await find(page, 'ButtonMillion'), []);
});

test('a new build waits while the old one plays, and takes over whole at the next start', async () => {
  // A copy of the site that becomes a second build: another page script, another worker.
  const root = mkdtempSync(join(tmpdir(), 'scratch-site-'));
  cpSync(SITE, root, { recursive: true });
  const host = await serveSite(root);
  const own = await launch();
  try {
    const { page: p } = await phonePage(own.browser);
    const cacheNames = () => p.evaluate(async () =>
      (await caches.keys()).filter((n) => n.startsWith('scratchgame-build-')).sort());
    await openGame(p, host.url);
    await workerReady(p);
    const [first] = await cacheNames();

    appendFileSync(join(root, 'shell.js'), "\nwindow.scratchBuildMark = 'second';\n");
    const digest = createHash('sha256').update(readFileSync(join(root, 'shell.js'))).digest('hex');
    const worker = join(root, 'sw.js');
    writeFileSync(worker, readFileSync(worker, 'utf8')
      .replace(/const BUILD = '([^']*)'/, "const BUILD = '$1-second'")
      .replace(/'shell\.js': '[0-9a-f]+'/, `'shell.js': '${digest}'`));

    // The next visit starts the build it has; the new one installs beside it and waits.
    await openGame(p, host.url);
    // (here the browser can hold an update check back for a minute: the wait looks on meanwhile)
    await until(p, async () => {
      const r = await navigator.serviceWorker.getRegistration();
      await Promise.race([r.update().catch(() => {}), new Promise((go) => setTimeout(go, 2000))]);
      return r.waiting !== null;
    }, 'the new build to wait', 120000);
    assert.equal(await p.evaluate(() => window.scratchBuildMark), undefined);
    assert.equal((await cacheNames()).length, 2, 'the old build was dropped while it played');
    assert.ok((await find(p, 'ButtonRelevantAds')).length > 0, 'the old build stopped playing');

    // The one after that is the new build, whole, and the old one's files are gone.
    await p.goto(host.url, { waitUntil: 'load' });
    await until(p, () => window.scratchBuildMark === 'second' && window.scratchFirstFrame,
                'the new build to play', 60000);
    // (dropped as the new worker activates, which may end just after the page has loaded)
    await until(p, async () => (await caches.keys())
      .filter((n) => n.startsWith('scratchgame-build-')).length === 1, "the old build's files to go");
    const names = await cacheNames();
    assert.notEqual(names[0], first);
  } finally {
    await own.close();
    await host.close();
    rmSync(root, { recursive: true, force: true });
  }
});
