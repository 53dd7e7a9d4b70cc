// The browser build as a phone app (390 x 844, touch): what the first frame
// fetches and a failed file's retry; Back as the game's Back; the page hidden
// pausing the puzzle and its music; touch areas of 44 CSS pixels; the name
// box's field focused inside the tap; the landscape hint.
//
//   node --test tests/web/     (after bash scripts/web.sh build)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  siteForTests, devices, open, dump, findText, waitForText, waitForNodes, tapAt, tapNode, pagePoint, shot,
  cellCentre, digitOnCell, serveSite, siteDir, STUCK_MS,
} from './site.mjs';

const shared = siteForTests();

function newContext(extra = {}) {
  return shared.browser.newContext({...devices.phone, locale: 'en-US', timezoneId: 'UTC', ...extra});
}

// A phone's page with the game's top screen on show.
async function openedPage() {
  const ctx = await newContext();
  const page = await ctx.newPage();
  await open(page, shared.site.url);
  return {ctx, page};
}

// By taps from the top screen to the first puzzle of the first pack; the
// puzzle screen's nodes.
async function openFirstPackPuzzle(page) {
  await tapNode(page, await waitForText(page, 'Pack Questions'), true);
  const first = (n) => n.kind === 'label' && n.text === 'BeginnerPack-1';
  await tapNode(page, (await waitForNodes(page, (ns) => ns.some(first))).find(first), true);
  assert.ok(await waitForNodes(page, (ns) => findText(ns, '#1')), 'no level screen');
  await tapAt(page, 160, 1020, true);
  const board = await waitForNodes(page, (ns) => ns.some((n) => /^#spc: /.test(n.text || '')));
  assert.ok(board, 'no puzzle screen');
  return board;
}

// A 5 placed by taps on the first empty cell of the puzzle screen's
// `board` nodes; the cell.
async function placeDigit(page, board) {
  let cell = 0;
  while (digitOnCell(board, cell)) ++cell;
  const at = cellCentre(cell);
  await tapAt(page, at.x, at.y, true);
  await tapAt(page, 399.33, 297.5, true);
  assert.ok(await waitForNodes(page, (ns) => digitOnCell(ns, cell)), 'no digit placed');
  return cell;
}

// Bytes over the network (as served, compressed) per request, from the
// browser's own accounting.
async function transfers(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  const urls = new Map(), got = [];
  cdp.on('Network.requestWillBeSent', (e) => urls.set(e.requestId, e.request.url));
  cdp.on('Network.loadingFinished', (e) => got.push({url: urls.get(e.requestId), bytes: e.encodedDataLength,
                                                      at: Date.now()}));
  return got;
}

test('phone: the first frame needs under 1.5 MB, and a file that fails says so and comes on a retry', async () => {
  const ctx = await newContext();
  const page = await ctx.newPage();
  const got = await transfers(page);
  // Everything fetched after the first frame fails until the retry.
  let blocked = true;
  await page.route(/\/content\//, (route) => (blocked ? route.abort() : route.continue()));
  // The first pack held back until the loading screen is seen.
  let letPackGo;
  const packHeld = new Promise((resolve) => { letPackGo = resolve; });
  await page.route(/velvane-first\.[0-9a-f]+\.pack$/, async (route) => { await packHeld; route.continue(); });
  await page.goto(shared.site.url);
  await page.waitForFunction(() => {
    const l = document.getElementById('loading');
    return getComputedStyle(l).display !== 'none' && +l.getAttribute('aria-valuenow') > 0;
  });
  await shot(page, 'phone-loading');
  letPackGo();
  await page.waitForFunction(() => window.velvane && window.velvane.ready(), null, {timeout: STUCK_MS});
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display), 'none');
  const atFirstFrame = got.reduce((n, t) => n + t.bytes, 0);
  assert.ok(atFirstFrame > 100000 && atFirstFrame < 1.5e6, `${atFirstFrame} bytes before the first frame`);
  assert.ok(!got.some((t) => /\/content\//.test(t.url)), 'the first frame waited for a later file');
  // The top screen is whole without the later files.
  assert.ok(findText(await dump(page), 'Daily Questions'));
  await page.waitForFunction(() => window.velvane.notice() === 'failed');
  const text = await page.locator('#notice .text').textContent();
  assert.match(text, /could not be loaded/);
  await shot(page, 'phone-file-failed');
  blocked = false;
  await page.locator('#notice button').click();
  await page.evaluate(() => window.velvane.laterLoaded());
  assert.equal(await page.evaluate(() => window.velvane.notice()), '');
  // The music came among them and is the real file now.
  assert.ok(got.some((t) => /brain-exercise\.[0-9a-f]+\.mp3$/.test(t.url) && t.bytes > 1e6));
  await ctx.close();
});

test('phone: a damaged first pack says so, and its retry starts the game from a good copy', async () => {
  const ctx = await newContext();
  const page = await ctx.newPage();
  // The first answer for the pack has its picture sheet's PNG signature
  // spoilt (same length, so only the decode can tell); later ones are whole.
  let damaged = 0;
  await page.route(/velvane-first\.[0-9a-f]+\.pack$/, async (route) => {
    if (damaged++) return route.continue();
    const answer = await route.fetch();
    const bytes = Buffer.from(await answer.body());
    const at = bytes.indexOf(Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]));
    assert.ok(at >= 0, 'no picture sheet in the first pack');
    bytes.fill(0, at, at + 8);
    return route.fulfill({response: answer, body: bytes});
  });
  await page.goto(shared.site.url);
  await page.waitForFunction(() => window.velvane && window.velvane.notice() === 'failed', null, {timeout: STUCK_MS});
  assert.match(await page.locator('#notice .text').textContent(), /could not be loaded/);
  assert.notEqual(await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display), 'none');
  await page.locator('#notice button').click();
  await page.waitForFunction(() => window.velvane && window.velvane.ready(), null, {timeout: STUCK_MS});
  assert.ok(await waitForText(page, 'Daily Questions'));
  assert.ok(damaged >= 2, 'the retry did not fetch the pack again');
  await ctx.close();
});

