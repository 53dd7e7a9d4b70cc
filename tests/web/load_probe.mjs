// Figures of a phone's first and repeat visit (not a test; prints one line
// per figure):
//   node tests/web/load_probe.mjs      (after bash scripts/web.sh build)
// As a 390 x 844 phone on a throttled network (DOWN_KBIT, default 1600
// kbit/s down, 750 up, RTT_MS 150 ms round trip) with the CPU slowed
// CPU_SLOWDOWN times (default 4), in RUNS fresh contexts (default 3), in the
// language of LOCALE (default en-US; ja-JP fetches the Japanese font first):
// - bytes over the network (as served, compressed; chromium's own
//   encodedDataLength) before the first frame, and in all on the first
//   visit once the service worker has its copy (counted by the server, as
//   the worker's requests are not the page's), with any file sent twice;
// - the first frame with every picture of the top screen drawn, from
//   navigation; and on a repeat visit (a reload served by the worker).
import { serveSite, launch, devices } from './site.mjs';

const RUNS = +(process.env.RUNS || 3);
const DOWN = +(process.env.DOWN_KBIT || 1600), RTT = +(process.env.RTT_MS || 150);
const CPU = +(process.env.CPU_SLOWDOWN || 4);
const LOCALE = process.env.LOCALE || 'en-US';
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const kb = (n) => (n / 1024).toFixed(0) + ' KiB';

const site = await serveSite();
// Every byte the server sends (the page's and the service worker's requests).
let sent = 0;
const sentFiles = [];
site.server.on('request', (req, res) => {
  const end = res.end;
  res.end = function(data, ...rest) {
    if (data) { sent += data.length; sentFiles.push(req.url); }
    return end.call(this, data, ...rest);
  };
});
const browser = await launch();
const res = {first: [], before: [], total: [], repeat: [], requests: []};
for (let i = 0; i < RUNS; ++i) {
  const ctx = await browser.newContext({...devices.phone, locale: LOCALE});
  const page = await ctx.newPage();
  const cdp = await ctx.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {offline: false, latency: RTT,
    downloadThroughput: DOWN * 1000 / 8, uploadThroughput: 750 * 1000 / 8});
  await cdp.send('Emulation.setCPUThrottlingRate', {rate: CPU});
  const done = [];
  sent = 0;
  sentFiles.length = 0;
  cdp.on('Network.loadingFinished', (e) => done.push(e.encodedDataLength));
  await page.goto(site.url);
  await page.waitForFunction(() => window.velvane && window.velvane.ready(), null, {timeout: 120000, polling: 50});
  res.first.push(await page.evaluate(() => window.velvane.firstFrameMs()));
  res.marks = await page.evaluate(() => ['pack', 'pictures', 'js', 'wasm', 'runtime', 'fonts', 'main'].map((n) => {
    const m = performance.getEntriesByName('velvane-' + n)[0];
    return n + ' ' + (m ? m.startTime.toFixed(0) : '-');
  }).join(', '));
  res.files = await page.evaluate(() => performance.getEntriesByType('resource').map((r) =>
    r.name.replace(/^.*\//, '') + ' ' + r.startTime.toFixed(0) + '-' + r.responseEnd.toFixed(0)).join('; '));
  res.before.push(done.reduce((a, b) => a + b, 0));
  await page.evaluate(() => window.velvane.laterLoaded());
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    while (!navigator.serviceWorker.controller) await new Promise((r) => setTimeout(r, 50));
  });
  res.total.push(sent);
  res.requests.push(sentFiles.length);
  if (i === 0) res.twice = sentFiles.filter((f, k) => sentFiles.indexOf(f) !== k);
  await page.reload();
  await page.waitForFunction(() => window.velvane && window.velvane.ready(), null, {timeout: 60000, polling: 20});
  res.repeat.push(await page.evaluate(() => window.velvane.firstFrameMs()));
  res.repeatMarks = await page.evaluate(() => ['pack', 'pictures', 'js', 'wasm', 'runtime', 'fonts', 'main'].map((n) => {
    const m = performance.getEntriesByName('velvane-' + n)[0];
    return n + ' ' + (m ? m.startTime.toFixed(0) : '-');
  }).join(', ') + '; files: ' + performance.getEntriesByType('resource').map((r) =>
    r.name.replace(/^.*\//, '') + ' ' + r.startTime.toFixed(0) + '-' + r.responseEnd.toFixed(0)).join('; ') +
    '; page ' + performance.getEntriesByType('navigation').map((n) => n.responseEnd.toFixed(0)).join(''));
  await ctx.close();
}
console.log(`network ${DOWN} kbit/s, ${RTT} ms round trip, CPU slowed ${CPU}x, ${LOCALE}, ${RUNS} runs (medians)`);
console.log(`before the first frame: ${kb(median(res.before))} over the network`);
console.log(`first frame: ${median(res.first).toFixed(0)} ms (min ${Math.min(...res.first).toFixed(0)}, max ${Math.max(...res.first).toFixed(0)})`);
console.log(`  the last run's marks (ms): ${res.marks}; files: ${res.files}`);
console.log(`first visit in all, sent by the server (${median(res.requests)} requests): ${kb(median(res.total))}; ` +
            `fetched twice: ${res.twice.join(' ') || 'none'}`);
console.log(`repeat visit, first frame: ${median(res.repeat).toFixed(0)} ms (min ${Math.min(...res.repeat).toFixed(0)}, max ${Math.max(...res.repeat).toFixed(0)})`);
console.log(`  the last run's marks (ms): ${res.repeatMarks}`);
await browser.close();
site.server.close();
