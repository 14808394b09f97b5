// The analysis panel beside the program, in Debian's Chromium: its figures
// against sarvelina-solve's JSON for the same circuit (the defaults, a typed
// circuit, a loaded file), to the last digit; the language; the printed
// worksheet and problem; the shared link and the fragments that are no
// circuit. Prints the panel's update time (the first frame against a floor
// page is tools/web/measure.mjs's).
//
// Usage: node analysis_test.mjs --modules DIR --site DIR --offline FILE --solve PATH
// (--modules: the folder whose node_modules holds the packages)
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { parseArgs } from 'node:util';
import { pathToFileURL } from 'node:url';
import { serveFolder } from '../../tools/web/serve.mjs';
import { CHROMIUM_ARGS, findChromium } from './harness.mjs';
import { testPackages } from './packages.mjs';

const { values: options } = parseArgs({
  options: { modules: { type: 'string' }, site: { type: 'string' }, offline: { type: 'string' },
             solve: { type: 'string' } },
});
for (const name of ['modules', 'site', 'offline', 'solve']) {
  if (!options[name]) throw new Error(`--${name} is missing`);
}
const { chromium } = testPackages(options.modules);
for (const tool of ['pdftotext', 'pdfimages']) {
  if (spawnSync(tool, ['-v']).error) throw new Error(`${tool} is not installed (poppler-utils; make deps installs it)`);
}

const work = mkdtempSync(join(tmpdir(), 'sarvelina-analysis-'));
let checks = 0;
let failures = 0;
function check(ok, what) {
  checks += 1;
  if (!ok) {
    failures += 1;
    console.log(`FAIL: ${what}`);
  }
  return ok;
}

// ---- What sarvelina-solve says -------------------------------------------
function solve(...args) {
  const run = spawnSync(resolve(options.solve), ['--format', 'json', ...args], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`sarvelina-solve ${args.join(' ')}: ${run.stderr}`);
  return JSON.parse(run.stdout);
}

// Every figure of a report ({value, text}) and every word (a region's
// name, a limiting side) by its path, as the panel marks them.
// The page's own figures ("page") are the derivation's, which shows them;
// a figure the circuit leaves undefined has no text.
function figuresOf(report, path = '', into = new Map()) {
  if (report === null || typeof report !== 'object' || path === 'page') return into;
  if ('text' in report && 'value' in report && report.text !== null) into.set(path, String(report.text).trim());
  for (const [key, member] of Object.entries(report)) {
    const inner = path ? `${path}.${key}` : key;
    if (member !== null && typeof member === 'object') figuresOf(member, inner, into);
  }
  return into;
}

async function panelFigures(page) {
  return new Map(await page.$$eval('#analysis [data-path].figure', cells =>
    cells.map(cell => [cell.dataset.path, cell.textContent])));
}

async function comparePanel(page, expected, what) {
  // The page's own document for the circuit it shows, member by member.
  const inPage = await page.evaluate(() => {
    const analysis = window.Module.analysis;
    return analysis.report(analysis.readLink(document.getElementById('analysis').dataset.shown));
  });
  check(JSON.stringify(inPage) === JSON.stringify(expected), `${what}: the page's JSON document differs from the solver's`);
  const shown = await panelFigures(page);
  const wanted = figuresOf(expected);
  let ok = check(wanted.size > 20, `${what}: the solver's report has only ${wanted.size} figures`);
  for (const [path, text] of wanted) {
    ok = check(shown.get(path) === text, `${what}: ${path} is "${shown.get(path)}", the solver says "${text}"`) && ok;
  }
  for (const path of shown.keys()) ok = check(wanted.has(path), `${what}: the panel shows ${path}, the solver does not`) && ok;
  return ok;
}

