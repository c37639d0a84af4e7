// The browser build played as a player on a phone would, in Debian's chromium: the first start,
// a ticket scratched with a finger to its settlement, a reload that keeps everything (whether
// the page or the game reads the data folder), and a ticket left half scratched, resumed after
// a reload and paid once.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  checkLedger, closePhone, find, logLines, openGame, openPhone, press, query,
  scratch, scratchToHome, storedDatabase, storedWhen, tap, typeText, until, waitFor,
} from './lib/browser.mjs';

const QUERY = 'verbose&seed=4&clock=' + encodeURIComponent('2026/12/23 10:00:00');

let site;
let chromium;
let page;
let cdp;

before(async () => ({ site, chromium, page, cdp } = await openPhone()));
after(() => closePhone({ site, chromium }));

const rows = (db, info) =>
  query(db, `select count(*) as n from log where info like '${info}%'`)[0].n;

// "Lottery won--------------- 100" and "Lottery won BONUS--------------- 50" in the log since
// line `from`: what the draw decided.
async function drawnSince(from) {
  const lines = (await logLines(page)).slice(from);
  let won = 0;
  for (const line of lines) {
    const m = /Lottery won(?: BONUS)?-+ (\d+)/.exec(line);
    if (m) won += Number(m[1]);
  }
  return won;
}

// The ticket's cells came when its first Amount shows.
async function scratchToTheEnd() {
  await waitFor(page, 'Amount*');
  await scratchToHome(cdp, page);
}

test('a new player: consent, name, the welcome bonus kept in IndexedDB', async () => {
  await openGame(page, site.url, QUERY);
  await press(cdp, page, 'ButtonRelevantAds');
  await tap(cdp, page, 'InputName');
  // A phone's keyboard types into the page's own field, which hands the text on.
  await until(page, () => document.activeElement && document.activeElement.id === 'typing',
              "the phone's keyboard");
  await typeText(page, "Zoë O'Brien 🎉");
  await press(cdp, page, 'ButtonConfirm');
  const db = await storedWhen(page, (d) => checkLedger(d) === 500, 'the welcome bonus');
  assert.equal(rows(db, 'First Time bonus'), 1);
  assert.equal(query(db, 'select user from settings')[0].user, "Zoë O'Brien 🎉");
});

test('a Million ticket bought and scratched by touch is paid as the draw decided', async () => {
  await waitFor(page, 'ButtonMillion');
  const from = (await logLines(page)).length;
  await press(cdp, page, 'ButtonMillion');
  await press(cdp, page, 'ButtonPlay');
  await scratchToTheEnd();
  const won = await drawnSince(from);
  const db = await storedWhen(page, (d) => rows(d, 'You bought new Scratch Game') === 1 &&
    checkLedger(d) === 500 - 25 + won, `a balance of ${500 - 25 + won}`);
  assert.equal(query(db, 'select count(*) as n from ticket where settled = 0')[0].n, 0);
});

// The page reads the data folder from IndexedDB while the game downloads; when it cannot, the
// game reads the folder itself. Either way a reload keeps everything.
test('a reload keeps the balance and the history, whoever reads the data folder', async () => {
  const ways = [
    { name: "the page's read" },
    {
      name: "the game's own, the page's refused",
      refuse: () => {
        IDBObjectStore.prototype.getAll = function () {
          window.scratchPageReadRefused = true;
          throw new DOMException('refused for the test', 'UnknownError');
        };
      },
    },
  ];
  for (const way of ways) {
    const before = await storedDatabase(page);
    const balance = checkLedger(before);
    const history = query(before, 'select id, amountp, amountn, info from log order by id');
    const refusal = way.refuse && (await page.evaluateOnNewDocument(way.refuse));
    try {
      await openGame(page, site.url, QUERY);
      await waitFor(page, 'ButtonMillion');
      if (refusal) {
        assert.equal(await page.evaluate(() => window.scratchPageReadRefused), true, way.name);
      }
      assert.deepEqual(await find(page, 'ButtonRelevantAds'), [], `${way.name}: consent asked`);
      assert.deepEqual(await find(page, 'InputName'), [], `${way.name}: the name asked again`);
      const now = await storedDatabase(page);
      assert.equal(checkLedger(now), balance, way.name);
      assert.deepEqual(query(now, 'select id, amountp, amountn, info from log order by id'),
                       history, way.name);
    } finally {
      if (refusal) await page.removeScriptToEvaluateOnNewDocument(refusal.identifier);
    }
  }
});

test('a ticket left half scratched resumes after a reload and is paid once', async () => {
  const start = await storedDatabase(page);
  const bought = rows(start, 'You bought new Scratch Game');
  const from = (await logLines(page)).length;
  await press(cdp, page, 'ButtonMillion');
  await press(cdp, page, 'ButtonPlay');
  await waitFor(page, 'Amount*');
  await scratch(cdp, page, 'Amount1*');
  const won = await drawnSince(from);
  // The scratches are kept twice a second; then the page goes.
  await storedWhen(page, (d) => query(d, "select count(*) as n from ticket where settled = 0 and " +
    "uncovered is not null and length(uncovered) > 0")[0].n === 1, 'the scratches');
  await new Promise((r) => setTimeout(r, 700));
  await openGame(page, site.url, QUERY);
  await press(cdp, page, 'ButtonResume');
  await scratchToTheEnd();
  const db = await storedWhen(page, (d) => query(d,
    'select count(*) as n from ticket where settled = 0')[0].n === 0, 'the settlement');
  assert.equal(rows(db, 'You bought new Scratch Game'), bought + 1, 'bought once');
  assert.equal(checkLedger(db), checkLedger(start) - 25 + won, 'paid once, as drawn');
});

test('a second tab of the page says that the game is open in another tab', async () => {
  const second = await chromium.browser.newPage();
  try {
    await second.goto(site.url, { waitUntil: 'load' });
    await until(second, () => window.scratchOtherTab, 'the other-tab message');
    const text = await second.evaluate(() => document.getElementById('message').textContent);
    assert.match(text, /already open in another tab/);
    assert.equal(await second.evaluate(() => window.Module === undefined), true,
                 'the second tab started a game of its own');
  } finally {
    await second.close();
  }
});

test('storage the browser refuses gets the plain store notice, and nothing is kept', async () => {
  const context = await chromium.browser.createBrowserContext();
  try {
    const refused = await context.newPage();
    await refused.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', { value: undefined });
    });
    await openGame(refused, site.url, 'verbose');
    await waitFor(refused, 'StoreErrorNotice');
    const lines = await logLines(refused);
    assert.ok(lines.some((l) => /does not keep the game's data/.test(l)), lines.join('\n'));
  } finally {
    await context.close();
  }
});
