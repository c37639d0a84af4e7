// A player who keeps playing while the page is reloaded at random moments (a closed tab, a
// phone that drops the page): after every reload the store that IndexedDB kept holds a whole
// ledger, and a paid ticket is offered again with its draw.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  checkLedger, closePhone, find, openGame, openPhone, press, query, scratchRect, storedDatabase,
  tap, touchAt, typeText, until, waitFor, waitForGame,
} from './lib/browser.mjs';

const RELOADS = Number(process.env.SCRATCH_WEB_RELOADS || 50);
const QUERY = 'clock=' + encodeURIComponent('2026/12/23 10:00:00');

let site;
let chromium;
let page;
let cdp;

before(async () => ({ site, chromium, page, cdp } = await openPhone()));
after(() => closePhone({ site, chromium }));

// A small seeded generator, so a failing run can be played again (SCRATCH_WEB_SEED).
function generator(seed) {
  let s = seed >>> 0 || 1;
  return () => {
    s ^= s << 13;
    s ^= s >>> 17;
    s ^= s << 5;
    return (s >>> 0) / 4294967296;
  };
}

// Plays on, whatever the screen shows, until told to stop or the page goes away under it.
// Every step is one look and one touch, so the player stops at once when told.
async function playOn(random, player) {
  const buttons = ['ButtonResume', 'ButtonPlay', 'ButtonClose'];
  try {
    while (!player.stopped) {
      let acted = false;
      for (const name of buttons) {
        const [r] = await find(page, name);
        if (r && !player.stopped) {
          await touchAt(cdp, page, r.x + r.w / 2, r.y + r.h / 2);
          acted = true;
          break;
        }
      }
      if (!acted) {
        const cells = await find(page, 'Amount*');
        if (cells.length) {
          // In an order of its own each time: what one visit scratched is kept for the next.
          cells.sort(() => random() - 0.5);
          for (const cell of cells) {
            if (player.stopped) break;
            await scratchRect(cdp, page, cell, () => player.stopped);
          }
          const [check] = await find(page, 'ButtonCheck');
          if (check && !player.stopped) {
            await touchAt(cdp, page, check.x + check.w / 2, check.y + check.h / 2);
          }
        } else {
          const [buy] = await find(page, random() < 0.6 ? 'ButtonMillion' : 'ButtonHalfMillion');
          if (buy && !player.stopped) await touchAt(cdp, page, buy.x + buy.w / 2, buy.y + buy.h / 2);
        }
      }
      await new Promise((r) => setTimeout(r, 100));
    }
  } catch {
    // the page was reloaded under the player's finger
  }
}

test(`the ledger stays whole through ${RELOADS} reloads at random moments`, async () => {
  const seed = Number(process.env.SCRATCH_WEB_SEED || Date.now() % 100000);
  const random = generator(seed);
  console.log(`reload test seed ${seed} (SCRATCH_WEB_SEED)`);

  await openGame(page, site.url, QUERY);
  await press(cdp, page, 'ButtonRelevantAds');
  await tap(cdp, page, 'InputName');
  await typeText(page, 'Reload');
  await press(cdp, page, 'ButtonConfirm');
  await waitFor(page, 'ButtonMillion');

  let purchases = 0;
  for (let i = 0; i < RELOADS; ++i) {
    const tPlay = Date.now();
    const player = { stopped: false };
    const playing = playOn(random, player);
    // Mostly a moment, now and then long enough to finish a ticket.
    await new Promise((r) => setTimeout(r, random() < 0.3 ? 12000 + random() * 8000 : 150 + random() * 4000));
    player.stopped = true;
    if (process.env.SCRATCH_WEB_SHOTS) await page.screenshot({ path: `/tmp/reload-${i}.png` }).catch(() => {});
    await page.reload({ waitUntil: 'domcontentloaded' }).catch(() => {});
    // A touch sent while the page went can hang until the protocol gives up on it: the stopped
    // player is left to finish by itself.
    await Promise.race([playing, new Promise((r) => setTimeout(r, 2000))]);
    if (process.env.SCRATCH_WEB_VERBOSE) console.log(`  played ${Date.now() - tPlay} ms`);
    const t0 = Date.now();
    await waitForGame(page);
    const t1 = Date.now();

    const db = await storedDatabase(page);
    const balance = checkLedger(db);
    assert.notEqual(balance, null, `reload ${i}: the player is gone`);
    const bought = query(db,
      "select count(*) as n from log where info like 'You bought new Scratch Game%'")[0].n;
    assert.ok(bought >= purchases, `reload ${i}: a purchase was lost`);
    purchases = bought;
    const inPlay = query(db, 'select count(*) as n from ticket where settled = 0')[0].n;
    if (process.env.SCRATCH_WEB_VERBOSE) {
      console.log(`reload ${i}: balance ${balance}, ${bought} bought, ${inPlay} in play, ` +
                  `game started after ${t1 - t0} ms`);
    }
    if (inPlay === 1) {
      const t2 = Date.now();
      await waitFor(page, 'ButtonResume', 30000);
      if (process.env.SCRATCH_WEB_VERBOSE) console.log(`  resume offered after ${Date.now() - t2} ms`);
    }
  }
  console.log(`${purchases} tickets bought over ${RELOADS} reloads`);
  assert.ok(purchases > 0, 'no ticket was ever bought');
});