// ---- The page ----------------------------------------------------------------
const settled = page => page.waitForFunction(() => {
  const state = document.getElementById('page').dataset.state;
  return state === 'waiting' || state === 'ended';
}, null, { timeout: 20000 });
const updates = page => page.evaluate(() => Number(document.getElementById('analysis').dataset.updates || 0));
// The panel has shown at least this many circuits.
const shownCount = (page, count) => page.waitForFunction(wanted =>
  Number((document.getElementById('analysis') || { dataset: {} }).dataset.updates || 0) >= wanted, count,
  { timeout: 20000 });

const NAMED = { Enter: 'Enter' };
async function type(page, keys) {
  for (const key of keys) {
    await page.keyboard.press(key.startsWith('{') ? NAMED[key.slice(1, -1)] : key === ' ' ? 'Space' : key);
    await settled(page);
  }
}
const chars = text => [...text];
const line = text => [...chars(text), '{Enter}'];

const TYPED = { R1: '22000', R2: '4700', RC: '3300', RE: '470', RL: '10000', HFE: '150', VCC: '15', VS: '20',
                C1: '10', C2: '22' };
// The value form asks in this order.
const FORM_ORDER = ['R1', 'R2', 'RC', 'RE', 'RL', 'HFE', 'VCC', 'VS', 'C1', 'C2'];

async function openPage(browser, url, contextOptions = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, ...contextOptions });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', error => errors.push(error.message));
  page.on('dialog', dialog => { errors.push(`a dialog: ${dialog.message()}`); dialog.dismiss(); });
  await page.goto(url);
  await settled(page);
  return { context, page, errors };
}

async function storedFile(page, name) {
  return page.evaluate(name => new Promise((done, failed) => {
    const request = indexedDB.open('sarvelina');
    request.onerror = () => failed(request.error);
    request.onsuccess = () => {
      const read = request.result.transaction('archivos').objectStore('archivos').get(name);
      read.onsuccess = () => done(read.result ? Array.from(read.result) : null);
      read.onerror = () => failed(read.error);
    };
  }), name);
}

async function pdfText(page, name) {
  const file = join(work, `${name}.pdf`);
  await page.emulateMedia({ media: 'print' });
  await page.pdf({ path: file, format: 'A4' });
  await page.emulateMedia({ media: 'screen' });
  const text = spawnSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' }).stdout;
  const images = spawnSync('pdfimages', ['-list', file], { encoding: 'utf8' }).stdout.split('\n').slice(2)
    .filter(Boolean).map(row => row.trim().split(/\s+/)).map(cells => ({ width: +cells[3], height: +cells[4] }));
  return { file, text, images };
}

// ---- The checks ----------------------------------------------------------------

