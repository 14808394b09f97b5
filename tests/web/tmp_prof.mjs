import { chromium } from 'playwright-core';
import { serveFolder } from '../../tools/web/serve.mjs';
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--disable-gpu'] });
const server = await serveFolder('../../build-web/site', 0);
const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
await page.goto(`http://127.0.0.1:${server.address().port}/`);
await page.waitForSelector('#analysis [data-path="steps.2"]');
const r = await page.evaluate(() => {
  const a = Module.analysis, n = Float32Array.from([50000,5000,5000,300,5000,12,.025,.7,200,47,47,600,100,0,0]);
  const t = []; let t0 = performance.now();
  for (let i = 0; i < 5; i++) a.report(n); t.push(['report', (performance.now() - t0) / 5]); t0 = performance.now();
  for (let i = 0; i < 5; i++) a.picture(n); t.push(['picture', (performance.now() - t0) / 5]); t0 = performance.now();
  for (const k of [0,1,2]) { t0 = performance.now(); let s; for (let i = 0; i < 5; i++) s = a.svg(n, k, false); t.push(['svg' + k, (performance.now() - t0) / 5, s.length]); }
  const s = a.svg(n, 1, false); t0 = performance.now();
  for (let i = 0; i < 5; i++) document.importNode(new DOMParser().parseFromString(s, 'image/svg+xml').documentElement, true);
  t.push(['parse1', (performance.now() - t0) / 5]);
  return t;
});
console.log(JSON.stringify(r));
await browser.close(); server.close();
