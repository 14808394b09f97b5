// The browser program on a phone, by touch alone, checked against the
// headless runner: every step is a tap (a menu line on the canvas, a keypad
// button) or a character typed on the system keyboard that "Abc" opens, and
// after each the canvas's pixels must equal the runner's snapshot of the
// same key. In portrait and landscape; then the page opening offline after
// one visit, sixty stored files, two tabs, the focus, and the copy control
// without a clipboard API.
//
// Usage: node phone_test.mjs --modules DIR --site DIR --runner PATH [--shots DIR]
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { serveFolder } from '../../tools/web/serve.mjs';
import { testPackages } from './packages.mjs';
import { CHROMIUM_ARGS, Checks, canvasPicture, differences, findChromium, runnerPictures, settled,
         stateOf } from './harness.mjs';

const { values: options } = parseArgs({
  options: { modules: { type: 'string' }, site: { type: 'string' }, runner: { type: 'string' },
             shots: { type: 'string' } },
});
for (const name of ['modules', 'site', 'runner']) {
  if (!options[name]) throw new Error(`--${name} is missing`);
}
const { chromium, PNG } = testPackages(options.modules);
// The page follows the browser's language; the student here reads Spanish.
const SPANISH = { locale: 'es-ES' };
const work = mkdtempSync(join(tmpdir(), 'sarvelina-phone-'));
const checks = new Checks();
const check = (ok, what) => checks.check(ok, what);

// ---- The touch tour --------------------------------------------------------
// "tap:K" taps the canvas on the menu line of key K, "pad:NAME" the keypad's
// button for that key (its data-key, the runner's name), "type:C" types C
// on the system keyboard after "Abc" (and "type:{Enter}" closes it).
const pads = keys => [...keys].map(key => `pad:${key}`);
const typed = text => [...text].map(key => `type:${key}`);
const SESSIONS = {
  tour: [
    // The menu by its lines, then by its buttons; screens 4 and 5 go back by a key.
    'tap:1', 'tap:2', 'tap:3', 'tap:4', 'pad:{Space}', 'tap:5', 'pad:{Space}', 'pad:{Space}', 'tap:7',
    'pad:1', 'pad:2', 'pad:3', 'pad:4', 'pad:{Enter}', 'pad:5', 'pad:{Esc}', 'pad:{Space}', 'pad:7',
    // The value form on the keypad: a refused line, a line corrected with the editing keys.
    'tap:6', ...pads('22000'), 'pad:{Enter}',
    ...pads('4-'), 'pad:{Enter}',
    ...pads('4800'), 'pad:{Left}', 'pad:{Home}', 'pad:{Del}', 'pad:{End}', 'pad:{Backspace}', 'pad:{Right}',
    'pad:{Up}', 'pad:{Down}', 'pad:{Ins}', 'pad:7', 'pad:{Enter}',
    ...pads('3300'), 'pad:{Enter}', ...pads('470'), 'pad:{Enter}', ...pads('1E4'), 'pad:{Enter}',
    ...pads('150'), 'pad:{Enter}', ...pads('15'), 'pad:{Enter}', ...pads('2.5E1'), 'pad:{Enter}',
    ...pads('10'), 'pad:{Enter}', ...pads('10'), 'pad:{Enter}', 'pad:S',
    'tap:4', 'pad:{Space}',
    // A save whose name is typed on the system keyboard, and the end.
    'tap:8', 'tap:G', 'pad:{Enter}', ...typed('prueba.cir'), 'type:{Enter}', 'tap:9',
  ],
  // After a reload: the file loaded back, the break in the middle of a typed line.
  reloaded: [
    'tap:8', 'tap:C', 'pad:{Enter}', ...typed('prueba.cir'), 'type:{Enter}', 'tap:4', 'pad:{Enter}', 'pad:{Space}',
    'tap:6', ...pads('12'), 'pad:{Ctrl+Break}', 'pad:N',
  ],
  // After the restart control.
  restarted: ['tap:2', 'pad:{Ctrl+Break}', 'pad:{Space}'],
};
const runnerItem = step => (step.endsWith(':{Space}') ? ' ' : step.slice(step.indexOf(':') + 1));