// Spanish by default: the defaults, keys that change nothing, a typed circuit, a load.
async function followsTheProgram(browser, url) {
  const { context, page, errors } = await openPage(browser, url, { locale: 'es-ES' });
  await shownCount(page, 1);
  check(await page.getAttribute('#analysis', 'lang') === 'es', 'a Spanish browser shows a Spanish panel');
  check((await page.textContent('#analysis-toggle')).includes('Análisis'), 'the fold toggle says "Análisis"');
  await comparePanel(page, solve(), 'the defaults');
  await page.focus('#page');

  // Screens and ignored keys change no value: the panel stays as it is.
  const before = await page.innerHTML('#analysis-report');
  const count = await updates(page);
  await type(page, ['2', '3', '4', '5', ' ', 'x', '1']);
  check(await updates(page) === count && await page.innerHTML('#analysis-report') === before,
        'keys that change no value leave the panel as it was');

  await type(page, ['6', ...FORM_ORDER.flatMap(name => line(TYPED[name])), 'S']);
  await settled(page);
  const typed = solve(...FORM_ORDER.flatMap(name => ['--set', `${name}=${TYPED[name]}`]));
  await comparePanel(page, typed, 'a typed circuit');
  const times = [Number(await page.getAttribute('#analysis', 'data-update-ms'))];
  // The plots are drawn as they come into view.
  await page.locator('#analysis section.plots').scrollIntoViewIfNeeded();
  await page.waitForFunction(() => document.querySelectorAll('#analysis figure.plot > svg').length === 3);
  const plotTime = Number(await page.getAttribute('#analysis', 'data-plots-ms'));
  check(await page.$$eval('#analysis figure.plot > svg', svgs => svgs.every(svg =>
    svg.getAttribute('role') === 'img' && document.getElementById(svg.getAttribute('aria-labelledby')).textContent)),
        'each plot is an image named by its caption');

  // Saved, the defaults again, and the file loaded back.
  await type(page, ['8', 'G', '{Enter}', ...line('clase.cir')]);
  await type(page, ['7']);
  await comparePanel(page, solve(), 'key 7');
  times.push(Number(await page.getAttribute('#analysis', 'data-update-ms')));
  await type(page, ['8', 'C', '{Enter}', ...line('clase.cir')]);
  const file = join(work, 'clase.cir');
  writeFileSync(file, Buffer.from(await storedFile(page, 'clase.cir')));
  await comparePanel(page, solve(file), 'a loaded file');
  times.push(Number(await page.getAttribute('#analysis', 'data-update-ms')));

  // The same changes with the processor slowed down four times, as on a low-end phone.
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  const slow = [];
  for (const keys of [['7'], ['8', 'C', '{Enter}', ...line('clase.cir')], ['7']]) {
    await type(page, keys);
    slow.push(Number(await page.getAttribute('#analysis', 'data-update-ms')));
  }
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  const worst = list => Math.max(...list);
  console.log(`MEASURED: panel update ${times.map(t => t.toFixed(1)).join(', ')} ms; ` +
              `CPU throttled 4x ${slow.map(t => t.toFixed(1)).join(', ')} ms; ` +
              `the three plots drawn in ${plotTime.toFixed(1)} ms as they came into view`);
  check(worst(times) < 20, `the panel's update takes ${worst(times)} ms (goal under 20 ms)`);
  check(worst(slow) < 60, `the panel's update takes ${worst(slow)} ms with the CPU throttled 4x (goal under 60 ms)`);
  check(errors.length === 0, `page errors: ${errors.join('; ')}`);
  await context.close();
}

async function language(browser, url) {
  const { context, page, errors } = await openPage(browser, url, { locale: 'en-GB' });
  await shownCount(page, 1);
  check(await page.getAttribute('#analysis', 'lang') === 'en', 'an English browser shows an English panel');
  check((await page.textContent('#analysis-toggle')).includes('Analysis'), 'the fold toggle says "Analysis"');
  check((await page.textContent('#print-sheet')) === 'Print worksheet', 'the print control is in English');
  check((await page.textContent('#restart')) === 'Restart', "the page's own controls are in English");
  check(await page.textContent('#keypad [data-key="{Enter}"]') === 'Enter', 'the keypad is in English');
  await page.focus('#page');
  await page.waitForFunction(() => document.getElementById('hint').textContent.startsWith('Keys go to the program'));
  const pageText = await page.textContent('#page-text');
  check(pageText.includes('Analizador de Amplificadores'), "the program's page stays in Spanish");

  // The switch, and the fold, are remembered across a reload.
  await page.click('.analysis-languages button[data-language="es"]');
  check(await page.getAttribute('#analysis', 'lang') === 'es', 'the switch turns the panel to Spanish');
  check((await page.textContent('#restart')) === 'Reiniciar', "the switch turns the page's controls to Spanish");
  check(await page.textContent('#keypad [data-key="{Enter}"]') === 'Intro', 'the switch turns the keypad to Spanish');
  await page.click('#analysis-toggle');
  check(await page.isHidden('#analysis-body'), 'the toggle folds the panel');
  await page.reload();
  await settled(page);
  await page.waitForSelector('#analysis-toggle');
  check(await page.getAttribute('#analysis', 'lang') === 'es', 'the language chosen is remembered');
  check(await page.isHidden('#analysis-body'), 'the fold is remembered');
  check(await page.getAttribute('#analysis-toggle', 'aria-expanded') === 'false', 'the toggle says it is folded');
  await page.click('#analysis-toggle');
  check(await page.isVisible('#analysis-body'), 'the toggle opens the panel again');
  check(errors.length === 0, `page errors: ${errors.join('; ')}`);
  await context.close();
}

