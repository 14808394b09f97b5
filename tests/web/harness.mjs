// What the browser tests share: Debian's Chromium, the runner's snapshots of
// a session of keys, the page's state and canvas, and the tally of checks.
import { spawnSync } from 'node:child_process';
import { accessSync, constants, existsSync, mkdirSync, readFileSync } from 'node:fs';
import { delimiter, join, resolve } from 'node:path';

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const folder of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const path = join(folder, name);
      try {
        accessSync(path, constants.X_OK);
        return path;
      } catch {
        // not here
      }
    }
  }
  throw new Error('chromium was not found on PATH (or set CHROMIUM)');
}

// Without these, Chromium keeps trying to reach the network on its own.
export const CHROMIUM_ARGS = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                              '--disable-component-update', '--disable-sync'];

// The runner's snapshots of one session of runner items (its script
// language): at(i) is the page once the program waits before item i, and
// after the last item end() is the page it ends on.
export function runnerPictures(PNG, runner, work, name, items) {
  const out = join(work, name);
  mkdirSync(out, { recursive: true });
  let script = '{snap s0}{text s0}';
  items.forEach((item, i) => { script += `${item}{snap s${i + 1}}{text s${i + 1}}`; });
  const run = spawnSync(resolve(runner), ['--out', out, '-'], { input: script, cwd: work });
  if (run.error) throw run.error;
  if (run.status !== 0 && run.status !== 3) {
    throw new Error(`the runner failed on ${name} (${run.status}): ${run.stderr}`);
  }
  const picture = file => (existsSync(join(out, file)) ? PNG.sync.read(readFileSync(join(out, file))) : null);
  return {
    ended: run.status === 0,
    at: i => picture(`s${i}.png`),
    textAt: i => (existsSync(join(out, `s${i}.txt`)) ? readFileSync(join(out, `s${i}.txt`), 'utf8') : null),
    end: () => picture('end.png'),
  };
}

export const settled = page => page.waitForFunction(() => {
  const state = document.getElementById('page').dataset.state;
  return state === 'waiting' || state === 'ended';
}, null, { timeout: 20000 });
export const stateOf = page => page.evaluate(() => document.getElementById('page').dataset.state);

export async function canvasPicture(PNG, page) {
  const url = await page.evaluate(() => document.getElementById('page').toDataURL('image/png'));
  return PNG.sync.read(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
}

// Why two pictures differ, or null when every pixel is the same.
export function differences(shown, expected) {
  if (shown.width !== expected.width || shown.height !== expected.height) {
    return `the canvas is ${shown.width} x ${shown.height}, the snapshot ${expected.width} x ${expected.height}`;
  }
  let count = 0;
  let first = -1;
  for (let i = 0; i < shown.data.length; i += 4) {
    if (shown.data.readUInt32BE(i) !== expected.data.readUInt32BE(i)) {
      if (first < 0) first = i / 4;
      count += 1;
    }
  }
  if (count === 0) return null;
  return `${count} pixels differ, the first at (${first % shown.width}, ${Math.floor(first / shown.width)})`;
}

// The tally of one test run; a failure prints its line at once.
export class Checks {
  constructor() {
    this.count = 0;
    this.failures = 0;
  }

  check(ok, what) {
    this.count += 1;
    if (!ok) {
      this.failures += 1;
      console.log(`FAIL: ${what}`);
    }
    return ok;
  }

  summary() { return `${this.count - this.failures} passed, ${this.failures} failed`; }
}
