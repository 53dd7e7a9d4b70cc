// One game per store in the browser: the page holds a Web Lock on the
// store; a second tab of the game on the same site shows, in the game's
// look, that the game is open elsewhere and writes nothing, while the first
// goes on saving; its button takes the game over (the first saves, lets the
// store go and shows the same); once the holder is closed a new tab gets the
// store at once. A browser without Web Locks keeps playing, with one line
// logged.
//
//   node --test tests/web/     (after bash scripts/web.sh build)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteForTests, devices, open, settle, waitForText, tapAt, shot, displayFrames, STUCK_MS } from './site.mjs';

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

test('phone: a second tab shows the game is open elsewhere and writes nothing; its button takes the game over', async () => {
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
  await second.page.waitForFunction(() => window.velvane.notice() === 'in use', null, {timeout: STUCK_MS});
  assert.equal(await second.page.evaluate(() => window.velvane.storeLock()), 'in use');
  assert.equal(await second.page.locator('#notice .text').textContent(), 'The game is open in another tab or window.');
  await shot(second.page, 'phone-in-use');
  const inUseLines = second.seen.log.filter((l) => /already running/.test(l));
  assert.deepEqual(inUseLines, ['velvane: the game is already running on velvane-sudoku/; close it first.']);
  // The game never started there: over 30 display frames of the page
  // (which would pace the game's own) no frame ran and nothing was written.
  await displayFrames(second.page, 30);
  const frames = await second.page.evaluate(() => window.velvane.frameStats());
  assert.equal(frames.count, 0, JSON.stringify(frames));
  assert.deepEqual(second.seen.boxes, []);
  assert.deepEqual(second.seen.writes, []);
  assert.deepEqual(second.seen.errors, []);
  assert.deepEqual(await stored(second.page), before);

  // The first tab still plays and saves: the language toggle switches the
  // title and is stored.
  await tapAt(first.page, 400, 1360, true);
  assert.ok(await waitForText(first.page, 'Puzzora Sudoku'), 'the first tab did not switch its language');
  assert.equal(await first.page.evaluate(() => localStorage.getItem('velvane-sudoku/langJpn')), 'i:1');
  assert.ok(first.seen.writes.some((w) => w.startsWith('setItem velvane-sudoku/langJpn ')), first.seen.writes.join('\n'));
  assert.deepEqual(first.seen.boxes, []);

  // The second takes over: the first lets go and says so, the second
  // starts on the store the first saved (Japanese).
  await second.page.locator('#notice button').click();
  await first.page.waitForFunction(() => window.velvane.notice() === 'in use', null, {timeout: STUCK_MS});
  assert.equal(await first.page.evaluate(() => window.velvane.storeLock()), 'in use');
  await shot(second.page, 'phone-taking-over');
  await second.page.waitForFunction(() => window.velvane && window.velvane.ready(), null, {timeout: STUCK_MS});
  assert.equal(await second.page.evaluate(() => window.velvane.storeLock()), 'held');
  assert.ok(await waitForText(second.page, 'Puzzora Sudoku'), 'the second tab did not read the first one\'s language');
  await shot(first.page, 'phone-in-use-after-take-over');

  // Holding the store, it drops the damaged entry the first left alone.
  assert.ok(second.seen.log.some((l) => /damaged setting "zzDamaged"/.test(l)), second.seen.log.join('\n'));

  // Closing the holder lets the store go: a new tab gets it at once.
  await first.page.close();
  await second.page.close();
  const third = await watchedPage(ctx);
  await open(third.page, shared.site.url);
  assert.equal(await third.page.evaluate(() => window.velvane.storeLock()), 'held');
  assert.deepEqual(third.seen.boxes, []);
  const now = await stored(third.page);
  assert.equal(now['velvane-sudoku/nStart'], 'i:3');
  assert.equal(now[DAMAGED], undefined);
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
