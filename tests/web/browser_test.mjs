// The browser program in Debian's Chromium, checked against the headless
// runner. Every key is sent only once the page waits, and the runner gets the
// same keys each behind a snapshot, so neither side types ahead; after every
// key the canvas's pixels must equal the runner's snapshot exactly, and the
// page's text in its live region the runner's {text} of the same moment.
//
// Usage: node browser_test.mjs --modules DIR --site DIR --offline FILE --runner PATH
// (--modules: the folder whose node_modules holds the packages)
// Prints the load time, the idle processor use and a closing count line.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { parseArgs } from 'node:util';
import { pathToFileURL } from 'node:url';
import { serveFolder } from '../../tools/web/serve.mjs';
import { testPackages } from './packages.mjs';
import { CHROMIUM_ARGS, Checks, canvasPicture as pictureOf, differences, findChromium, runnerPictures as snapshots,
         settled, stateOf } from './harness.mjs';

const { values: options } = parseArgs({
  options: { modules: { type: 'string' }, site: { type: 'string' }, offline: { type: 'string' },
             runner: { type: 'string' } },
});
for (const name of ['modules', 'site', 'offline', 'runner']) {
  if (!options[name]) throw new Error(`--${name} is missing`);
}
const { chromium, PNG } = testPackages(options.modules);
// The page follows the browser's language; the student here reads Spanish.
const SPANISH = { locale: 'es-ES' };

// ---- The tour ----------------------------------------------------------
// Each session is one run of the program, its keys written as in the runner's
// scripts; "click:#break" is the page's break control, which the runner
// knows as {Ctrl+Break}. A session ends when the program ends, or at a
// reload or restart of the page.
const chars = text => [...text];
const SESSIONS = {
  // Every screen, ignored keys, browser shortcuts, typed values with editing
  // keys (a refused one beeps), refused lines (the accented letter from a
  // dead key, a character typed with AltGr), a save and the end by key 9.
  tour: [
    '2', '3', '4', '5', ' ', '1', '{F1}', 'x', '{F5}', '{Ctrl+R}', '{Ctrl+F}', '{Tab}', '{Esc}',
    '6', ...chars('22000'), '{Enter}',
    ...chars('1ó'), '{Enter}', ...chars('4@'), '{Enter}',
    ...chars('4800'), '{Up}', '{Home}', '{Del}', '{End}', '{Backspace}', '{Left}', '{Ins}', '7', '{Enter}',
    ...chars('3300'), '{Enter}', ...chars('470'), '{Enter}', ...chars('10000'), '{Enter}',
    ...chars('150'), '{Enter}', ...chars('15'), '{Enter}', ...chars('20'), '{Enter}',
    ...chars('10'), '{Enter}', ...chars('10'), '{Enter}', 'S',
    '4', '5', '{Enter}', '3',
    '8', 'G', '{Enter}', ...chars('prueba.cir'), '{Enter}', '9',
  ],
  // After a reload: the saved file loaded back, then the break control in the
  // middle of a typed line.
  reloaded: [
    '8', 'C', '{Enter}', ...chars('prueba.cir'), '{Enter}', '4', '5', ' ',
    '6', ...chars('12'), 'click:#break', 'q',
  ],
  // After the restart control: an uploaded file loaded, then a fatal stop.
  restarted: [
    '8', 'C', '{Enter}', ...chars('subido.cir'), '{Enter}', '5', ' ',
    '8', 'C', '{Enter}', ...chars('noexiste.cir'), '{Enter}', 'z',
  ],
  // The break key itself.
  broken: ['2', '{Ctrl+Break}', ' '],
};

// The browser's name for a runner key, where the two differ.
const NAMED_KEYS = {
  Enter: 'Enter', Esc: 'Escape', Backspace: 'Backspace', Tab: 'Tab', Home: 'Home', End: 'End',
  Left: 'ArrowLeft', Right: 'ArrowRight', Up: 'ArrowUp', Down: 'ArrowDown', Ins: 'Insert', Del: 'Delete',
  'Ctrl+Break': 'Control+Pause', 'Ctrl+R': 'Control+KeyR', 'Ctrl+F': 'Control+KeyF',
};