// Requests for the packs' files whose name `hold` takes are kept waiting
// until the returned function lets them go.
async function holdPacks(page, hold) {
  let letGo;
  const held = new Promise((resolve) => { letGo = resolve; });
  await page.route(/\/content\/bank\/\w+\.[0-9a-f]+\.txt$/, async (route) => {
    if (hold(route.request().url().replace(/^.*\//, '').replace(/\..*$/, ''))) await held;
    route.continue();
  });
  return () => { letGo(); return page.unrouteAll({behavior: 'wait'}); };
}

const loadingShown = (page) => page.evaluate(() => getComputedStyle(document.getElementById('loading')).display !== 'none');

test('phone: the puzzles come after the first frame; a pack waited for shows the loading bar, a reload in mid-puzzle waits for its pack alone, and no kept game is lost meanwhile', async () => {
  // The program itself holds no puzzle of the bank.
  const wasm = fs.readdirSync(siteDir).find((n) => /^velvane-sudoku\.[0-9a-f]+\.wasm$/.test(n));
  const bankLine = fs.readFileSync(path.join(siteDir, '../../content/bank/BeginnerPack1.txt'), 'utf8').split('\n')[0];
  assert.equal(bankLine.length, 81);
  assert.ok(!fs.readFileSync(path.join(siteDir, wasm)).includes(bankLine), 'a puzzle of the bank in ' + wasm);

  // No service worker: it would answer the requests held here itself.
  const ctx = await newContext({serviceWorkers: 'block'});
  const page = await ctx.newPage();
  let release = await holdPacks(page, () => true);
  await open(page, shared.site.url);
  await tapNode(page, await waitForText(page, 'Pack Questions', 3000), true);
  const first = (n) => n.kind === 'label' && n.text === 'BeginnerPack-1';
  await tapNode(page, (await waitForNodes(page, (ns) => ns.some(first))).find(first), true);
  await page.waitForFunction(() => getComputedStyle(document.getElementById('loading')).display !== 'none');
  await shot(page, 'phone-pack-loading');
  assert.ok(!findText(await dump(page), '#1'), 'the level screen opened without its puzzles');
  await release();
  assert.ok(await waitForNodes(page, (ns) => findText(ns, '#1')), 'no level screen once the pack came');
  assert.equal(await loadingShown(page), false);
  await tapAt(page, 160, 1020, true);
  const board = await waitForNodes(page, (ns) => ns.some((n) => /^#spc: /.test(n.text || '')));
  assert.ok(board, 'no puzzle screen');
  const cell = await placeDigit(page, board);
  await page.waitForFunction(() => localStorage.getItem('velvane-sudoku/progressBeginnerPack1-0'));

  // Reloaded with every other pack held: the puzzle opens with its digit.
  const asked = [];
  page.on('request', (r) => { if (/\/bank\//.test(r.url())) asked.push(r.url().replace(/^.*\//, '').replace(/\..*$/, '')); });
  release = await holdPacks(page, (name) => name !== 'BeginnerPack1');
  await page.reload();
  await page.waitForFunction(() => window.velvane && window.velvane.ready(), null, {timeout: 15000});
  assert.ok(await waitForNodes(page, (ns) => digitOnCell(ns, cell) && ns.some((n) => /^#spc: /.test(n.text || ''))),
            'the reload did not reopen the puzzle');
  assert.equal(asked[0], 'BeginnerPack1');
  assert.equal(await loadingShown(page), false);
  await release();

  // The game played last no longer fits (a damaged record) and the one
  // before it is in a pack still on its way: no Continue yet, and the
  // record stays; once the pack is in, Continue opens it.
  await ctx.addInitScript(() => {
    if (sessionStorage.getItem('edited')) return;
    sessionStorage.setItem('edited', '1');
    localStorage.setItem('velvane-sudoku/progressOrder', 's:progressEasyPack1-0 progressBeginnerPack1-0');
    localStorage.setItem('velvane-sudoku/progressEasyPack1-0', 's:damaged');
    localStorage.removeItem('velvane-sudoku/puzzleOnShow');
  });
  release = await holdPacks(page, (name) => name === 'BeginnerPack1');
  await page.reload();
  await page.waitForFunction(() => window.velvane && window.velvane.ready(), null, {timeout: 15000});
  assert.ok(await waitForText(page, 'Daily Questions', 3000));
  assert.equal(findText(await dump(page), 'Continue'), undefined);
  assert.ok(await page.evaluate(() => localStorage.getItem('velvane-sudoku/progressBeginnerPack1-0')));
  await release();
  await tapNode(page, await waitForText(page, 'Continue', 5000), true);
  assert.ok(await waitForNodes(page, (ns) => digitOnCell(ns, cell) && ns.some((n) => /^#spc: /.test(n.text || ''))),
            'Continue did not open the kept puzzle');
  assert.equal(await page.evaluate(() => localStorage.getItem('velvane-sudoku/progressEasyPack1-0')), null);
  await ctx.close();
});

test('phone: Back from the pack list opens the top screen, Back on the top screen asks to leave, Yes goes back to the page before', async () => {
  const {ctx, page} = await openedPage();
  await tapNode(page, await waitForText(page, 'Pack Questions'), true);
  const packs = (ns) => ns.some((n) => n.kind === 'label' && n.text === 'BeginnerPack-1');
  assert.ok(await waitForNodes(page, packs), 'no pack list');
  await page.waitForFunction(() => history.length >= 3);
  await page.goBack();
  assert.ok(await waitForNodes(page, (ns) => !packs(ns) && findText(ns, 'Daily Questions')), 'Back did not pop');
  await page.goBack();
  assert.ok(await waitForText(page, 'Exit \'Velvane Sudoku\' ?'), 'Back on the top screen did not ask');
  assert.match(page.url(), /^http:\/\/127\.0\.0\.1/); // still on the game
  // Yes: back to the page before the game (here the tab's blank page).
  await tapNode(page, await waitForText(page, 'Yes'), true);
  await page.waitForURL('about:blank');
  await ctx.close();
});

// The page hidden as a phone hides it (another app in front), and shown again.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (h ? 'hidden' : 'visible')});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

test('phone: hidden in mid-puzzle, the clock stops, the record keeps it, the music stops; shown, the paused screen', async () => {
  const {ctx, page} = await openedPage();
  await tapAt(page, 400, 300, true); // the first tap lets the music sound
  await page.waitForFunction(() => window.velvane.musicPlaying());
  await openFirstPackPuzzle(page);
  const clock = (ns) => ns.find((n) => n.kind === 'label' && /^\d+:\d\d$/.test(n.text || ''));
  const board = await waitForNodes(page, (ns) => clock(ns) && clock(ns).text !== '0:00');
  assert.ok(board, 'no running clock on the puzzle screen');
  // A digit placed, so that there is a game to keep.
  const cell = await placeDigit(page, board);
  await setHidden(page, true);
  const shown = clock(await dump(page)).text;
  const saved = await page.evaluate(() => localStorage.getItem('velvane-sudoku/saveData'));
  assert.equal(await page.evaluate(() => window.velvane.audioState()), 'suspended');
  assert.equal(await page.evaluate(() => window.velvane.musicPlaying()), false);
  // Longer than a tick of the clock.
  await page.waitForTimeout(1600);
  await setHidden(page, false);
  const back = await waitForNodes(page, (ns) => findText(ns, 'Touch to Play'));
  assert.ok(back, 'the puzzle is not paused');
  assert.equal(clock(back).text, shown);
  assert.equal(await page.evaluate(() => localStorage.getItem('velvane-sudoku/saveData')), saved);
  const [m, s] = shown.split(':').map(Number);
  assert.match(saved || '', new RegExp(`\\ntime=${m * 60 + s}\\n`), `the record does not hold ${shown}`);
  await shot(page, 'phone-back-from-background');
  await ctx.close();
});

// A touch held 2 px inside the corner of a control's touch area (its box
// grown to 44 CSS px), then cancelled: the button under it shows pushed.
async function pushedAt(page, cdp, x, y) {
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y}]});
  let box = '';
  for (let i = 0; i < 50 && !box; ++i) {
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    box = await page.evaluate(() => window.velvane.pushed());
  }
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchCancel', touchPoints: []});
  await page.waitForFunction(() => window.velvane.pushed() === '');
  return box;
}

// Each enabled button of the screen on show: a touch 2 px inside two
// opposite corners of its touch area; the misses.
async function touchAreaMisses(page, cdp, min, scale) {
  const buttons = (await dump(page)).filter((n) => (n.kind === 'button' || n.kind === 'toggle') && n.enabled !== 0 &&
                                                   n.x >= 0 && n.x + n.w <= 800);
  const misses = [];
  for (const b of buttons) {
    const w = Math.max(b.w, min), h = Math.max(b.h, min);
    const x0 = b.x + b.w / 2 - w / 2, y0 = b.y + b.h / 2 - h / 2;
    const inset = 2 / scale;
    for (const [x, y] of [[x0 + inset, y0 + inset], [x0 + w - inset, y0 + h - inset]]) {
      const p = await pagePoint(page, x, y);
      const box = (await pushedAt(page, cdp, p.x, p.y)).split(' ').map(Number);
      if (box.length !== 4 || Math.abs(box[0] - b.x) > 1 || Math.abs(box[1] - b.y) > 1)
        misses.push(`${b.line} at (${x.toFixed(1)}, ${y.toFixed(1)}): ${box.join(' ') || 'nothing'}`);
    }
  }
  return {count: buttons.length, misses};
}

test('phone: every button of the top and the puzzle screen takes a touch 2 px inside the corners of a 44 CSS px area', async () => {
  const {ctx, page} = await openedPage();
  const cdp = await ctx.newCDPSession(page);
  const min = await page.evaluate(() => window.velvane.touchPoints());
  const scale = await page.evaluate(() => Math.min(innerWidth / 800, innerHeight / 1400));
  assert.ok(Math.abs(min * scale - 44) < 0.5, `${min} points at ${scale}`);
  const top = await touchAreaMisses(page, cdp, min, scale);
  assert.ok(top.count >= 15, `${top.count} buttons on the top screen`);
  assert.deepEqual(top.misses, []);
  await openFirstPackPuzzle(page);
  const puzzle = await touchAreaMisses(page, cdp, min, scale);
  assert.ok(puzzle.count >= 8, `${puzzle.count} buttons on the puzzle screen`);
  assert.deepEqual(puzzle.misses, []);
  await ctx.close();
});

test('phone: a tap on the name box focuses the text field inside the tap\'s own pointerup; a rare character brings the whole font', async () => {
  const {ctx, page} = await openedPage();
  await tapNode(page, await waitForText(page, 'Daily Questions'), true);
  const daily = await waitForNodes(page, (ns) => ns.some((n) => n.kind === 'textbox'));
  assert.ok(daily, 'no name box');
  await page.evaluate(() => {
    window.focusInTap = null;
    window.addEventListener('pointerup', () => {
      window.focusInTap = document.activeElement && document.activeElement.id;
    }, {once: true});
  });
  const fonts = [];
  page.on('requestfinished', (r) => { if (/\.ttf$/.test(r.url())) fonts.push(r.url()); });
  await tapNode(page, daily.find((n) => n.kind === 'textbox'), true);
  assert.equal(await page.evaluate(() => window.focusInTap), 'text');
  // A name in the game's own characters needs no other font; one beyond
  // them brings the whole fonts in.
  await page.keyboard.insertText('やまだ');
  assert.ok(await waitForNodes(page, (ns) => ns.some((n) => n.kind === 'textbox' && /やまだ$/.test(n.text || ''))));
  assert.deepEqual(fonts, []);
  await page.keyboard.insertText('鬱');
  await page.waitForFunction(() => performance.getEntriesByName('velvane-full-fonts').length, null, {timeout: STUCK_MS});
  assert.ok(fonts.some((u) => /content\/fonts\/ipaexg\.[0-9a-f]+\.ttf$/.test(u)), fonts.join(' '));
  await shot(page, 'phone-name-full-font');
  await ctx.close();
});

test('phone: on its side the game keeps its full height on the game\'s background and says once to turn upright', async () => {
  const ctx = await newContext({viewport: {width: 844, height: 390}});
  const page = await ctx.newPage();
  await open(page, shared.site.url);
  await page.waitForFunction(() => getComputedStyle(document.getElementById('hint')).display === 'block');
  const box = await pagePoint(page, 0, 0);
  assert.ok(Math.abs(box.y - 390) < 1, 'the game does not take the full height');
  await shot(page, 'phone-landscape-hint');
  await page.reload();
  await page.waitForFunction(() => window.velvane && window.velvane.ready());
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('hint')).display), 'none');
  await ctx.close();
});

test('desktop: the mouse wheel pages the pack list and the level screen\'s questions', async () => {
  const ctx = await shared.browser.newContext({...devices.desktop, locale: 'en-US', timezoneId: 'UTC'});
  const page = await ctx.newPage();
  await open(page, shared.site.url);
  const onScreen = (ns, text) => ns.some((n) => n.kind === 'label' && n.text === text && n.x > 0 && n.x + n.w < 800);
  await tapNode(page, await waitForText(page, 'Pack Questions'), false);
  assert.ok(await waitForNodes(page, (ns) => onScreen(ns, 'BeginnerPack-1')), 'no pack list');
  const mid = await pagePoint(page, 400, 700);
  await page.mouse.move(mid.x, mid.y);
  await page.mouse.wheel(0, 120);
  const second = await waitForNodes(page, (ns) => onScreen(ns, 'BeginnerPack-2') && !onScreen(ns, 'BeginnerPack-1'));
  assert.ok(second, 'the wheel did not page the pack list');
  await page.mouse.wheel(0, -120);
  assert.ok(await waitForNodes(page, (ns) => onScreen(ns, 'BeginnerPack-1')), 'the wheel did not page back');
  await tapNode(page, (await dump(page)).find((n) => n.text === 'BeginnerPack-1'), false);
  assert.ok(await waitForNodes(page, (ns) => onScreen(ns, '#1')), 'no level screen');
  await page.mouse.move(mid.x, mid.y);
  await page.mouse.wheel(0, 120);
  assert.ok(await waitForNodes(page, (ns) => onScreen(ns, '#21') && !onScreen(ns, '#1')), 'the wheel did not page the questions');
  await ctx.close();
});

test('phone: a new build is fetched in the background (only what changed) and opens when the top screen comes back', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velvane-site-'));
  fs.cpSync(siteDir, dir, {recursive: true});
  const site = await serveSite(dir);
  const asked = [];
  site.server.on('request', (req) => asked.push(req.url));
  try {
    const ctx = await newContext();
    const page = await ctx.newPage();
    await open(page, site.url);
    await page.evaluate(() => window.velvane.laterLoaded());
    await page.waitForFunction(() => navigator.serviceWorker.controller);
    // The next build: a changed page script, so a new version of the
    // worker; every file named after its contents unchanged.
    for (const f of ['velvane.js', 'sw.js']) {
      const file = path.join(dir, f);
      fs.writeFileSync(file, fs.readFileSync(file, 'utf8').replace(/\n$/, '\n// next build\n')
        .replace(/var VERSION = '([0-9a-f]+)'/, "var VERSION = '$1-next'"));
      for (const ext of ['.br', '.gz']) fs.rmSync(file + ext, {force: true});
    }
    asked.length = 0;
    await page.reload();
    await page.waitForFunction(() => window.velvane && window.velvane.updateReady(), null, {timeout: STUCK_MS});
    assert.equal(await page.evaluate(() => window.velvane.notice()), 'update');
    await shot(page, 'phone-update-ready');
    assert.deepEqual(asked.filter((u) => /\.[0-9a-f]{12}\./.test(u)), [], 'a file named after its contents came again');
    // Still the old version until the player changes screen.
    const pageScript = () => page.evaluate(() => fetch('velvane.js').then((r) => r.text()));
    assert.doesNotMatch(await pageScript(), /\/\/ next build\n$/);
    await tapNode(page, await waitForText(page, 'Pack Questions'), true);
    assert.ok(await waitForNodes(page, (ns) => findText(ns, 'BeginnerPack-1')), 'no pack list');
    assert.doesNotMatch(await pageScript(), /\/\/ next build\n$/);
    const loaded = page.waitForEvent('load', {timeout: STUCK_MS});
    await page.keyboard.press('Escape'); // back to the top screen
    await loaded;
    await page.waitForFunction(() => window.velvane && window.velvane.ready(), null, {timeout: STUCK_MS});
    assert.match(await pageScript(), /\/\/ next build\n$/);
    assert.equal(await page.evaluate(() => window.velvane.updateReady()), false);
    await ctx.close();
  } finally {
    site.server.close();
    fs.rmSync(dir, {recursive: true, force: true});
  }
});

// The same day and daily challenge in every context.
async function sameDay(ctx) {
  await ctx.clock.setSystemTime(new Date('2026-03-14T10:00:00Z'));
  await ctx.addInitScript(() => {
    if (localStorage.getItem('velvane-sudoku/dcDate') !== null) return;
    localStorage.setItem('velvane-sudoku/dcDate', 's:2026/03/14');
    localStorage.setItem('velvane-sudoku/dcIX', 'i:5');
  });
  return ctx;
}
// Japanese texts, and the house banner in (it comes half a second in).
const hasJapanese = (ns) => ns.filter((n) => /[^\u0000-\u00ff]/.test(n.text || '')).length >= 5 &&
                            ns.some((n) => n.text === '広告');
// Nodes of `got` not where (x, width) or as (kind, text) `want` has them.
const movedNodes = (got, want) => got.filter((n, i) => !want[i] || n.kind !== want[i].kind || n.text !== want[i].text ||
                                                       Math.abs(n.x - want[i].x) > 1 || Math.abs(n.w - want[i].w) > 1)
  .map((n) => n.line);

// Requests for the whole cut-down Japanese font wait until the returned
// function lets them go.
async function holdJapaneseFont(page) {
  let letGo;
  const held = new Promise((resolve) => { letGo = resolve; });
  await page.route(/velvane-texts-gothic-web\.[0-9a-f]+\.woff2$/, async (route) => { await held; route.continue(); });
  return letGo;
}

test('phone: a player in Japanese opens on the top screen with its characters alone; the rest of the font comes after the first frame and moves nothing', async () => {
  const ctx = await sameDay(await newContext({locale: 'ja-JP'}));
  const page = await ctx.newPage();
  const fonts = [];
  page.on('request', (r) => { if (/\.woff2$/.test(r.url())) fonts.push(r.url().replace(/^.*\//, '')); });
  const letFontGo = await holdJapaneseFont(page);
  await open(page, shared.site.url);
  assert.match(fonts[0] || '', /^velvane-texts-gothic-web-first\.[0-9a-f]+\.woff2$/);
  const before = await waitForNodes(page, hasJapanese);
  assert.ok(before, 'no Japanese texts');
  // Every character on show is in the first cut (web/first-texts.txt names
  // the texts it is made from).
  const chars = await page.evaluate(() => window.velvane.firstFontChars());
  const outside = [...new Set(before.flatMap((n) => [...(n.text || '')]))].filter((c) => !chars.includes(c));
  assert.deepEqual(outside, [], 'characters the first cut lacks');
  await shot(page, 'phone-japanese-first-cut');
  letFontGo();
  await page.waitForFunction(() => window.velvane.laterLoaded());
  assert.ok(fonts.some((f) => /^velvane-texts-gothic-web\.[0-9a-f]+\.woff2$/.test(f)), fonts.join(' '));
  const after = await waitForNodes(page, hasJapanese);
  assert.equal(after.length, before.length);
  assert.deepEqual(movedNodes(after, before), []);
  await ctx.close();
});

test('phone: an English player who turns to Japanese before its font is in gets the screen a Japanese player gets', async () => {
  const jaCtx = await sameDay(await newContext({locale: 'ja-JP'}));
  const jaPage = await jaCtx.newPage();
  await open(jaPage, shared.site.url);
  const want = await waitForNodes(jaPage, hasJapanese);
  await jaCtx.close();

  const ctx = await sameDay(await newContext());
  const page = await ctx.newPage();
  const letFontGo = await holdJapaneseFont(page);
  await open(page, shared.site.url);
  await tapAt(page, 400, 1360, true); // the language switch
  const before = await waitForNodes(page, hasJapanese);
  assert.ok(before, 'no Japanese texts');
  letFontGo();
  await page.waitForFunction(() => window.velvane.laterLoaded());
  const got = await waitForNodes(page, hasJapanese);
  // Laid out alike before the font came and after; drawn alike after.
  for (const nodes of [before, got]) {
    assert.equal(nodes.length, want.length);
    assert.deepEqual(movedNodes(nodes, want), []);
  }
  await shot(page, 'phone-japanese-after-font');
  await ctx.close();
});

// The name box as drawn now, in CSS pixels of the page (the canvas' own
// transform, a lift, included), the part of the page a keyboard leaves, and
// whether the game is lifted; read in one go.
async function nameBoxOnPage(page) {
  const box = (await dump(page)).find((n) => n.kind === 'textbox');
  return page.evaluate((b) => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    const s = Math.min(r.width / 800, r.height / 1400), oy = (r.height - 1400 * s) / 2;
    return {top: r.top + oy + (1400 - b.y - b.h) * s, bottom: r.top + oy + (1400 - b.y) * s,
            seen: {top: visualViewport.offsetTop, bottom: visualViewport.offsetTop + visualViewport.height},
            lifted: getComputedStyle(document.getElementById('canvas')).transform !== 'none'};
  }, box);
}

test('phone: the name box stays in sight above a keyboard, whether it shrinks the page or only the part of it on show', async () => {
  const {ctx, page} = await openedPage();
  await tapNode(page, await waitForText(page, 'Daily Questions'), true);
  const daily = await waitForNodes(page, (ns) => ns.some((n) => n.kind === 'textbox'));
  assert.ok(daily, 'no name box');
  await tapNode(page, daily.find((n) => n.kind === 'textbox'), true);
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'text');
  // Waits until the box is in sight whole; its place then.
  const inSight = async (how) => {
    let b;
    const end = Date.now() + STUCK_MS;
    do {
      b = await nameBoxOnPage(page);
      if (b.top >= b.seen.top - 1 && b.bottom <= b.seen.bottom + 1) return b;
      await page.waitForTimeout(50);
    } while (Date.now() < end);
    assert.fail(`${how}: the box at ${b.top}..${b.bottom}, the keyboard leaves ${b.seen.top}..${b.seen.bottom}`);
  };
  const cdp = await ctx.newCDPSession(page);
  // A keyboard that shrinks the page (interactive-widget=resizes-content, as
  // a phone's browser does with it): the game is drawn smaller, no lift.
  await cdp.send('Emulation.setDeviceMetricsOverride', {width: 390, height: 420, deviceScaleFactor: 3, mobile: true});
  await page.waitForFunction(() => window.Module.VW.cssH === 420); // the game saw the new size
  const shrunk = await inSight('the page shrunk');
  assert.equal(shrunk.lifted, false, 'the game is lifted although the box is in sight');
  await cdp.send('Emulation.setDeviceMetricsOverride', {width: 390, height: 844, deviceScaleFactor: 3, mobile: true});
  await page.waitForFunction(() => visualViewport.height === 844);
  // One that covers the page and shrinks only the part on show (the visual
  // viewport), as a browser that lays the keyboard over the page does.
  await page.evaluate(() => {
    Object.defineProperty(visualViewport, 'height', {configurable: true, get: () => 420});
    visualViewport.dispatchEvent(new Event('resize'));
  });
  assert.ok((await inSight('the part on show shrunk')).lifted, 'no lift');
  await shot(page, 'phone-name-keyboard-over');
  // The keyboard goes: the game comes down again.
  await page.evaluate(() => {
    delete visualViewport.height;
    visualViewport.dispatchEvent(new Event('resize'));
  });
  await page.waitForFunction(() => getComputedStyle(document.getElementById('canvas')).transform === 'none');
  await ctx.close();
});

test('phone: opened on its own (no page before it), Exit and Yes show that the game has ended, and Play again starts it', async () => {
  const ctx = await newContext();
  const opener = await ctx.newPage();
  await opener.goto(shared.site.url + 'licenses/LICENSES.md');
  // A tab whose first page is the game: its history holds nothing before it.
  const [page] = await Promise.all([ctx.waitForEvent('page'),
                                    opener.evaluate((url) => { window.open(url, '_blank', 'noopener'); }, shared.site.url)]);
  await opener.close();
  await page.waitForFunction(() => window.velvane && window.velvane.ready(), null, {timeout: STUCK_MS});
  const power = (n) => n.kind === 'button' && n.image === 'power_black.png';
  await tapNode(page, (await waitForNodes(page, (ns) => ns.some(power))).find(power), true);
  await tapNode(page, await waitForText(page, 'Yes'), true);
  await page.waitForFunction(() => window.velvane.notice() === 'ended', null, {timeout: STUCK_MS});
  assert.match(await page.locator('#notice .text').textContent(), /^Velvane Sudoku has ended\.$/);
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('canvas')).visibility), 'hidden');
  assert.match(page.url(), /^http:\/\/127\.0\.0\.1/);
  await shot(page, 'phone-game-ended');
  await Promise.all([page.waitForEvent('load'), page.locator('#notice button').click()]);
  await page.waitForFunction(() => window.velvane && window.velvane.ready(), null, {timeout: STUCK_MS});
  assert.ok(await waitForText(page, 'Daily Questions'), 'the game did not start again');
  assert.equal(await page.evaluate(() => window.velvane.notice()), '');
  await ctx.close();
});
