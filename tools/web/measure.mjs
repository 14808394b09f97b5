// The browser page's cold start and size, side by side with a floor: a page
// that only fetches and compiles the same wasm and then draws one canvas.
// Each run is a fresh browser context (no cache, no service worker), page
// and floor in turn, at normal speed and with the processor slowed four
// times as on a low-end phone; the time is that of the first drawing on
// the canvas, on the page's own clock from the navigation's start (any
// version of the page, for a comparison). Then what a first visit loads,
// each file by its gzip -9 -n size. The time from a keypad tap to the
// changed canvas is measured by tests/web/phone_test.mjs.
// Usage: node measure.mjs --modules DIR --site DIR [--runs N] [--compare DIR]
//   (--compare: another build's site, an older one say, timed in the same runs)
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
  options: { modules: { type: 'string' }, site: { type: 'string' }, runs: { type: 'string', default: '7' },
             compare: { type: 'string' } },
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
});
</script></body></html>`;
const floorSite = mkdtempSync(join(tmpdir(), 'sarvelina-floor-'));
writeFileSync(join(floorSite, 'index.html'), FLOOR);
copyFileSync(join(options.site, 'sarvelina.wasm'), join(floorSite, 'sarvelina.wasm'));

async function firstPage(browser, url, slowdown) {
  const context = await browser.newContext();
  await context.addInitScript(() => {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      put.apply(this, args);
      if (window.firstDrawing === undefined) window.firstDrawing = performance.now();
    };
  });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
  await page.goto(url);
  const time = await page.waitForFunction(() => window.firstDrawing, null, { timeout: 30000, polling: 5 });
  const value = await time.jsonValue();
  await context.close();
  return value;
}

const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const gzipped = file => spawnSync('gzip', ['-9', '-n'], { input: readFileSync(file) }).stdout.length;

const site = await serveFolder(options.site, 0);
const floor = await serveFolder(floorSite, 0);
const other = options.compare ? await serveFolder(options.compare, 0) : null;
const address = server => `http://127.0.0.1:${server.address().port}/`;
const siteUrl = address(site);
const browser = await chromium.launch({ executablePath: findChromium(), args: CHROMIUM_ARGS });
try {
  const measured = [['page', siteUrl], ['floor', address(floor)]];
  if (other) measured.push(['compared', address(other)]);
  for (const slowdown of [1, 4]) {
    const times = measured.map(() => []);
    for (let i = 0; i < runs; i += 1) {
      for (const [j, [, url]] of measured.entries()) times[j].push(await firstPage(browser, url, slowdown));
    }
    const floorTime = median(times[1]);
    console.log(`processor slowed x${slowdown}, medians of ${runs} cold starts:`);
    for (const [j, [name]] of measured.entries()) {
      const time = median(times[j]);
      console.log(`  ${name.padEnd(9)} ${time.toFixed(0).padStart(4)} ms, ${(time / floorTime).toFixed(2)}x the floor ` +
                  `(${times[j].map(t => t.toFixed(0)).join(' ')})`);
    }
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
  await page.evaluate(() => Promise.race([navigator.serviceWorker.ready, new Promise(done => setTimeout(done, 2000))]));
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
  if (other) other.close();
  rmSync(floorSite, { recursive: true, force: true });
}