// Keys a Spanish keyboard types in two presses or with AltGr: the raw
// events its keyboard gives, through the DevTools protocol.
const LAYOUT_KEYS = {
  'ó': [
    { type: 'keyDown', key: 'Dead', code: 'Quote', windowsVirtualKeyCode: 222 },
    { type: 'keyUp', key: 'Dead', code: 'Quote', windowsVirtualKeyCode: 222 },
    { type: 'keyDown', key: 'ó', code: 'KeyO', text: 'ó', windowsVirtualKeyCode: 79 },
    { type: 'keyUp', key: 'ó', code: 'KeyO', windowsVirtualKeyCode: 79 },
  ],
  // AltGr+2, reported as Ctrl+Alt as some systems do.
  '@': [
    { type: 'keyDown', key: '@', code: 'Digit2', text: '@', modifiers: 3, windowsVirtualKeyCode: 50 },
    { type: 'keyUp', key: '@', code: 'Digit2', modifiers: 3, windowsVirtualKeyCode: 50 },
  ],
};

const runnerItem = step => (step.startsWith('click:') ? '{Ctrl+Break}' : step);

// ---- The runner's side ---------------------------------------------------
const work = mkdtempSync(join(tmpdir(), 'sarvelina-browser-'));
let keep = false;

// The runner's snapshots of one session, each key behind a snapshot.
const runnerPictures = (name, steps) => snapshots(PNG, options.runner, work, name, steps.map(runnerItem));

// ---- The browser's side --------------------------------------------------
const canvasPicture = page => pictureOf(PNG, page);

const checks = new Checks();
function check(ok, what) {
  if (!ok) keep = true;
  return checks.check(ok, what);
}

// The page's text, which describes the canvas, is the runner's.
async function compareText(page, expected, what) {
  const shown = await page.textContent('#page-text');
  return check(shown === expected, `${what}: the page's text is\n${shown}\nnot\n${expected}`);
}

async function comparePage(page, expected, what) {
  if (!expected) return check(false, `${what}: the runner has no snapshot here`);
  const shown = await canvasPicture(page);
  const problem = differences(shown, expected);
  if (problem) writeFileSync(join(work, `${what.replace(/[^\w.-]+/g, '_')}.png`), PNG.sync.write(shown));
  return check(!problem, `${what}: ${problem}`);
}

async function send(page, cdp, step) {
  if (step.startsWith('click:')) {
    await page.click(step.slice('click:'.length));
  } else if (LAYOUT_KEYS[step]) {
    for (const event of LAYOUT_KEYS[step]) await cdp.send('Input.dispatchKeyEvent', event);
  } else if (step.startsWith('{')) {
    const name = step.slice(1, -1);
    await page.keyboard.press(NAMED_KEYS[name] || name);
  } else {
    await page.keyboard.press(step === ' ' ? 'Space' : step);
  }
}

// Types one session into the page, comparing at every step.
async function playSession(page, cdp, label, name) {
  const steps = SESSIONS[name];
  const pictures = runnerPictures(name, steps);
  await settled(page);
  if (!(await comparePage(page, pictures.at(0), `${label} ${name} at the start`))) return false;
  if (!(await compareText(page, pictures.textAt(0), `${label} ${name} at the start`))) return false;
  for (let i = 0; i < steps.length; i += 1) {
    await send(page, cdp, steps[i]);
    await settled(page);
    const state = await stateOf(page);
    const last = i === steps.length - 1;
    const where = `${label} ${name} after step ${i + 1} (${steps[i]})`;
    if (last && pictures.ended) {
      check(state === 'ended', `${where}: the page is ${state}, not ended`);
      return comparePage(page, pictures.end(), where);
    }
    if (!check(state === 'waiting', `${where}: the page is ${state}, not waiting`)) return false;
    if (!(await comparePage(page, pictures.at(i + 1), where))) return false;
    if (!(await compareText(page, pictures.textAt(i + 1), where))) return false;
  }
  return true;
}

async function checkEnded(page, label) {
  const status = await page.textContent('#status');
  check(/terminado/.test(status), `${label}: #status says "${status}" after the end`);
  // Keys after the end are no longer the program's.
  await page.keyboard.press('1');
  check(await stateOf(page) === 'ended', `${label}: a key after the end left the page ${await stateOf(page)}`);
}

async function downloadBytes(page, selector) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click(selector)]);
  return { name: download.suggestedFilename(), bytes: readFileSync(await download.path()) };
}

