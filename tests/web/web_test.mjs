// The browser build in Debian's headless chromium, as a phone (390 x 844,
// 3 pixels a point, touch) and as a desktop window: the top screen, the way
// by taps to a pack puzzle and digits placed there, the puzzle reopened by
// a reload, what survives a reload and a new browser context, sound after
// the first tap, the daily questions and offline play. A screenshot of each state goes to build-web/shots/.
//
//   node --test tests/web/     (after bash scripts/web.sh build)
// VELVANE_DRIVE / VELVANE_ENGINE name the desktop's velvane-drive and
// velvane-engine, for the comparisons with the desktop build.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  siteForTests, devices, open, dump, parseDump, findText, waitForText, tapAt, tapNode, shot, root,
  cellCentre, digitOnCell, waitForNodes, STUCK_MS,
} from './site.mjs';

// The test's day, the same in the browser (its clock and time zone) and for
// the desktop tools.
const DAY = '2026-03-14';
const NOW = new Date(DAY + 'T10:00:00Z');
// The top screen draws its daily challenge at random; both builds are given
// the same one for the comparison.
const CHALLENGE = {dcDate: DAY.replace(/-/g, '/'), dcIX: 5};

const shared = siteForTests();

async function newContext(device, extra = {}, {challenge = false} = {}) {
  const ctx = await shared.browser.newContext({...devices[device], locale: 'en-US', timezoneId: 'UTC', ...extra});
  await ctx.clock.setSystemTime(NOW);
  if (challenge) {
    await ctx.addInitScript((c) => {
      if (localStorage.getItem('velvane-sudoku/dcDate') === null) {
        localStorage.setItem('velvane-sudoku/dcDate', 's:' + c.dcDate);
        localStorage.setItem('velvane-sudoku/dcIX', 'i:' + c.dcIX);
      }
    }, CHALLENGE);
  }
  return ctx;
}

function tool(envName, rel) {
  const p = process.env[envName] || path.join(root, rel);
  return fs.existsSync(p) ? p : null;
}