// Where the canvas shows key K's menu line ("K)..." or "(K)..."), from the page's text.
async function menuLine(page, key) {
  return page.evaluate(key => {
    const rows = document.getElementById('page-text').textContent.split('\n');
    const canvas = document.getElementById('page');
    const box = canvas.getBoundingClientRect();
    for (let row = 0; row < rows.length; row += 1) {
      const found = [`${key})`, `(${key})`].map(item => rows[row].indexOf(item)).find(at => at >= 0);
      if (found !== undefined) {
        // A cell of the line's words, beyond its key.
        const column = found + 3;
        return { x: box.left + (column + 0.5) / 80 * box.width, y: box.top + (row + 0.5) / 25 * box.height };
      }
    }
    return null;
  }, key);
}

async function send(page, step, what) {
  const [how, key] = [step.slice(0, step.indexOf(':')), step.slice(step.indexOf(':') + 1)];
  if (how === 'tap') {
    const at = await menuLine(page, key);
    if (!check(at !== null, `${what}: no menu line for ${key} on the page`)) return;
    await page.touchscreen.tap(at.x, at.y);
  } else if (how === 'pad') {
    await page.tap(`#keypad [data-key="${key}"]`);
  } else {
    if (await page.evaluate(() => document.activeElement.id !== 'typed')) await page.tap('#abc');
    if (key === '{Enter}') await page.keyboard.press('Enter');
    else await page.keyboard.type(key);
  }
}

let shotIndex = 0;
async function comparePage(page, expected, what) {
  if (!expected) return check(false, `${what}: the runner has no snapshot here`);
  const shown = await canvasPicture(PNG, page);
  const problem = differences(shown, expected);
  if (problem) {
    shotIndex += 1;
    writeFileSync(join(work, `differs-${shotIndex}.png`), PNG.sync.write(shown));
  }
  return check(!problem, `${what}: ${problem}`);
}

// What the program waits for at some steps, as the canvas and the keypad say it.
async function inputShown(page) {
  return page.evaluate(() => ({
    canvas: document.getElementById('page').dataset.input,
    keypad: document.getElementById('keypad').dataset.input,
  }));
}

async function playSession(page, label, name, { onStep } = {}) {
  const steps = SESSIONS[name];
  const pictures = runnerPictures(PNG, options.runner, work, `${label}-${name}`, steps.map(runnerItem));
  await settled(page);
  if (!(await comparePage(page, pictures.at(0), `${label} ${name} at the start`))) return false;
  for (let i = 0; i < steps.length; i += 1) {
    const where = `${label} ${name} after step ${i + 1} (${steps[i]})`;
    await send(page, steps[i], where);
    await settled(page);
    const last = i === steps.length - 1;
    if (last && pictures.ended) {
      check(await stateOf(page) === 'ended', `${where}: the page did not end`);
      return comparePage(page, pictures.end(), where);
    }
    if (!check(await stateOf(page) === 'waiting', `${where}: the page is ${await stateOf(page)}`)) return false;
    if (!(await comparePage(page, pictures.at(i + 1), where))) return false;
    if (onStep) await onStep(steps[i], i);
  }
  return true;
}

// The restart control, tapped after the end: the browser makes a click of
// the tap a little later, and the program starts again.
async function restart(page) {
  await page.tap('#restart');
  await page.waitForFunction(() => document.getElementById('page').dataset.state !== 'ended', null, { timeout: 5000 })
    .catch(async () => { check(false, 'the restart control did not restart'); await page.screenshot({ path: join(work, 'restart.png') }); });
  await settled(page);
}

