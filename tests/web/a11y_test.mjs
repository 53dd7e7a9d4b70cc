// The browser build read as a screen reader reads it, through chromium's
// accessibility tree (CDP Accessibility.getFullAXTree): every control has a
// role and a name, and a pack puzzle is solved by the keyboard alone, the
// tree naming the cell under the cursor and its content after every move;
// the live region says the solve.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { STUCK_MS, devices, open, settle, siteForTests } from './site.mjs';

const shared = siteForTests();

async function axTree(cdp) {
  const {nodes} = await cdp.send('Accessibility.getFullAXTree');
  return nodes.filter((n) => !n.ignored);
}
const role = (n) => (n.role && n.role.value) || '';
const name = (n) => (n.name && n.name.value) || '';
const selected = (n) => (n.properties || []).some((p) => p.name === 'selected' && p.value.value === true);

// Polls the tree until `pred` holds of it; the last tree when it never does
// within the time (by default the suite's bound for a stuck game).
async function treeWhere(cdp, pred, ms = STUCK_MS) {
  const end = Date.now() + ms;
  for (;;) {
    const t = await axTree(cdp);
    if (pred(t) || Date.now() > end) return t;
    await new Promise((r) => setTimeout(r, 50));
  }
}

const cellRe = /^row (\d), column (\d), (\d|empty)/;

function solve(grid) {
  const ok = (i, d) => {
    const r = Math.floor(i / 9), c = i % 9;
    for (let k = 0; k < 9; ++k) {
      if (grid[r * 9 + k] === d || grid[k * 9 + c] === d) return false;
      const br = r - (r % 3) + Math.floor(k / 3), bc = c - (c % 3) + (k % 3);
      if (grid[br * 9 + bc] === d) return false;
    }
    return true;
  };
  const i = grid.indexOf(0);
  if (i < 0) return true;
  for (let d = 1; d <= 9; ++d) {
    if (!ok(i, d)) continue;
    grid[i] = d;
    if (solve(grid)) return true;
  }
  grid[i] = 0;
  return false;
}

test('every control has a role and a name; a puzzle is solved by keyboard with the tree read after each move', async () => {
  const ctx = await shared.browser.newContext({...devices.desktop, locale: 'en-US'});
  const page = await ctx.newPage();
  const cdp = await ctx.newCDPSession(page);
  await open(page, shared.site.url);
  await settle(page);

  let tree = await treeWhere(cdp, (t) => t.some((n) => role(n) === 'button' && name(n) === 'Pack Questions'));
  const buttons = tree.filter((n) => role(n) === 'button');
  assert.ok(buttons.length >= 8, `${buttons.length} buttons`);
  for (const b of buttons) assert.ok(name(b).trim().length > 0, 'a button without a name: ' + JSON.stringify(b));

  // Into the first pack's first puzzle through the mirrored controls alone
  // (a screen reader presses a control as a click on its element).
  const press = async (label) => {
    tree = await treeWhere(cdp, (t) => t.some((n) => role(n) === 'button' && name(n) === label));
    await settle(page); // the screen's opening move over
    await page.getByRole('button', {name: label, exact: true}).dispatchEvent('click');
  };
  await press('Pack Questions');
  await press('BeginnerPack-1');
  await press('#1');
  assert.ok(tree.some((n) => role(n) === 'button' && name(n) === '#2, locked'), 'the level screen names its questions');
  tree = await treeWhere(cdp, (t) => t.filter((n) => role(n) === 'gridcell').length === 81);
  const cells = tree.filter((n) => role(n) === 'gridcell');
  assert.equal(cells.length, 81, 'the board as a grid of 81 cells');
  const grid = new Array(81).fill(0);
  for (const c of cells) {
    const m = cellRe.exec(name(c));
    assert.ok(m, 'cell name: ' + name(c));
    grid[(+m[1] - 1) * 9 + (+m[2] - 1)] = m[3] === 'empty' ? 0 : +m[3];
  }
  const givens = grid.slice();
  assert.ok(solve(grid), 'the board read from the tree has a solution');
  for (const r of ['button', 'gridcell', 'grid', 'row', 'status']) {
    assert.ok(tree.some((n) => role(n) === r), `no ${r} in the tree`);
  }
  for (const n of tree.filter((x) => ['button', 'gridcell', 'grid'].includes(role(x)))) {
    assert.ok(name(n).trim(), `a ${role(n)} without a name`);
  }
  // The player's virtual cursor on the board; then only keys.
  await page.locator('[role=gridcell][tabindex="0"]').focus();
  // The first arrow shows the cursor (once the screen's opening flip is over).
  let at = null;
  for (const end = Date.now() + STUCK_MS; !at && Date.now() < end;) {
    await page.keyboard.press('ArrowUp');
    tree = await treeWhere(cdp, (t) => t.some((n) => role(n) === 'gridcell' && selected(n)), 250);
    at = tree.find((n) => role(n) === 'gridcell' && selected(n));
  }
  assert.ok(at, 'an arrow puts the cursor on a cell');
  // An arrow that came in after the look above may still have moved the
  // cursor: read where it is once the screen has settled.
  await settle(page);
  tree = await treeWhere(cdp, (t) => t.some((n) => role(n) === 'gridcell' && selected(n)));
  at = tree.find((n) => role(n) === 'gridcell' && selected(n));
  let [, r0, c0] = cellRe.exec(name(at)).map(Number);
  let pos = {r: r0 - 1, c: c0 - 1};
  let moves = 0;
  for (let i = 0; i < 81; ++i) {
    if (givens[i]) continue;
    const r = Math.floor(i / 9), c = i % 9;
    for (; pos.r < r; ++pos.r) await page.keyboard.press('ArrowDown');
    for (; pos.r > r; --pos.r) await page.keyboard.press('ArrowUp');
    for (; pos.c < c; ++pos.c) await page.keyboard.press('ArrowRight');
    for (; pos.c > c; --pos.c) await page.keyboard.press('ArrowLeft');
    await page.keyboard.press(String(grid[i]));
    ++moves;
    const want = `row ${r + 1}, column ${c + 1}, ${grid[i]}`;
    tree = await treeWhere(cdp, (t) => t.some((n) => role(n) === 'gridcell' && selected(n) && name(n) === want));
    at = tree.find((n) => role(n) === 'gridcell' && selected(n));
    assert.equal(at && name(at), want, `after move ${moves}`);
  }
  assert.ok(moves > 20, `${moves} moves`);
  // The solve said in the live region, the tree's status node.
  const solvedSaid = (t) => t.some((n) => role(n) === 'StaticText' && /^Excellent, best updated ! N: 1, ave: /.test(name(n)));
  tree = await treeWhere(cdp, solvedSaid);
  assert.ok(solvedSaid(tree), 'the live region says the solve: ' +
            await page.evaluate(() => document.querySelector('#velvane-a11y [role=status]').textContent));
  await ctx.close();
});