// The desktop build's velvane-drive: each script in
// turn on one scratch store, on the test's day and time; their outputs.
function runDrive(drive, lang, scripts, extra = []) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velvane-web-'));
  try {
    return scripts.map((script) => execFileSync(drive, ['--store', path.join(dir, 'store.db'), '--date', DAY, '--time',
                                                        '10:00:00', '--lang', lang, ...extra, '-'],
                                                {input: script, encoding: 'utf8'}));
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

// The top screen as velvane-drive prints it, on the same day and language.
function desktopDump(lang) {
  const drive = tool('VELVANE_DRIVE', 'build/tools/drive/velvane-drive');
  if (!drive) return null;
  // The first run stores the challenge; the second starts with it.
  const [, top] = runDrive(drive, lang, [`set dcDate string ${CHALLENGE.dcDate}\nset dcIX int ${CHALLENGE.dcIX}\n`,
                                         'frames 60\ndump\n']);
  return parseDump(top);
}

// The puzzle on the board: each cell's digit, or '.'.
function boardText(nodes) {
  let s = '';
  for (let i = 0; i < 81; ++i) {
    const n = digitOnCell(nodes, i);
    s += n ? n.text : '.';
  }
  return s;
}


// Same nodes, texts, pictures and colours; boxes within a point, except the
// width of text, where the browser's glyph advances may differ from the
// desktop's hinted ones by a few per cent.
function assertSameScreen(web, desk) {
  assert.equal(web.length, desk.length, 'node count\nweb:\n' + web.map((n) => n.line).join('\n') +
               '\ndesktop:\n' + desk.map((n) => n.line).join('\n'));
  for (let i = 0; i < web.length; ++i) {
    const a = web[i], b = desk[i];
    const where = `node ${i}: web "${a.line}" / desktop "${b.line}"`;
    assert.equal(a.kind, b.kind, where);
    assert.equal(a.text, b.text, where);
    assert.equal(a.image, b.image, where);
    assert.equal(a.color, b.color, where);
    assert.equal(a.enabled, b.enabled, where);
    const slack = a.kind === 'label' ? 2 + 0.03 * b.w : 1;
    assert.ok(Math.abs(a.w - b.w) <= slack && Math.abs(a.x - b.x) <= slack, where);
    assert.ok(Math.abs(a.h - b.h) <= 1 && Math.abs(a.y - b.y) <= 1, where);
  }
}

for (const device of ['phone', 'desktop']) {
  const touch = device === 'phone';

  test(`${device}: the top screen appears, as the desktop draws it, in both languages`, async () => {
    for (const [lang, locale, title] of [['en', 'en-US', 'Velvane Sudoku'], ['ja', 'ja-JP', 'Puzzora Sudoku']]) {
      const ctx = await newContext(device, {locale}, {challenge: true});
      const page = await ctx.newPage();
      const errors = [];
      page.on('pageerror', (e) => errors.push(e.message));
      await open(page, shared.site.url);
      // The desktop's dump is taken a second into the game, when the house
      // banner (in half a second after the start) shows its first card: the
      // browser's is taken once its banner shows that card too.
      const desk = desktopDump(lang);
      const banner = (ns) => ns.filter((n) => n.kind === 'label' && n.y < 80).map((n) => n.text).join(' | ');
      const bannerIn = (ns) => banner(ns) !== '' && (!desk || banner(ns) === banner(desk));
      const nodes = await waitForNodes(page, bannerIn) || await dump(page);
      assert.ok(findText(nodes, title), `no "${title}" label in\n` + nodes.map((n) => n.line).join('\n'));
      await shot(page, `${device}-top-${lang}`);
      if (desk) assertSameScreen(nodes, desk);
      assert.deepEqual(errors, []);
      await ctx.close();
    }
  });

  test(`${device}: a sound starts with the first tap`, async () => {
    const ctx = await newContext(device);
    const page = await ctx.newPage();
    await open(page, shared.site.url);
    // The top screen asks for its music at once; a browser lets it sound
    // only from the player's first tap on (headless chromium may allow it
    // sooner), and it starts once decoded.
    await tapAt(page, 400, 300, touch); // the background
    await page.waitForFunction(() => window.velvane.audioState() === 'running' &&
      window.velvane.sounds().some((s) => s.music && s.file === 'brain-exercise.mp3'), null, {timeout: STUCK_MS});
    assert.ok(await page.evaluate(() => window.velvane.musicPlaying()));
    await ctx.close();
    // The sounds of taps on the board: the puzzle test below.
  });

  test(`${device}: taps reach a pack puzzle, digits are placed by touch, and progress survives a reload and a new context`, async () => {
    const ctx = await newContext(device);
    const page = await ctx.newPage();
    await open(page, shared.site.url);
    const coinsAtStart = await page.evaluate(() => localStorage.getItem('velvane-sudoku/nCoin'));
    // An empty store starts with 10 coins and the first launch of the day adds 2.
    assert.equal(coinsAtStart, 'i:12');
    const pack = await waitForText(page, 'Pack Questions');
    assert.ok(pack, 'no "Pack Questions" button on the top screen');
    await tapNode(page, pack, touch);
    const firstPack = (n) => n.kind === 'label' && /^BeginnerPack-1$/.test(n.text || '');
    const packs = await waitForNodes(page, (ns) => ns.some(firstPack));
    assert.ok(packs, 'no first pack on the pack list');
    await shot(page, `${device}-pack-list`);
    await tapNode(page, packs.find(firstPack), touch);
    assert.ok(await waitForNodes(page, (ns) => ns.some((n) => n.kind === 'label' && n.text === '#1')), 'no level screen');
    await shot(page, `${device}-level`);
    // Question 1: the top left cell of the level screen's grid.
    await tapAt(page, 160, 1020, touch);
    const board = await waitForNodes(page, (ns) => ns.some((n) => n.kind === 'label' && /^#spc: /.test(n.text || '')));
    assert.ok(board, 'not on the puzzle screen:\n' + (await dump(page)).map((n) => n.line).join('\n'));
    await shot(page, `${device}-puzzle`);

    // An empty cell, then the number button 5: the cell shows 5.
    let cell = -1;
    for (let i = 0; i < 81 && cell < 0; ++i) if (!digitOnCell(board, i)) cell = i;
    assert.ok(cell >= 0, 'no empty cell');
    const at = cellCentre(cell);
    // Two seconds on the game's clock before the move, which the reload below brings back.
    const clockAt = (ns) => {
      const c = ns.find((n) => n.kind === 'label' && /^\d+:\d\d$/.test(n.text || ''));
      return c ? c.text.split(':').reduce((m, s) => 60 * Number(m) + Number(s)) : -1;
    };
    assert.ok(await waitForNodes(page, (ns) => clockAt(ns) >= 2), 'the puzzle\'s clock does not run');
    await tapAt(page, at.x, at.y, touch);
    const tapped = await page.evaluate(() => performance.now());
    await tapAt(page, 399.33, 297.5, touch);
    const shows5 = (ns) => { const d = digitOnCell(ns, cell); return d && d.text === '5'; };
    assert.ok(await waitForNodes(page, shows5), `cell ${cell} does not show the 5 placed`);
    // The placing tap's sound (a note or the button sound) has started.
    const sounds = (await page.evaluate(() => window.velvane.sounds())).filter((s) => !s.music && s.at >= tapped);
    assert.ok(sounds.length && sounds.every((s) => s.state === 'running' && /\.mp3$/.test(s.file)),
              JSON.stringify(sounds));
    await shot(page, `${device}-placed`);

    const kept = await page.evaluate(() => Object.fromEntries(Object.keys(localStorage)
      .filter((k) => k.startsWith('velvane-sudoku/')).map((k) => [k, localStorage.getItem(k)])));
    const packRecords = Object.keys(kept).filter((k) => /Pack\d*$|packRec/i.test(k));
    assert.ok(packRecords.length, 'no pack record stored: ' + Object.keys(kept).join(', '));

    // A reload in mid-puzzle opens that puzzle again, on its board and its
    // clock (run on from the time its record holds); then a new context
    // with the same storage: same coins, same records.
    const reloaded = Date.now();
    await page.reload();
    await page.waitForFunction(() => window.velvane && window.velvane.ready(), null, {timeout: STUCK_MS});
    const again = await waitForNodes(page, shows5);
    assert.ok(again, 'the reload does not reopen the puzzle with its 5:\n' + (await dump(page)).map((n) => n.line).join('\n'));
    const record = await page.evaluate(() => localStorage.getItem('velvane-sudoku/progressBeginnerPack1-0')) || '';
    const saved = Number((/\ntime=(\d+)\n/.exec(record) || [])[1]);
    const clock = again.find((n) => n.kind === 'label' && /^\d+:\d\d$/.test(n.text || ''));
    assert.ok(clock, 'no clock on the reopened puzzle');
    const shown = clock.text.split(':').reduce((m, s) => 60 * Number(m) + Number(s));
    assert.ok(saved >= 2 && shown >= saved && shown <= saved + Math.ceil((Date.now() - reloaded) / 1000) + 1,
              `the clock shows ${clock.text} after a reload, its record ${saved} s`);
    await shot(page, `${device}-reloaded`);
    for (const k of ['velvane-sudoku/nCoin', ...packRecords])
      assert.equal(await page.evaluate((key) => localStorage.getItem(key), k), kept[k], k + ' after a reload');
    const state = await ctx.storageState();
    await ctx.close();
    const ctx2 = await newContext(device, {storageState: state});
    const page2 = await ctx2.newPage();
    await open(page2, shared.site.url);
    for (const k of ['velvane-sudoku/nCoin', ...packRecords])
      assert.equal(await page2.evaluate((key) => localStorage.getItem(key), k), kept[k], k + ' in a new context');
    await shot(page2, `${device}-new-context`);
    await ctx2.close();
  });
}

test('phone: the ten daily questions are those of velvane-engine daily for the day', async (t) => {
  const engine = tool('VELVANE_ENGINE', 'build/tools/engine/velvane-engine');
  if (!engine) return t.skip('no velvane-engine built');
  const expected = execFileSync(engine, ['daily', DAY], {encoding: 'utf8'}).trim().split('\n');
  assert.equal(expected.length, 10);
  const ctx = await newContext('phone');
  const page = await ctx.newPage();
  await open(page, shared.site.url);
  const daily = await waitForText(page, 'Daily Questions');
  assert.ok(daily, 'no "Daily Questions" button on the top screen');
  await tapNode(page, daily, true);
  // Each question on the puzzle screen: its givens read from the dump.
  const thumbnails = (nodes) => nodes.filter((n) => n.kind === 'button' && n.image === 'rect_white.png');
  assert.ok(await waitForNodes(page, (nodes) => thumbnails(nodes).length === 10), 'the daily list did not open');
  await shot(page, 'phone-daily');
  const got = [];
  for (let q = 0; q < 10; ++q) {
    const list = await waitForNodes(page, (nodes) => thumbnails(nodes).length === 10);
    assert.ok(list, `the daily list is not back before question ${q + 1}`);
    await tapNode(page, thumbnails(list)[q], true);
    const nodes = await waitForNodes(page, (ns) => ns.some((n) => n.kind === 'label' && n.text === `DailyQuestion #${q + 1}`));
    assert.ok(nodes, `question ${q + 1} did not open`);
    got.push(boardText(nodes));
    if (q === 0) await shot(page, 'phone-daily-1');
    await page.keyboard.press('Escape'); // back to the list
  }
  await ctx.close();
  assert.deepEqual(got, expected);
});

test('phone: a Random and a Rank game opened by taps get the desktop\'s puzzles for the same seed', async (t) => {
  const drive = tool('VELVANE_DRIVE', 'build/tools/drive/velvane-drive');
  if (!drive) return t.skip('no velvane-drive built');
  const SEED = 4711;
  const ctx = await newContext('phone');
  const page = await ctx.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (/the game stopped/.test(m.text())) errors.push(m.text()); });
  await open(page, shared.site.url + '?seed=' + SEED);
  // Every tap is played again on the desktop, at the same design point.
  const script = ['frames 60'];
  const tap = async (node) => {
    const x = node.x + node.w / 2, y = node.y + node.h / 2;
    script.push(`tap ${x} ${y}`, 'frames 60');
    await tapAt(page, x, y, true);
  };
  const title = (ns, text) => ns.some((n) => n.kind === 'label' && n.text === text && n.y > 1300);
  const made = (ns) => ns.some((n) => n.kind === 'label' && /^Grade: \S/.test(n.text || ''));
  const got = [];
  for (const [item, heading] of [['Extreme', 'Random Extreme'], ['Rank', 'Rank']]) {
    if (!got.length) await tap(await waitForText(page, 'Random Questions'));
    const list = await waitForNodes(page, (ns) => title(ns, 'Random') && findText(ns, item));
    assert.ok(list, `no "${item}" on the random screen`);
    await tap(findText(list, item));
    // Made in steps between frames: the board fills while the page goes on.
    const board = await waitForNodes(page, (ns) => title(ns, heading) && made(ns));
    assert.ok(board, `no ${heading} puzzle: ${errors.join(' / ')}\n` + (await dump(page)).map((n) => n.line).join('\n'));
    got.push([board.find((n) => /^Grade: /.test(n.text || '')).text, boardText(board)]);
    if (got.length === 1) await shot(page, 'phone-random-extreme');
    await page.keyboard.press('Escape'); // back to the random screen
    script.push('key back', 'frames 60');
  }
  assert.deepEqual(errors, []);
  await ctx.close();
  for (const [, text] of got) assert.ok(text.replace(/\./g, '').length >= 17, 'too few givens read: ' + text);

  // The same taps from the same seed; the board dumped where the browser read it.
  const lines = [];
  for (const l of script) {
    lines.push(l);
    if (l === 'key back') lines.splice(lines.length - 1, 0, 'dump', 'echo ---');
  }
  const [out] = runDrive(drive, 'en', [lines.join('\n') + '\n'], ['--seed', String(SEED)]);
  const desk = out.split('---\n').slice(0, 2).map((part) => {
    const nodes = parseDump(part);
    return [nodes.find((n) => /^Grade: /.test(n.text || '')).text, boardText(nodes)];
  });
  assert.deepEqual(got, desk);
});

test('phone: the text box takes typed and composed (Japanese) text through the page\'s hidden field', async () => {
  const ctx = await newContext('phone');
  const page = await ctx.newPage();
  await open(page, shared.site.url);
  await tapNode(page, await waitForText(page, 'Daily Questions'), true);
  const daily = await waitForNodes(page, (ns) => ns.some((n) => n.kind === 'textbox'));
  assert.ok(daily, 'no text box on the daily screen:\n' + (await dump(page)).map((n) => n.line).join('\n'));
  const box = daily.find((n) => n.kind === 'textbox');
  await tapNode(page, box, true);
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'text');
  for (let i = 0; i < [...box.text].length; ++i) await page.keyboard.press('Backspace');
  await page.keyboard.type('Ab');
  await page.keyboard.insertText('太郎'); // what an input method commits
  const typed = (ns) => ns.find((n) => n.kind === 'textbox').text;
  const after = await waitForNodes(page, (ns) => typed(ns) === 'Ab太郎');
  assert.equal(typed(after || await dump(page)), 'Ab太郎');
  await shot(page, 'phone-text-box');
  await page.keyboard.press('Enter');
  // Editing ended: the hidden field gives up the focus (phones hide their keyboard).
  await page.waitForFunction(() => !(document.activeElement && document.activeElement.id === 'text'), null,
                             {timeout: STUCK_MS}).catch(() => {});
  assert.notEqual(await page.evaluate(() => document.activeElement && document.activeElement.id), 'text');
  await ctx.close();
});