// The keypad's buttons: big enough for a finger, beside or under the canvas, never over it.
async function checkLayout(page, label, landscape) {
  const layout = await page.evaluate(() => {
    const rect = element => {
      const box = element.getBoundingClientRect();
      return { left: box.left, top: box.top, right: box.right, bottom: box.bottom, width: box.width,
               height: box.height };
    };
    const buttons = [...document.querySelectorAll('#keypad button')].map(rect);
    return { canvas: rect(document.getElementById('page')), keypad: rect(document.getElementById('keypad')),
             buttons, shown: !document.getElementById('keypad').hidden,
             width: innerWidth, height: innerHeight, scrolls: document.documentElement.scrollHeight > innerHeight };
  });
  const { canvas, keypad, buttons } = layout;
  check(layout.shown, `${label}: the keypad is not shown on a touch screen`);
  const small = buttons.filter(b => b.width < 44 || b.height < 44);
  check(small.length === 0, `${label}: ${small.length} keypad buttons are smaller than 44 x 44`);
  const overlaps = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  check(!overlaps(canvas, keypad), `${label}: the keypad covers the canvas`);
  const outside = buttons.filter(b => b.right > layout.width + 0.5 || b.bottom > layout.height + 0.5);
  check(outside.length === 0, `${label}: ${outside.length} keypad buttons are off the screen`);
  check(Math.abs(canvas.width * 3 - canvas.height * 4) <= 4, `${label}: the canvas is ${canvas.width} x ${canvas.height}`);
  if (landscape) {
    check(keypad.left >= canvas.right - 0.5, `${label}: the keypad is not beside the canvas`);
    // All the width beside the keypad, or all the height, at 4:3.
    check(canvas.width >= keypad.left - 1 || canvas.height >= layout.height - 1,
          `${label}: the canvas is ${canvas.width} x ${canvas.height} beside a keypad from x = ${keypad.left}`);
    const restart = await page.evaluate(() => {
      const box = document.getElementById('restart').getBoundingClientRect();
      return box.height > 0 && box.bottom <= innerHeight;
    });
    check(restart, `${label}: the controls are off the screen`);
  } else {
    check(keypad.top >= canvas.bottom - 0.5, `${label}: the keypad is not under the canvas`);
    check(canvas.width >= layout.width - 1, `${label}: the canvas is ${canvas.width} px wide of ${layout.width}`);
  }
}

// Which of two keypad buttons comes first on the screen.
const comesFirst = (page, a, b) => page.evaluate(([a, b]) => {
  const place = key => {
    const box = document.querySelector(`#keypad [data-key="${key}"]`).getBoundingClientRect();
    return [box.top, box.left];
  };
  const [pa, pb] = [place(a), place(b)];
  return pa[0] < pb[0] - 1 || (Math.abs(pa[0] - pb[0]) <= 1 && pa[1] < pb[1]);
}, [a, b]);

