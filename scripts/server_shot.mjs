// Opens a page of the game's server in headless chromium and saves a PNG:
//   node scripts/server_shot.mjs URL FILE.png [LOCALE] [WIDTHxHEIGHT]
// Prints the answers the page got and anything the page logged.
import { chromium } from '../tests/web/node_modules/playwright-core/index.mjs';
import fs from 'node:fs';

const [url, file, locale = 'en-US', size = '420x800'] = process.argv.slice(2);
const [width, height] = size.split('x').map(Number);
const exe = ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((p) => fs.existsSync(p));
const browser = await chromium.launch({ executablePath: exe, args: ['--no-sandbox'] });
const page = await (await browser.newContext({ viewport: { width, height }, locale })).newPage();
page.on('console', (m) => console.log('console:', m.text()));
page.on('pageerror', (e) => console.log('page error:', e.message));
const answer = await page.goto(url, { waitUntil: 'load' });
console.log(answer.status(), url);
await page.screenshot({ path: file, fullPage: true });
await browser.close();