// The whole tour on one page, at its address.
async function tourAt(browser, url, label) {
  const context = await browser.newContext({ ...SPANISH, acceptDownloads: true, viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', error => errors.push(error.message));
  // Everything the page loads comes from where the page itself is.
  const origin = new URL(url).origin;
  const foreign = [];
  page.on('request', request => {
    const from = new URL(request.url());
    if (!['data:', 'blob:'].includes(from.protocol) && from.origin !== origin) foreign.push(request.url());
  });
  const cdp = await context.newCDPSession(page);
  await page.goto(url);

  if (await playSession(page, cdp, label, 'tour')) {
    await checkEnded(page, `${label} tour`);
    const saved = await downloadBytes(page, '#files button[data-file="prueba.cir"]');
    check(saved.name === 'prueba.cir', `${label}: the download is named ${saved.name}`);
    check(saved.bytes.equals(readFileSync(join(work, 'prueba.cir'))),
          `${label}: the downloaded file's bytes differ from the runner's saved file`);
  }

  // A reload keeps the stored file.
  await page.reload();
  if (await playSession(page, cdp, label, 'reloaded')) await checkEnded(page, `${label} reloaded`);

  // Upload the runner's file under a name of its own, then start again.
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#upload')]);
  await chooser.setFiles({ name: 'subido.cir', mimeType: 'application/octet-stream',
                           buffer: readFileSync(join(work, 'prueba.cir')) });
  await page.waitForSelector('#files button[data-file="subido.cir"]');
  writeFileSync(join(work, 'subido.cir'), readFileSync(join(work, 'prueba.cir')));
  check(await page.evaluate(() => document.activeElement.id === 'page'), `${label}: the canvas lost the focus`);
  await page.click('#restart');
  if (await playSession(page, cdp, label, 'restarted')) await checkEnded(page, `${label} restarted`);

  // The restart control also ends a program that is still running.
  await page.click('#restart');
  await settled(page);
  await page.keyboard.press('4');
  await page.click('#restart');
  if (await playSession(page, cdp, label, 'broken')) await checkEnded(page, `${label} broken`);

  check(errors.length === 0, `${label}: errors on the page: ${errors.join('; ')}`);
  check(foreign.length === 0, `${label}: the page fetched ${foreign.join(', ')}`);
  await context.close();
}

// F12's picture, the page's own size and shortcuts, and the idle processor use.
async function pageChecks(browser, url) {
  const context = await browser.newContext({ ...SPANISH, acceptDownloads: true, permissions: ['clipboard-read', 'clipboard-write'] });
  const page = await context.newPage();
  await page.goto(url);
  await settled(page);
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('F12')]);
  const picture = PNG.sync.read(readFileSync(await download.path()));
  check(picture.width === 640 && picture.height === 480, `F12 gives a ${picture.width} x ${picture.height} picture`);
  check(/^sarvelina-\d{4}-\d\d-\d\d-\d{6}\.png$/.test(download.suggestedFilename()),
        `F12's picture is named ${download.suggestedFilename()}`);
  const shown = await canvasPicture(page);
  // Row 240 of the picture shows page row 100.
  check(picture.data.subarray(240 * 640 * 4, 241 * 640 * 4).equals(shown.data.subarray(100 * 640 * 4, 101 * 640 * 4)),
        "F12's picture is not the page as shown");
  check(await stateOf(page) === 'waiting', 'F12 disturbed the program');

  // "Copiar texto" and Ctrl+Insert copy the page's text.
  const text = await page.textContent('#page-text');
  check(text.includes('Sarvelina'), `the page's text is "${text}"`);
  for (const [how, copy] of [['#copy', () => page.click('#copy')],
                             ['Ctrl+Insert', () => page.keyboard.press('Control+Insert')]]) {
    await page.evaluate(() => navigator.clipboard.writeText(''));
    await copy();
    let copied = '';
    for (let tries = 0; tries < 50 && copied !== text; tries += 1) {
      copied = await page.evaluate(() => navigator.clipboard.readText());
      if (copied !== text) await page.waitForTimeout(50);
    }
    check(copied === text, `${how} copied "${copied}"`);
  }
  check(await stateOf(page) === 'waiting', 'copying disturbed the program');

  // A name no folder takes is refused, and the page says so.
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#upload')]);
  await chooser.setFiles({ name: `${'a'.repeat(300)}.cir`, mimeType: 'text/plain', buffer: Buffer.from(' 1 ,') });
  await page.waitForFunction(() => /No se puede/.test(document.getElementById('status').textContent), null,
                             { timeout: 5000 }).catch(() => check(false, 'a refused upload was not reported'));
  check(await page.locator('#files li').count() === 0, 'a refused upload was stored');

  // Shown at the 4:3 shape of its screen, crisp, the canvas itself still the page's size.
  const shape = await page.evaluate(() => {
    const canvas = document.getElementById('page');
    const box = canvas.getBoundingClientRect();
    return { w: box.width, h: box.height, width: canvas.width, height: canvas.height,
             rendering: getComputedStyle(canvas).imageRendering };
  });
  check(Math.abs(shape.w * 3 - shape.h * 4) <= 4, `the page is shown ${shape.w} x ${shape.h}, not 4:3`);
  check(shape.width === 640 && shape.height === 200, `the canvas is ${shape.width} x ${shape.height}`);
  check(shape.rendering === 'pixelated', `the canvas is drawn ${shape.rendering}`);

  // The browser's shortcuts do not fire: every key the program takes is default-prevented.
  await page.evaluate(() => {
    window.notPrevented = [];
    const modifiers = ['Control', 'Shift', 'Alt'];
    window.addEventListener('keydown', event => {
      if (!event.defaultPrevented && !modifiers.includes(event.key)) window.notPrevented.push(event.key);
    });
  });
  for (const key of ['F5', 'Control+KeyR', 'Control+KeyF', 'Tab', 'Backspace', 'Space']) {
    await page.keyboard.press(key);
    await settled(page);
  }
  const notPrevented = await page.evaluate(() => window.notPrevented);
  check(notPrevented.length === 0, `keys left to the browser: ${notPrevented.join(', ')}`);
  check(await page.evaluate(() => document.activeElement.id === 'page'), 'Tab took the focus from the canvas');

  // Alt+Enter: full screen and back.
  await page.keyboard.press('Alt+Enter');
  await page.waitForFunction(() => document.fullscreenElement?.id === 'screen', null, { timeout: 5000 })
    .catch(() => check(false, 'Alt+Enter did not go to full screen'));
  await page.keyboard.press('Alt+Enter');
  await page.waitForFunction(() => !document.fullscreenElement, null, { timeout: 5000 })
    .catch(() => check(false, 'Alt+Enter did not leave full screen'));
  check(await stateOf(page) === 'waiting', 'Alt+Enter disturbed the program');

  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const taskTime = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find(m => m.name === 'TaskDuration').value;
  const start = await taskTime();
  const began = Date.now();
  await new Promise(done => setTimeout(done, 3000));
  const used = (await taskTime()) - start;
  const share = used / ((Date.now() - began) / 1000);
  console.log(`idle page: ${(used * 1000).toFixed(1)} ms of main-thread tasks in 3 s (${(share * 100).toFixed(3)} % of a core)`);
  // The measurement itself costs a little; an idle program costs nothing.
  check(share < 0.01, `the idle page used ${(share * 100).toFixed(2)} % of a core`);
  await context.close();
}

