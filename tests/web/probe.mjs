// Figures of the browser build in headless chromium on localhost (not a
// test; prints one line per figure):
//   node tests/web/probe.mjs          (after bash scripts/web.sh build)
// - navigation to the first frame with every picture of the top screen drawn
//   (the median of RUNS fresh contexts, so nothing is cached);
// - time in the game's frames (its update, layout and canvas calls, between
//   emscripten's pre- and post-main-loop hooks) and the renderer's main-
//   thread time per frame from the DevTools metrics, idle and while a finger
//   is followed over the board;
// - the longest frame of the game (as above) from a tap to the screen it
//   opens, for the day's first opening of the daily screen (its ten
//   questions made) and for a Random Extreme game (its puzzle made), each
//   in a fresh context, on a few dates and seeds;
// - the page's files as built and as served (brotli), and the whole site.
import fs from 'node:fs';
import path from 'node:path';
import { serveSite, launch, devices, open, dump, waitForText, waitForNodes, tapNode, settle, pagePoint, siteDir } from './site.mjs';

const RUNS = +(process.env.RUNS || 7);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const site = await serveSite();
const browser = await launch();

// 1. First drawn top screen.
const first = [], marks = {runtime: [], fonts: [], main: []};
for (let i = 0; i < RUNS; ++i) {
  const ctx = await browser.newContext({...devices.phone, locale: 'en-US'});
  const page = await ctx.newPage();
  await open(page, site.url);
  first.push(await page.evaluate(() => window.velvane.firstFrameMs()));
  for (const k of Object.keys(marks))
    marks[k].push(await page.evaluate((n) => performance.getEntriesByName('velvane-' + n)[0].startTime, k));
  await ctx.close();
}
console.log(`first drawn top screen: median ${median(first).toFixed(0)} ms of ${RUNS} (min ${Math.min(...first).toFixed(0)}, max ${Math.max(...first).toFixed(0)})`);
console.log(`  medians: wasm and content in ${median(marks.runtime).toFixed(0)} ms, fonts registered ${median(marks.fonts).toFixed(0)} ms, main() done ${median(marks.main).toFixed(0)} ms`);

// 2. CPU per frame.
async function perFrame(page, cdp, during) {
  const before = await page.evaluate(() => window.velvane.frameStats());
  const m0 = (await cdp.send('Performance.getMetrics')).metrics;
  await during();
  const after = await page.evaluate(() => window.velvane.frameStats());
  const m1 = (await cdp.send('Performance.getMetrics')).metrics;
  const metric = (ms, name) => ms.find((m) => m.name === name).value;
  const frames = after.count - before.count;
  return {
    frames,
    gameMs: (after.busyMs - before.busyMs) / frames,
    taskMs: ((metric(m1, 'TaskDuration') - metric(m0, 'TaskDuration')) * 1000) / frames,
    sent: after.sent - before.sent,
  };
}

const ctx = await browser.newContext({...devices.phone, locale: 'en-US'});
const page = await ctx.newPage();
const cdp = await ctx.newCDPSession(page);
await cdp.send('Performance.enable');
await open(page, site.url);
await page.waitForTimeout(1500); // the banner in, the music decoded
const idle = await perFrame(page, cdp, () => page.waitForTimeout(3000));
console.log(`idle top screen: ${idle.frames} frames, game ${idle.gameMs.toFixed(3)} ms/frame, renderer main thread ${idle.taskMs.toFixed(3)} ms/frame, ${idle.sent} frames drawn`);

// The puzzle screen, and a finger moved over the board for three seconds.
const pack = await waitForText(page, 'Pack Questions', 3000);
await tapNode(page, pack, true);
await settle(page);
const beginner = await waitForText(page, 'BeginnerPack-1', 3000);
await tapNode(page, beginner, true);
await settle(page);
const q = await pagePoint(page, 160, 1020);
await page.touchscreen.tap(q.x, q.y);
await settle(page);
const idlePuzzle = await perFrame(page, cdp, () => page.waitForTimeout(3000));
console.log(`idle puzzle screen: ${idlePuzzle.frames} frames, game ${idlePuzzle.gameMs.toFixed(3)} ms/frame, renderer main thread ${idlePuzzle.taskMs.toFixed(3)} ms/frame, ${idlePuzzle.sent} frames drawn (its clock label changes each second)`);
const follow = await perFrame(page, cdp, async () => {
  const a = await pagePoint(page, 50, 520), b = await pagePoint(page, 750, 1240);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: a.x, y: a.y}]});
  const steps = 180;
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove',
      touchPoints: [{x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t}]});
    await page.waitForTimeout(16);
  }
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
});
console.log(`finger followed over the board: ${follow.frames} frames, game ${follow.gameMs.toFixed(3)} ms/frame, renderer main thread ${follow.taskMs.toFixed(3)} ms/frame, ${follow.sent} frames drawn`);
await ctx.close();

