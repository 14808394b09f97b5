import { chromium } from 'playwright-core';
import { serveFolder } from '../../tools/web/serve.mjs';
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--disable-gpu'] });
const server = await serveFolder('/tmp/cw/site2', 0);
const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
await page.goto(`http://127.0.0.1:${server.address().port}/`);
await page.waitForSelector('#analysis [data-path="steps.2"]');
await page.focus('#page');
for (let i = 0; i < 4; i++) { await page.keyboard.press('6'); for (const v of ['22000','4700','3300','470','10000','150','15','20','10','22']) { await page.keyboard.type(v); await page.keyboard.press('Enter'); } await page.keyboard.press('S'); await page.waitForTimeout(100); await page.keyboard.press('7'); await page.waitForTimeout(100); }
console.log(await page.evaluate(() => JSON.stringify([window.phases.slice(-6), window.plotMs.slice(-6)])));
await browser.close(); server.close();
