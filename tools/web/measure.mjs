// The browser page's cold start and size, side by side with a floor: a page
// that only fetches and compiles the same wasm and then draws one canvas.
// Each run is a fresh browser context (no cache, no service worker), page
// and floor in turn, at normal speed and with the processor slowed four
// times as on a low-end phone; the time is the page's own mark of its first
// drawn page, from the navigation's start. Then what a first visit loads,
// each file by its gzip -9 -n size. The time from a keypad tap to the
// changed canvas is measured by tests/web/phone_test.mjs.
// Usage: node measure.mjs --modules DIR --site DIR [--runs N]
//   (--modules: the folder whose node_modules holds playwright-core, as the
//   browser test installs it in BUILD/web-test)
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { spawnSync } from 'node:child_process';
import { parseArgs } from 'node:util';
import { serveFolder } from './serve.mjs';
import { testPackages } from '../../tests/web/packages.mjs';
import { CHROMIUM_ARGS, findChromium } from '../../tests/web/harness.mjs';

const { values: options } = parseArgs({
  options: { modules: { type: 'string' }, site: { type: 'string' }, runs: { type: 'string', default: '7' } },
});
if (!options.modules || !options.site) {
  console.error('usage: node measure.mjs --modules DIR --site DIR [--runs N]');
  process.exit(2);
}
const { chromium } = testPackages(options.modules);
const runs = Number(options.runs);

const FLOOR = `<!doctype html>
<html><head><meta charset="utf-8"><title>floor</title></head><body>
<canvas id="page" width="640" height="200"></canvas>
<script>
WebAssembly.compileStreaming(fetch('sarvelina.wasm')).then(() => {
  const context = document.getElementById('page').getContext('2d', { alpha: false });
  const image = context.createImageData(640, 200);
  image.data.fill(170);
  context.putImageData(image, 0, 0);
  performance.mark('sarvelina-first-page');
});
</script></body></html>`;
const floorSite = mkdtempSync(join(tmpdir(), 'sarvelina-floor-'));
writeFileSync(join(floorSite, 'index.html'), FLOOR);
copyFileSync(join(options.site, 'sarvelina.wasm'), join(floorSite, 'sarvelina.wasm'));

async function firstPage(browser, url, slowdown) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
  await page.goto(url);
  const time = await page.waitForFunction(() => {
    const mark = performance.getEntriesByName('sarvelina-first-page')[0];
    return mark ? mark.startTime : 0;
  }, null, { timeout: 30000, polling: 5 });
  const value = await time.jsonValue();
  await context.close();
  return value;
}

const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const gzipped = file => spawnSync('gzip', ['-9', '-n'], { input: readFileSync(file) }).stdout.length;

const site = await serveFolder(options.site, 0);
const floor = await serveFolder(floorSite, 0);
const siteUrl = `http://127.0.0.1:${site.address().port}/`;
const floorUrl = `http://127.0.0.1:${floor.address().port}/`;
const browser = await chromium.launch({ executablePath: findChromium(), args: CHROMIUM_ARGS });
try {
  for (const slowdown of [1, 4]) {
    const pageTimes = [];
    const floorTimes = [];
    for (let i = 0; i < runs; i += 1) {
      pageTimes.push(await firstPage(browser, siteUrl, slowdown));
      floorTimes.push(await firstPage(browser, floorUrl, slowdown));
    }
    const [p, f] = [median(pageTimes), median(floorTimes)];
    console.log(`processor x${slowdown}: first page ${p.toFixed(0)} ms, floor ${f.toFixed(0)} ms, ` +
                `${(p / f).toFixed(2)}x (medians of ${runs}; page ${pageTimes.map(t => t.toFixed(0)).join(' ')}, ` +
                `floor ${floorTimes.map(t => t.toFixed(0)).join(' ')})`);
  }

  // A first visit, the service worker's own fetches included.
  const context = await browser.newContext();
  const loaded = new Set();
  context.on('request', request => {
    const url = new URL(request.url());
    if (url.origin === new URL(siteUrl).origin) loaded.add(url.pathname === '/' ? '/index.html' : url.pathname);
  });
  const page = await context.newPage();
  await page.goto(siteUrl);
  await page.waitForFunction(() => document.getElementById('page').dataset.state === 'waiting');
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForTimeout(500);
  let total = 0;
  let icons = 0;
  for (const path of [...loaded].sort()) {
    const size = gzipped(join(options.site, path));
    if (/icon-\d+\.png$/.test(path)) icons += size;
    else total += size;
    console.log(`  ${basename(path).padEnd(24)} ${String(size).padStart(7)} bytes gzip -9 -n`);
  }
  console.log(`a first visit loads ${total} bytes gzipped, the icons ${icons} apart`);

  await context.close();
} finally {
  await browser.close();
  site.close();
  floor.close();
  rmSync(floorSite, { recursive: true, force: true });
}