test('phone: a damaged stored entry is dropped and logged, an unreachable server is not fatal', async () => {
  const ctx = await newContext('phone');
  await ctx.addInitScript(() => {
    if (sessionStorage.getItem('seeded')) return;
    sessionStorage.setItem('seeded', '1');
    localStorage.setItem('velvane-sudoku/nCoin', 'i:twelve');
    localStorage.setItem('velvane-sudoku/BGM', 'no type');
  });
  const page = await ctx.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  // The game addresses its own site relative to the page; the test's site
  // has no server behind games/Sudoku/, so the version report is refused
  // (the game says nothing in a window).
  const serverFailed = page.waitForEvent('response', {
    predicate: (r) => new URL(r.url()).pathname === '/games/Sudoku/info.txt' && r.status() === 404, timeout: STUCK_MS});
  await open(page, shared.site.url);
  await serverFailed;
  assert.ok(log.some((l) => /damaged setting "nCoin"/.test(l)), log.join('\n'));
  assert.ok(log.some((l) => /damaged setting "BGM"/.test(l)), log.join('\n'));
  // Dropped: the balance starts from its default, 10, plus the day's 2.
  assert.equal(await page.evaluate(() => localStorage.getItem('velvane-sudoku/nCoin')), 'i:12');
  assert.equal(await page.evaluate(() => localStorage.getItem('velvane-sudoku/BGM')), null);
  assert.ok(await waitForText(page, 'Velvane Sudoku'));
  assert.deepEqual(errors, []);
  await ctx.close();
});

test('phone: the site can be added to the home screen, and after the first visit it starts and plays offline', async () => {
  const ctx = await newContext('phone');
  const page = await ctx.newPage();
  await open(page, shared.site.url);
  // The service worker has put every file of the site in its cache.
  // It takes the page over as it activates (clients.claim).
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((r) => navigator.serviceWorker.addEventListener('controllerchange', r, {once: true}));
  });
  // Chromium's own judgement: the manifest reads without errors and nothing
  // bars installing but the test's private browsing context.
  const cdp = await ctx.newCDPSession(page);
  const manifest = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, []);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors.map((e) => e.errorId).filter((id) => id !== 'in-incognito'), []);
  await ctx.setOffline(true);
  shared.site.server.closeAllConnections();
  await page.reload();
  await page.waitForFunction(() => window.velvane && window.velvane.ready(), null, {timeout: STUCK_MS});
  assert.ok(await waitForText(page, 'Velvane Sudoku'));
  await shot(page, 'phone-offline');
  await ctx.close();
});
