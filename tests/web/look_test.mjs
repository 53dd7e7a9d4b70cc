// The browser build's look: with the Theme setting at System (the default)
// the page's prefers-color-scheme chooses it; a stored Light or Dark wins
// over the page's wish. Read off the canvas: the top screen's ground, at a
// point where nothing else is drawn.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { STUCK_MS, devices, open, settle, siteForTests } from './site.mjs';

const shared = siteForTests();

// The canvas pixel at design point (x, y) (origin at the bottom left).
async function groundAt(page, x, y) {
  return page.evaluate(([dx, dy]) => {
    const c = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = c.width;
    copy.height = c.height;
    const g = copy.getContext('2d');
    g.drawImage(c, 0, 0);
    // The design area is letterboxed into the canvas: 800 x 1400 points.
    const s = Math.min(c.width / 800, c.height / 1400);
    const ox = (c.width - 800 * s) / 2, oy = (c.height - 1400 * s) / 2;
    const d = g.getImageData(Math.round(ox + dx * s), Math.round(oy + (1400 - dy) * s), 1, 1).data;
    return [d[0], d[1], d[2]];
  }, [x, y]);
}

const lum = ([r, g, b]) => 0.2126 * r + 0.7152 * g + 0.0722 * b;

test('the page\'s colour scheme chooses the look under System; a stored choice wins', async () => {
  for (const [scheme, stored, dark] of [['light', null, false], ['dark', null, true],
                                         ['dark', 1, false], ['light', 2, true]]) {
    const ctx = await shared.browser.newContext({...devices.desktop, colorScheme: scheme});
    if (stored !== null) {
      await ctx.addInitScript((v) => localStorage.setItem('velvane-sudoku/Theme', 'i:' + v), stored);
    }
    const page = await ctx.newPage();
    await open(page, shared.site.url);
    await settle(page);
    // The ground as drawn once the look is in, or as it stays when it never is.
    const looksRight = (px) => (dark ? lum(px) < 60 : lum(px) > 200);
    let px = await groundAt(page, 60, 1000);
    for (const end = Date.now() + STUCK_MS; !looksRight(px) && Date.now() < end;) {
      await page.waitForTimeout(100);
      px = await groundAt(page, 60, 1000);
    }
    assert.ok(looksRight(px), `page ${scheme}, Theme ${stored}: ground ${px}`);
    await ctx.close();
  }
});
