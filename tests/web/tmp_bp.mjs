import { chromium } from 'playwright-core';
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--disable-gpu'] });
const page = await browser.newPage();
await page.setContent('<p>x</p><script>window.bp=0;addEventListener("beforeprint",()=>{window.bp++;});matchMedia("print").addEventListener("change",e=>{window.mm=(window.mm||0)+1});</script>');
await page.pdf({ path: '/tmp/cw/x.pdf' });
console.log(await page.evaluate(() => [window.bp, window.mm]));
await browser.close();
