// What the browser tests and the probe share: a static file server for the
// built site, Debian's chromium through playwright-core, the two devices,
// and reading and tapping the game through its node dump.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { before, after } from 'node:test';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const siteDir = process.env.VELVANE_WEB_SITE || path.join(root, 'build-web/site');
export const shotDir = process.env.VELVANE_WEB_SHOTS || path.join(root, 'build-web/shots');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.md': 'text/plain; charset=utf-8', '.txt': 'text/plain; charset=utf-8', '.woff2': 'font/woff2',
};

// A plain static server on a free loopback port, as any file server would
// serve the site (no code of ours runs on the server side), sending a
// file's pre-compressed .br or .gz sibling to a browser that accepts it.
export async function serveSite(dir = siteDir) {
  const server = http.createServer((req, res) => {
    let p = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    if (p.endsWith('/')) p += 'index.html';
    const file = path.join(dir, path.normalize(p));
    if (!file.startsWith(dir)) { res.writeHead(403); res.end(); return; }
    const accepts = String(req.headers['accept-encoding'] || '');
    const headers = {'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Vary': 'Accept-Encoding'};
    let send = file;
    for (const [ext, name] of [['.br', 'br'], ['.gz', 'gzip']]) {
      if (new RegExp('\\b' + name + '\\b').test(accepts) && fs.existsSync(file + ext)) {
        send = file + ext;
        headers['Content-Encoding'] = name;
        break;
      }
    }
    fs.readFile(send, (err, data) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, headers);
      res.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {server, url: `http://127.0.0.1:${server.address().port}/`};
}

// For a test file: the site served and chromium started before its tests,
// both closed after them. The returned object gets `site` and `browser`.
export function siteForTests() {
  const shared = {site: null, browser: null};
  before(async () => {
    shared.site = await serveSite();
    shared.browser = await launch();
  });
  after(async () => {
    if (shared.browser) await shared.browser.close();
    if (shared.site) shared.site.server.close();
  });
  return shared;
}

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const p of ['/usr/lib/chromium/chromium', '/usr/bin/chromium']) if (fs.existsSync(p)) return p;
  throw new Error('no chromium found: install Debian\'s chromium (bash scripts/setup.sh)');
}

// No name but the loopback server's resolves: the game's own server is then
// unreachable at once on every machine, instead of after however long the
// machine's resolver takes to give up (measured here: 0.05 to 8.5 s).
export function launch() {
  return chromium.launch({executablePath: chromiumPath(), headless: true,
                          args: ['--no-sandbox', '--autoplay-policy=user-gesture-required',
                                 '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1']});
}

// A phone held upright (390 x 844 points, 3 pixels a point, touch) and a desktop window.
export const devices = {
  phone: {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
  desktop: {viewport: {width: 1280, height: 800}, deviceScaleFactor: 1, isMobile: false, hasTouch: false},
};

// How long a wait for something the game does may take before the test
// calls it stuck. Only a test that is failing waits that long: every wait
// ends on the event it waits for, so a slow machine makes the tests slow,
// never wrong.
export const STUCK_MS = 60000;

export async function open(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.velvane && window.velvane.ready(), null, {timeout: STUCK_MS});
}

// Resolves after `n` more display frames of the page (its own
// requestAnimationFrame, which also paces the game's frames).
export function displayFrames(page, n) {
  return page.evaluate((count) => new Promise((resolve) => {
    let left = count;
    const tick = () => (--left <= 0 ? resolve() : requestAnimationFrame(tick));
    requestAnimationFrame(tick);
  }), n);
}

// ----- the dump -----

const lineRe = /^(\w+) x=(\S+) y=(\S+) w=(\S+) h=(\S+)(?: text="((?:[^"\\]|\\.)*)")?(?: image=(\S+))?(?: color=(\S+))?(?: enabled=(\d))?$/;

export function parseDump(text) {
  return text.split('\n').filter(Boolean).map((line) => {
    const m = lineRe.exec(line);
    if (!m) throw new Error('not a dump line: ' + line);
    return {kind: m[1], x: +m[2], y: +m[3], w: +m[4], h: +m[5],
            text: m[6] === undefined ? undefined : m[6].replace(/\\(.)/g, (_, c) => (c === 'n' ? '\n' : c)),
            image: m[7], color: m[8], enabled: m[9] === undefined ? undefined : +m[9], line};
  });
}

export async function dump(page) {
  return parseDump(await page.evaluate(() => window.velvane.dump()));
}

export function findText(nodes, text) {
  return nodes.find((n) => n.kind === 'label' && n.text === text);
}

// Waits until a label shows `text`; null when none does within the time.
export async function waitForText(page, text, ms = STUCK_MS) {
  const end = Date.now() + ms;
  for (;;) {
    const n = findText(await dump(page), text);
    if (n || Date.now() > end) return n || null;
    await page.waitForTimeout(100);
  }
}

// Waits until the dump satisfies `pred`, then for it to settle; the nodes,
// or null when it does not within the time.
export async function waitForNodes(page, pred, ms = STUCK_MS) {
  const end = Date.now() + ms;
  for (;;) {
    const nodes = await dump(page);
    if (pred(nodes)) {
      await settle(page);
      return dump(page);
    }
    if (Date.now() > end) return null;
    await page.waitForTimeout(100);
  }
}

// Waits for transitions to end: two dumps a few frames apart that agree.
export async function settle(page) {
  let last = '';
  for (let i = 0; i < 40; ++i) {
    const now = await page.evaluate(() => window.velvane.dump());
    if (now === last) return;
    last = now;
    await page.waitForTimeout(150);
  }
}

// The puzzle screen's board: 780 x 780 from (10, 490), cell i in column i % 9
// and row i / 9 from the bottom.
export function cellCentre(i) {
  return {x: 10 + 86.67 * (i % 9) + 43.33, y: 490 + 86.67 * Math.floor(i / 9) + 43.33};
}

// The digit label (64 pt) shown on cell i, or undefined.
export function digitOnCell(nodes, i) {
  const c = cellCentre(i);
  return nodes.find((n) => n.kind === 'label' && /^[1-9]$/.test(n.text || '') && n.h > 40 &&
                           Math.abs(n.x + n.w / 2 - c.x) < 20 && Math.abs(n.y + n.h / 2 - c.y) < 20);
}

// ----- touches at design points -----

// A design point (800 x 1400, origin bottom left) in the page's CSS pixels.
export async function pagePoint(page, x, y) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width, height: r.height};
  });
  const s = Math.min(box.width / 800, box.height / 1400);
  const ox = (box.width - 800 * s) / 2, oy = (box.height - 1400 * s) / 2;
  return {x: box.left + ox + x * s, y: box.top + oy + (1400 - y) * s};
}

export async function tapAt(page, x, y, touch) {
  const p = await pagePoint(page, x, y);
  if (touch) await page.touchscreen.tap(p.x, p.y);
  else await page.mouse.click(p.x, p.y);
}

export async function tapNode(page, node, touch) {
  await tapAt(page, node.x + node.w / 2, node.y + node.h / 2, touch);
}

export async function shot(page, name) {
  fs.mkdirSync(shotDir, {recursive: true});
  const file = path.join(shotDir, name + '.png');
  await page.screenshot({path: file});
  return file;
}
