// The pictures of one density: a screen downloads the package its game draws (the 2x twins on a
// HiDPI phone, the 1x pictures on a desktop screen at 1x), not the other one, and the game finds
// every picture it asks for in it.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { find, launch, logLines, openGame, PHONE, serveSite, SITE, waitFor } from './lib/browser.mjs';

const cases = [
  { screen: 'a phone at 3x', viewport: PHONE, wanted: '2x', other: '1x' },
  { screen: 'a desktop window at 1x', viewport: { width: 900, height: 1000, deviceScaleFactor: 1 },
    wanted: '1x', other: '2x' },
  // Between the two: 1.28 device pixels a unit, still the 1x pictures.
  { screen: 'a laptop at 1.25x', viewport: { width: 600, height: 1000, deviceScaleFactor: 1.25 },
    wanted: '1x', other: '2x' },
];

test('each screen downloads the pictures of its density only, and the game draws with them', async () => {
  const chromium = await launch();
  try {
    for (const c of cases) {
      // A site of its own each: no service worker of an earlier case answers.
      const site = await serveSite();
      try {
        const page = await chromium.browser.newPage();
        await page.setViewport(c.viewport);
        await openGame(page, site.url, 'verbose&seed=4');
        await waitFor(page, 'ButtonRelevantAds');
        const fetched = await page.evaluate(() => performance.getEntriesByType('resource')
          .map((e) => new URL(e.name).pathname));
        assert.ok(fetched.includes(`/scratchgame-${c.wanted}.data`),
                  `${c.screen}: ${fetched.join(', ')}`);
        assert.ok(!fetched.includes(`/scratchgame-${c.other}.data`),
                  `${c.screen} downloaded the ${c.other} pictures too`);
        const lines = await logLines(page);
        const scale = Number(/Output scale ([\d.]+)/.exec(lines.join('\n'))?.[1]);
        assert.equal(scale >= 1.5, c.wanted === '2x', `${c.screen}: output scale ${scale}`);
        const missing = lines.filter((l) => /Missing or unreadable|Refused resource/.test(l));
        assert.deepEqual(missing, [], c.screen);
        assert.ok((await find(page, 'ButtonRelevantAds')).length, c.screen);
        await page.close();
      } finally {
        await site.close();
      }
    }
  } finally {
    await chromium.close();
  }
});

test('each picture of the two packages has its twin in the other, and no other file is there', () => {
  const names = (density) => JSON.parse(readFileSync(join(SITE, `scratchgame-${density}.json`)))
    .files.map((f) => f.filename).sort();
  const ones = names('1x');
  const twins = names('2x');
  assert.ok(ones.length > 0);
  assert.deepEqual(twins, ones.map((name) => name.replace(/\.png$/, '@2x.png')).sort());
  for (const name of [...ones, ...twins]) assert.match(name, /^\/assets\/.+\.png$/);
});