async function touchTour(browser, url, label, viewport) {
  const context = await browser.newContext({ ...SPANISH, viewport, hasTouch: true, isMobile: true,
                                             deviceScaleFactor: 2 });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', error => errors.push(error.message));
  await page.goto(url);
  await settled(page);
  await checkLayout(page, label, viewport.width > viewport.height);
  if (options.shots) {
    mkdirSync(options.shots, { recursive: true });
    await page.screenshot({ path: join(options.shots, `phone-${label}-menu.png`) });
  }
  let latency = [];
  let handling = [];
  const onStep = async (step, i) => {
    if (step === 'tap:6') {
      const input = await inputShown(page);
      check(input.canvas === 'line' && input.keypad === 'line', `${label}: a typed line shows ${JSON.stringify(input)}`);
      check(await comesFirst(page, '.', 'S'), `${label}: "." does not come before "S" for a typed line`);
      if (options.shots) await page.screenshot({ path: join(options.shots, `phone-${label}-line.png`) });
    }
    if (step === 'pad:S') {
      const input = await inputShown(page);
      check(input.canvas === 'key', `${label}: the menu shows data-input ${input.canvas}`);
      check(await comesFirst(page, 'S', '.'), `${label}: "S" does not come before "." for a key`);
    }
    // The live region reads out only the row a digit changed.
    if (step === 'pad:2' && SESSIONS.tour[i - 1] === 'tap:6') {
      const changes = await page.textContent('#page-changes');
      check(!changes.includes('\n') && /R1 en Ohms\? 2/.test(changes), `${label}: a digit announced "${changes}"`);
    }
  };
  if (await playSession(page, label, 'tour', { onStep })) {
    await page.reload();
    if (await playSession(page, label, 'reloaded')) {
      await restart(page);
      await playSession(page, label, 'restarted');
    }
  }
  // From a keypad tap to the changed canvas, by the page's clock.
  await page.evaluate(() => {
    window.drawTimes = [];
    const canvas = document.getElementById('page');
    const put = CanvasRenderingContext2D.prototype.putImageData;
    canvas.getContext('2d').putImageData = function (...args) {
      put.apply(this, args);
      window.drawTimes.push(performance.now());
    };
    window.tapTimes = [];
    // The tap is one once the finger leaves the screen.
    document.getElementById('keypad').addEventListener('pointerup', event => {
      window.tapTimes.push(event.timeStamp);
      window.handledTimes.push(performance.now());
    }, { capture: true });
  });
  await restart(page);
  for (const key of ['2', '3', '1', '2', '3', '1']) {
    await page.evaluate(() => { window.drawTimes = []; window.tapTimes = []; window.handledTimes = []; });
    await page.tap(`#keypad [data-key="${key}"]`);
    await settled(page);
    latency.push(await page.evaluate(() => window.drawTimes[0] - window.tapTimes[0]));
    handling.push(await page.evaluate(() => window.drawTimes[0] - window.handledTimes[0]));
  }
  latency = latency.sort((a, b) => a - b);
  handling = handling.sort((a, b) => a - b);
  console.log(`${label}: keypad tap to changed canvas ${latency.map(t => t.toFixed(1)).join(', ')} ms ` +
              `(median ${latency[3].toFixed(1)} ms; a frame is 16.7 ms), of which the page's own handling ` +
              `${handling.map(t => t.toFixed(1)).join(', ')} ms`);
  check(errors.length === 0, `${label}: errors on the page: ${errors.join('; ')}`);
  await context.close();
}

// ---- Offline, installable ------------------------------------------------
async function offline(browser, url) {
  const context = await browser.newContext({ ...SPANISH, viewport: { width: 390, height: 844 }, hasTouch: true,
                                             isMobile: true });
  const page = await context.newPage();
  await page.goto(url);
  await settled(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const response = await fetch(link.href);
    return { url: link.href, text: await response.text() };
  });
  let parsed = null;
  try {
    parsed = JSON.parse(manifest.text);
  } catch (error) {
    check(false, `the manifest does not parse: ${error.message}`);
  }
  if (parsed) {
    check(parsed.display === 'standalone' && parsed.start_url && /es/.test(parsed.lang),
          `the manifest says ${manifest.text}`);
    for (const size of [192, 512]) {
      const icon = parsed.icons.find(i => i.sizes === `${size}x${size}` && i.purpose === 'maskable');
      if (!check(icon, `the manifest has no maskable ${size} px icon`)) continue;
      const bytes = await page.evaluate(async src => [...new Uint8Array(await (await fetch(src)).arrayBuffer())],
                                        new URL(icon.src, manifest.url).href);
      const picture = PNG.sync.read(Buffer.from(bytes));
      check(picture.width === size && picture.height === size, `${icon.src} is ${picture.width} x ${picture.height}`);
    }
  }
  await context.setOffline(true);
  await page.reload();
  await settled(page).catch(() => {});
  check(await stateOf(page).catch(() => 'gone') === 'waiting', 'offline, the page did not open after one visit');
  const first = runnerPictures(PNG, options.runner, work, 'offline', []);
  await comparePage(page, first.at(0), 'offline, the first page');
  await context.close();
}