// 3. The longest frame from a tap until `shown(dump)` holds and the screen
// has settled. The frames are timed by wrapping the page's hooks, so older
// builds are measured alike.
async function longestFrameAfterTap(page, node, shown) {
  await page.evaluate(() => {
    const M = window.Module, pre = M.preMainLoop, post = M.postMainLoop;
    let t0 = 0;
    window.probeLongest = 0;
    M.preMainLoop = () => { t0 = performance.now(); pre(); };
    M.postMainLoop = () => { post(); window.probeLongest = Math.max(window.probeLongest, performance.now() - t0); };
  });
  await tapNode(page, node, true);
  if (!(await waitForNodes(page, shown, 20000))) throw new Error('the screen did not open within 20 s');
  return page.evaluate(() => window.probeLongest);
}
const grey = (ns) => ns.filter((n) => n.kind === 'sprite' && n.color === '160,160,160,255').length;
for (const day of (process.env.DATES || '2024-01-15,2024-06-01,2026-03-14').split(',')) {
  const c = await browser.newContext({...devices.phone, locale: 'en-US', timezoneId: 'UTC'});
  await c.clock.setSystemTime(new Date(day + 'T10:00:00Z'));
  const p = await c.newPage();
  await open(p, site.url);
  const daily = await waitForText(p, 'Daily Questions', 3000);
  await p.waitForTimeout(1500);
  await settle(p);
  // Ten miniatures of at least 17 givens each, under the daily screen's title.
  const ms = await longestFrameAfterTap(p, daily, (ns) => grey(ns) >= 170 && ns.some((n) => n.text === 'Daily Questions' && n.y > 1300));
  console.log(`daily screen, first opening on ${day}: longest frame ${ms.toFixed(1)} ms`);
  await c.close();
}
for (const seed of [1, 2, 3]) {
  const c = await browser.newContext({...devices.phone, locale: 'en-US'});
  const p = await c.newPage();
  await open(p, site.url + '?seed=' + seed);
  await tapNode(p, await waitForText(p, 'Random Questions', 3000), true);
  await waitForText(p, 'Extreme', 3000);
  await settle(p);
  const ms = await longestFrameAfterTap(p, await waitForText(p, 'Extreme', 1000),
                                        (ns) => ns.some((n) => /^Grade: \S/.test(n.text || '')));
  console.log(`Random Extreme, seed ${seed}: longest frame ${ms.toFixed(1)} ms (the puzzle screen's first frame included)`);
  await c.close();
}
await browser.close();
site.server.close();

// 4. Sizes: each file as built, and as served (its .br sibling where there
// is one; the originals only, not the siblings, make up the site).
const kb = (n) => (n / 1024).toFixed(1) + ' KiB';
const served = (p) => (fs.existsSync(p + '.br') ? fs.statSync(p + '.br').size : fs.statSync(p).size);
let all = 0, allServed = 0;
const named = {};
const walk = (dir) => {
  for (const e of fs.readdirSync(dir, {withFileTypes: true})) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) walk(p);
    else if (!/\.(br|gz)$/.test(e.name)) {
      all += fs.statSync(p).size;
      allServed += served(p);
      const m = /^(velvane-sudoku|velvane-first)\.[0-9a-f]+\.(js|wasm|pack)$/.exec(e.name);
      if (m || e.name === 'velvane.js') named[m ? m[1] + '.' + m[2] : e.name] = p;
    }
  }
};
walk(siteDir);
for (const [f, p] of Object.entries(named).sort())
  console.log(`${f}: ${kb(fs.statSync(p).size)}, served (brotli) ${kb(served(p))}`);
console.log(`whole site: ${kb(all)}, served file by file ${kb(allServed)}`);