async function printing(browser, url) {
  const { context, page } = await openPage(browser, url, { locale: 'es-ES' });
  await shownCount(page, 1);
  const report = solve();
  const figures = figuresOf(report);
  const sheet = await pdfText(page, 'hoja');
  const missing = [...figures.values()].filter(text => !sheet.text.includes(text));
  check(missing.length === 0, `the printed worksheet lacks ${missing.join(', ')}`);
  for (const control of ['Imprimir hoja', 'Compartir', 'Reiniciar', 'Español']) {
    check(!sheet.text.includes(control), `the printed worksheet shows the control "${control}"`);
  }
  check(sheet.images.some(image => image.width === 640 && image.height === 480),
        `the printed worksheet holds the 4:3 circuit picture (images: ${JSON.stringify(sheet.images)})`);
  for (const title of ['Rectas de carga y punto Q', 'Formas de onda', 'Respuesta en frecuencia']) {
    check(sheet.text.includes(title), `the printed worksheet lacks the plot "${title}"`);
  }

  // The problem: the values and the circuit, none of the computed figures.
  await page.evaluate(() => { window.print = () => {}; });
  await page.click('#print-problem');
  const problem = await pdfText(page, 'problema');
  const given = new Set([...figures].filter(([path]) => /^(values|options)\./.test(path)).map(([, text]) => text));
  for (const [path, text] of figures) {
    if (path.startsWith('values.')) {
      check(problem.text.includes(text), `the printed problem lacks the value ${path} ${text}`);
    } else if (!given.has(text)) {
      check(!problem.text.includes(text), `the printed problem shows the answer ${path} ${text}`);
    }
  }
  check(problem.images.some(image => image.width === 640 && image.height === 480),
        'the printed problem holds the circuit picture');
  spawnSync('pdftoppm', ['-png', '-r', '60', '-f', '1', '-l', '1', sheet.file, join(work, 'hoja')]);
  await context.close();
}

const HOSTILE = {
  html: '#c=<img src=x onerror="window.pwned=1">',
  script: '#<script>window.pwned=1</script>',
  escaped: `#c=${encodeURIComponent('<svg onload="window.pwned=1">')}`,
  long: `#c=${'1'.repeat(1_000_000)}`,
  sixteen: `#c=${Array.from({ length: 16 }, (_, i) => i + 1).join(',')}`,
  fourteen: `#c=${Array.from({ length: 14 }, (_, i) => i + 1).join(',')}`,
  other: '#x=1',
};