// A new build on the server: the page that runs keeps running, the new
// version's worker takes over for the next visit, and the page says so.
async function newVersion(browser) {
  const site = join(work, 'site');
  cpSync(options.site, site, { recursive: true });
  const server = await serveFolder(site, 0);
  const context = await browser.newContext(SPANISH);
  const page = await context.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await settled(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const worker = join(site, 'sarvelina-sw.js');
  writeFileSync(worker, readFileSync(worker, 'utf8').replace(/const VERSION = '([^']*)'/, "const VERSION = '$1-new'"));
  await page.reload();
  await settled(page);
  await page.waitForFunction(() => /versión nueva/.test(document.getElementById('status').textContent), null,
                             { timeout: 10000 }).catch(() => check(false, 'a new version was not announced'));
  const notice = await page.textContent('#status');
  check(!notice.includes('\n'), `the new version's notice is "${notice}"`);
  const caches = await page.evaluate(() => caches.keys());
  check(caches.length === 1 && caches[0].endsWith('-new'), `after the new version the caches are ${caches}`);
  await context.close();
  server.close();
}

// ---- Stored files ----------------------------------------------------------
const canvasWidth = page => page.evaluate(() => document.getElementById('page').getBoundingClientRect().width);
const storedNames = page => page.evaluate(() => new Promise((resolve, reject) => {
  const open = indexedDB.open('sarvelina', 1);
  open.onsuccess = () => {
    const names = open.result.transaction('archivos').objectStore('archivos').getAllKeys();
    names.onsuccess = () => resolve(names.result);
    names.onerror = () => reject(names.error);
  };
  open.onerror = () => reject(open.error);
}));

async function manyFiles(browser, url) {
  const context = await browser.newContext({ ...SPANISH, viewport: { width: 1366, height: 768 } });
  const page = await context.newPage();
  await page.goto(url);
  await settled(page);
  const before = await canvasWidth(page);
  const other = await context.newPage();
  await other.goto(url);
  await settled(other);
  const files = Array.from({ length: 60 }, (_, i) => ({
    name: `circuito-${String(i + 1).padStart(2, '0')}.cir`, mimeType: 'application/octet-stream',
    buffer: Buffer.from(' 1 ,'),
  }));
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#upload')]);
  await chooser.setFiles(files);
  await page.waitForFunction(() => document.querySelectorAll('#files li').length === 60, null, { timeout: 10000 })
    .catch(() => check(false, 'sixty uploaded files are not listed'));
  const after = await canvasWidth(page);
  check(after >= 0.95 * before, `with sixty files the canvas is ${after} px wide, ${before} px with none`);
  // The other tab hears of them.
  await other.waitForFunction(() => document.querySelectorAll('#files li').length === 60, null, { timeout: 5000 })
    .catch(() => check(false, 'the other tab does not list the sixty files'));
  // A delete asks once, then the file leaves the list and the storage.
  let asked = 0;
  page.on('dialog', dialog => { asked += 1; dialog.accept(); });
  await page.click('#files li[data-name="circuito-07.cir"] button.delete');
  await page.waitForSelector('#files li[data-name="circuito-07.cir"]', { state: 'detached', timeout: 5000 })
    .catch(() => check(false, 'a deleted file is still listed'));
  check(asked === 1, `a delete asked ${asked} times`);
  const names = await storedNames(page);
  check(names.length === 59 && !names.includes('circuito-07.cir'), `after a delete the storage holds ${names.length}`);
  await other.waitForSelector('#files li[data-name="circuito-07.cir"]', { state: 'detached', timeout: 5000 })
    .catch(() => check(false, 'the other tab still lists a deleted file'));
  // The other tab loads a file the first one saved, without a reload.
  await page.focus('#page');
  await other.focus('#page');
  for (const key of ['8', 'G', 'Enter', ...'dos.cir', 'Enter']) {
    await page.keyboard.press(key);
    await settled(page);
  }
  await other.waitForSelector('#files li[data-name="dos.cir"]', { timeout: 5000 })
    .catch(() => check(false, 'the other tab does not list a save of the first'));
  for (const key of ['8', 'C', 'Enter', ...'dos.cir', 'Enter']) {
    await other.keyboard.press(key);
    await settled(other);
  }
  // The runner saves in one run and loads in the next, in the same folder.
  const load = ['8', 'C', '{Enter}', ...'dos.cir', '{Enter}'];
  runnerPictures(PNG, options.runner, work, 'first-tab', ['8', 'G', '{Enter}', ...'dos.cir', '{Enter}']);
  const loaded = runnerPictures(PNG, options.runner, work, 'other-tab', load);
  await comparePage(other, loaded.at(load.length), 'the other tab, after loading the first tab\'s save');
  await context.close();
}

// ---- Focus and the keyboard ------------------------------------------------
async function focus(browser, url) {
  const context = await browser.newContext({ ...SPANISH, viewport: { width: 1280, height: 720 } });
  await context.addInitScript(() => {
    // A page served over plain http from another machine has no clipboard API.
    Object.defineProperty(Navigator.prototype, 'clipboard', { get: () => undefined });
  });
  const page = await context.newPage();
  await page.goto(url);
  await settled(page);
  const pictures = runnerPictures(PNG, options.runner, work, 'focus', ['2']);
  // Away to a control, then a click on the black bar beside the page.
  await page.focus('#copy');
  check(/Pulse aquí/.test(await page.textContent('#hint')), 'without the focus the hint does not say so');
  const box = await page.evaluate(() => {
    const b = document.getElementById('page').getBoundingClientRect();
    return { left: b.left, top: b.top, height: b.height };
  });
  check(box.left > 20, `the canvas has no bar beside it (${box.left} px)`);
  await page.mouse.click(box.left / 2, box.top + box.height / 2);
  check(await page.evaluate(() => document.activeElement.id) === 'page', 'a click on the bar left the focus elsewhere');
  check(/F6/.test(await page.textContent('#hint')), 'with the focus the hint does not name F6');
  check(await page.evaluate(() => getComputedStyle(document.getElementById('page')).outlineStyle) !== 'none',
        'the focused canvas shows no outline');
  await page.keyboard.press('2');
  await settled(page);
  await comparePage(page, pictures.at(1), 'a key after a click on the bar');
  // F6 leaves the canvas for the first control and never reaches the program.
  await page.keyboard.press('F6');
  const first = await page.evaluate(() => document.querySelector('#controls button').id);
  check(await page.evaluate(() => document.activeElement.id) === first, 'F6 did not go to the first control');
  await comparePage(page, pictures.at(1), 'after F6');
  await page.keyboard.press('Tab');
  check(await page.evaluate(() => document.activeElement.id) === 'break', 'Tab after F6 did not reach the next control');
  check(/Interrumpir/.test(await page.textContent('#break')), 'the break control is not labelled in Spanish');
  await page.keyboard.press('Shift+Tab');
  check(await page.evaluate(() => document.activeElement.id) === first, 'Shift+Tab did not go back');
  await page.keyboard.press('F6');
  check(await page.evaluate(() => document.activeElement.id) === 'page', 'F6 on a control did not return to the canvas');
  await page.focus('#copy');
  // "Copiar texto" without the clipboard API.
  await page.click('#copy');
  await page.waitForFunction(() => /Texto copiado/.test(document.getElementById('status').textContent), null,
                             { timeout: 3000 }).catch(() => check(false, 'copying without the clipboard API failed'));
  await context.close();
}

// ---- The run ---------------------------------------------------------------
const server = await serveFolder(options.site, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: findChromium(), args: CHROMIUM_ARGS });
try {
  await touchTour(browser, url, 'portrait', { width: 390, height: 844 });
  await touchTour(browser, url, 'landscape', { width: 844, height: 390 });
  await offline(browser, url);
  await newVersion(browser);
  await manyFiles(browser, url);
  await focus(browser, url);
} finally {
  await browser.close();
  server.close();
  if (checks.failures > 0) console.log(`pictures are kept in ${work}`);
  else rmSync(work, { recursive: true, force: true });
}
console.log(checks.summary());
process.exit(checks.failures === 0 ? 0 : 1);
