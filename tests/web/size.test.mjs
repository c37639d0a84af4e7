// What a first visit downloads, against the budget the README states: every file of the built
// site (the page fetches the program and assets, its service worker the rest), raw and as a
// server that compresses would send it.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { gzipSync } from 'node:zlib';
import { SITE } from './lib/browser.mjs';

const MiB = 1024 * 1024;
// The README's "Size budget", in bytes.
const BUDGET = { raw: 11.5 * MiB, gzip: 8 * MiB };

test('the first visit stays within the download budget', () => {
  const rows = [];
  for (const name of readdirSync(SITE).sort()) {
    const file = join(SITE, name);
    if (!statSync(file).isFile()) continue;
    const body = readFileSync(file);
    rows.push({ name, raw: body.length, gzip: gzipSync(body, { level: 9 }).length });
  }
  assert.ok(rows.some((r) => r.name === 'scratchgame.wasm'), `no built site in ${SITE}`);
  const raw = rows.reduce((sum, r) => sum + r.raw, 0);
  const gzip = rows.reduce((sum, r) => sum + r.gzip, 0);
  const table = rows.map((r) => `${r.name.padEnd(22)} ${String(r.raw).padStart(9)} ${String(r.gzip).padStart(9)}`)
    .join('\n') + `\n${'all'.padEnd(22)} ${String(raw).padStart(9)} ${String(gzip).padStart(9)}`;
  console.log(table);
  assert.ok(raw <= BUDGET.raw, `${(raw / MiB).toFixed(2)} MiB raw, over the ${BUDGET.raw / MiB} MiB budget:\n${table}`);
  assert.ok(gzip <= BUDGET.gzip, `${(gzip / MiB).toFixed(2)} MiB gzip, over the ${BUDGET.gzip / MiB} MiB budget:\n${table}`);
});