async function sharing(browser, url) {
  // A typed circuit, shared.
  const first = await openPage(browser, url, { locale: 'es-ES' });
  await shownCount(first.page, 1);
  await first.page.focus('#page');
  await type(first.page, ['6', ...FORM_ORDER.flatMap(name => line(TYPED[name])), 'S']);
  await type(first.page, ['8', 'G', '{Enter}', ...line('mio.cir')]);
  const saved = await storedFile(first.page, 'mio.cir');
  await first.page.click('#share');
  const link = await first.page.waitForFunction(() => document.getElementById('analysis').dataset.link)
    .then(handle => handle.jsonValue());
  const fragment = link.slice(link.indexOf('#'));
  check(/^#c=[-.0-9E+,]+$/.test(fragment) && fragment.split(',').length === 15,
        `the link carries the fifteen numbers: ${fragment}`);
  await first.context.close();

  // Opened in a fresh browser: stored as "compartido", shown at once, loaded with 8, C.
  const second = await openPage(browser, `${url}${fragment}`, { locale: 'es-ES' });
  await shownCount(second.page, 1);
  const stored = await storedFile(second.page, 'compartido');
  check(stored !== null && Buffer.from(stored).equals(Buffer.from(saved)),
        'the shared link stores "compartido" with the bytes a save of the circuit writes');
  check(await second.page.isVisible('#files li[data-name="compartido"], #files li:has-text("compartido")'),
        'the file list shows "compartido"');
  const typed = solve(...FORM_ORDER.flatMap(name => ['--set', `${name}=${TYPED[name]}`]));
  writeFileSync(join(work, 'mio.cir'), Buffer.from(saved));
  const fromFile = solve(join(work, 'mio.cir'));
  await comparePanel(second.page, fromFile, 'a shared circuit at once');
  check((await second.page.textContent('#analysis-notice')).includes('compartido'), 'the notice names the file');
  await second.page.focus('#page');
  await type(second.page, ['8', 'C', '{Enter}', ...line('compartido')]);
  await comparePanel(second.page, fromFile, 'the shared circuit loaded with 8, C');
  check(figuresOf(typed).get('steps.2') === figuresOf(fromFile).get('steps.2'), 'the shared ICQ is the typed one');
  check(second.errors.length === 0, `page errors: ${second.errors.join('; ')}`);
  await second.context.close();

  // A circuit whose steps fail: the panel names the step, as the solver does.
  const open = await openPage(browser, `${url}#c=0,0,5000,300,5000,12,.025,.7,200,47,47,600,100,0,0`, { locale: 'es-ES' });
  await open.page.waitForFunction(() => document.getElementById('analysis-report').textContent.includes('VTH'));
  check((await open.page.textContent('#analysis-report')) === 'No se puede calcular VTH: Overflow.',
        `a circuit that cannot be solved shows "${await open.page.textContent('#analysis-report')}"`);
  await open.context.close();

  for (const [name, hostile] of Object.entries(HOSTILE)) {
    const opened = await openPage(browser, `${url}${hostile}`, { locale: 'es-ES' });
    const { page } = opened;
    await shownCount(page, 1);
    await page.waitForFunction(() => document.getElementById('analysis-notice').textContent !== '');
    const notice = await page.textContent('#analysis-notice');
    check(notice === 'El enlace no describe un circuito y se ha ignorado.', `${name}: the notice is "${notice}"`);
    check(await page.evaluate(() => window.pwned === undefined), `${name}: something in the fragment ran`);
    check(await page.$$eval('#analysis img, #analysis script, #analysis svg:not(figure.plot > svg)',
                            found => found.length) === 0 &&
          await page.$$eval('[onerror], [onload]', found => found.length) === 0,
          `${name}: the fragment became an element`);
    check(await storedFile(page, 'compartido') === null, `${name}: a file was stored`);
    await comparePanel(page, solve(), `${name}: the program's own circuit`);
    check(opened.errors.length === 0, `${name}: page errors: ${opened.errors.join('; ')}`);
    await opened.context.close();
  }
}

// After one visit the installed app opens with the network gone, its panel too.
async function installedOffline(browser, url) {
  const { context, page } = await openPage(browser, url, { locale: 'es-ES' });
  await shownCount(page, 1);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await context.setOffline(true);
  await page.reload();
  await settled(page);
  await shownCount(page, 1);
  await comparePanel(page, solve(), 'the app opened offline');
  await context.close();
}

// The offline file carries the panel too.
async function offline(browser) {
  const { context, page } = await openPage(browser, pathToFileURL(resolve(options.offline)).href, { locale: 'es-ES' });
  await shownCount(page, 1);
  await comparePanel(page, solve(), 'the offline page');
  await context.close();
}

// ---- The run ---------------------------------------------------------------
const server = await serveFolder(options.site, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: findChromium(), args: CHROMIUM_ARGS });
try {
  await followsTheProgram(browser, url);
  await language(browser, url);
  await printing(browser, url);
  await sharing(browser, url);
  await offline(browser);
  await installedOffline(browser, url);
} finally {
  await browser.close();
  server.close();
  if (failures) console.log(`the printed pages are kept in ${work}`);
  else rmSync(work, { recursive: true, force: true });
}
console.log(`${checks - failures} passed, ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