// A browser that refuses storage: the program still runs, and the page says
// that saves last only for the tab.
async function refusedStorage(browser, url) {
  const context = await browser.newContext(SPANISH);
  await context.addInitScript(() => {
    Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('refused', 'SecurityError'); } });
  });
  const page = await context.newPage();
  await page.goto(url);
  await settled(page);
  const status = await page.textContent('#status');
  check(/pestaña/.test(status), `without storage #status says "${status}"`);
  for (const step of ['8', 'G', '{Enter}', ...chars('x.cir'), '{Enter}']) {
    await send(page, null, step);
    await settled(page);
  }
  check(await page.isVisible('#files button[data-file="x.cir"]'), 'without storage a save is not listed');
  await context.close();
}

// Time from navigation start to the first "waiting" of a drawn page, cold, in a fresh context.
async function loadTime(browser, url) {
  const context = await browser.newContext(SPANISH);
  await context.addInitScript(() => {
    new MutationObserver((records, observer) => {
      if (document.getElementById('page')?.dataset.state === 'waiting') {
        window.firstWaiting = performance.now();
        observer.disconnect();
      }
    }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-state'] });
  });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.firstWaiting !== undefined);
  const time = await page.evaluate(() => window.firstWaiting);
  await context.close();
  return time;
}

// ---- The run ---------------------------------------------------------------
const server = await serveFolder(options.site, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: findChromium(), args: CHROMIUM_ARGS });
try {
  const times = [];
  for (let i = 0; i < 3; i += 1) times.push(await loadTime(browser, url));
  times.sort((a, b) => a - b);
  console.log(`first waiting page after ${times.map(t => t.toFixed(0)).join(', ')} ms (median ${times[1].toFixed(0)} ms)`);
  await tourAt(browser, url, 'served');
  await pageChecks(browser, url);
  await refusedStorage(browser, url);
  await tourAt(browser, pathToFileURL(resolve(options.offline)).href, 'offline');
} finally {
  await browser.close();
  server.close();
  if (keep) console.log(`pictures are kept in ${work}`);
  else rmSync(work, { recursive: true, force: true });
}
console.log(checks.summary());
process.exit(checks.failures === 0 ? 0 : 1);
