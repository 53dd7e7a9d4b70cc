// One game per store in the browser: the page holds a Web Lock on the
// store, a second tab of the game on the same site is told so in a message
// box and on the console and stops without touching localStorage, the
// first goes on saving, and once the first is closed a new tab gets the
// store at once. A browser without Web Locks keeps playing, with one line
// logged.
//
//   node --test tests/web/     (after bash scripts/web.sh build)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteForTests, devices, open, settle, waitForText, tapAt } from './site.mjs';

// The desktop's message box, title and text, as window.alert shows it.
const IN_USE_BOX = 'Velvane Sudoku\n\nThe game is already running. Close it first.\n' +
                   'ゲームはすでに起動しています。先にそちらを閉じてください。';
const DAMAGED = 'velvane-sudoku/zzDamaged';

const shared = siteForTests();

function newContext() {
  return shared.browser.newContext({...devices.phone, locale: 'en-US', timezoneId: 'UTC'});
}

// The game's entries in localStorage.
function stored(page) {
  return page.evaluate(() => Object.fromEntries(Object.keys(localStorage)
    .filter((k) => k.startsWith('velvane-sudoku/')).sort().map((k) => [k, localStorage.getItem(k)])));
}

// A page that records its message boxes (accepting each), its console and
// every change it makes to localStorage itself.
async function watchedPage(ctx) {
  const page = await ctx.newPage();
  const seen = {boxes: [], log: [], writes: [], errors: []};
  page.on('dialog', (d) => { seen.boxes.push(d.message()); d.accept(); });
  page.on('console', (m) => seen.log.push(m.text()));
  page.on('pageerror', (e) => seen.errors.push(e.message));
  await page.exposeFunction('recordStorageWrite', (w) => seen.writes.push(w));
  await page.addInitScript(() => {
    for (const name of ['setItem', 'removeItem', 'clear']) {
      const real = Storage.prototype[name];
      Storage.prototype[name] = function(...args) {
        window.recordStorageWrite([name, ...args].join(' '));
        return real.apply(this, args);
      };
    }
  });
  return {page, seen};
}

test('phone: a second tab on the same store says it is in use and writes nothing; the first goes on saving', async () => {
  const ctx = await newContext();
  const first = await watchedPage(ctx);
  await open(first.page, shared.site.url);
  assert.equal(await first.page.evaluate(() => window.velvane.storeLock()), 'held');
  await settle(first.page);
  // A damaged entry a game that opens the store drops at once: the second
  // tab must neither read nor repair it.
  await first.page.evaluate((k) => localStorage.setItem(k, 'no type'), DAMAGED);
  const before = await stored(first.page);
  assert.equal(before['velvane-sudoku/nStart'], 'i:1');

  const second = await watchedPage(ctx);
  await second.page.goto(shared.site.url);
  await second.page.waitForFunction(() => window.velvane.storeLock() !== 'none', null, {timeout: 15000});
  for (let i = 0; i < 100 && !second.seen.boxes.length; ++i) await second.page.waitForTimeout(100);
  assert.equal(await second.page.evaluate(() => window.velvane.storeLock()), 'in use');
  assert.deepEqual(second.seen.boxes, [IN_USE_BOX]);
  const inUseLines = second.seen.log.filter((l) => /already running/.test(l));
  assert.deepEqual(inUseLines, ['velvane: the game is already running on velvane-sudoku/; close it first.']);
  // The game stopped: no frame ever ran, and it never writes later either.
  await second.page.waitForTimeout(1500);
  const frames = await second.page.evaluate(() => window.velvane.frameStats());
  assert.equal(frames.count, 0, JSON.stringify(frames));
  assert.equal(frames.sent, 0, JSON.stringify(frames));
  assert.deepEqual(second.seen.writes, []);
  assert.deepEqual(second.seen.errors, []);
  assert.deepEqual(await stored(second.page), before);

  // The first tab still plays and saves: the language toggle switches the
  // title and is stored.
  await tapAt(first.page, 400, 1360, true);
  assert.ok(await waitForText(first.page, 'Puzzora Sudoku', 5000), 'the first tab did not switch its language');
  assert.equal(await first.page.evaluate(() => localStorage.getItem('velvane-sudoku/langJpn')), 'i:1');
  assert.ok(first.seen.writes.some((w) => w.startsWith('setItem velvane-sudoku/langJpn ')), first.seen.writes.join('\n'));
  assert.deepEqual(first.seen.boxes, []);

  // Closing the first lets the store go: a new tab gets it at once, reads
  // what the first saved (Japanese, the second launch) and drops the damaged
  // entry, as a game holding the store does.
  await first.page.close();
  await second.page.close();
  const third = await watchedPage(ctx);
  await open(third.page, shared.site.url);
  assert.equal(await third.page.evaluate(() => window.velvane.storeLock()), 'held');
  assert.deepEqual(third.seen.boxes, []);
  assert.ok(await waitForText(third.page, 'Puzzora Sudoku', 5000), 'the new tab did not read the first one\'s language');
  const now = await stored(third.page);
  assert.equal(now['velvane-sudoku/nStart'], 'i:2');
  assert.equal(now[DAMAGED], undefined);
  assert.ok(third.seen.log.some((l) => /damaged setting "zzDamaged"/.test(l)), third.seen.log.join('\n'));
  await ctx.close();
});

test('phone: without Web Locks the game starts as before and says in one line that the store is not guarded', async () => {
  const ctx = await newContext();
  await ctx.addInitScript(() => { delete Navigator.prototype.locks; });
  const pages = [];
  for (let i = 0; i < 2; ++i) {
    const p = await watchedPage(ctx);
    await open(p.page, shared.site.url);
    pages.push(p);
  }
  for (const {page, seen} of pages) {
    assert.equal(await page.evaluate(() => window.velvane.storeLock()), 'none');
    assert.deepEqual(seen.boxes, []);
    assert.deepEqual(seen.errors, []);
    const lines = seen.log.filter((l) => /lock on the store/.test(l));
    assert.equal(lines.length, 1, seen.log.join('\n'));
    assert.match(lines[0], /no lock on the store velvane-sudoku\/ \(this browser has no Web Locks\)/);
  }
  await ctx.close();
});
