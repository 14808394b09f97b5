// The analysis panel's script without its comments and blanks, by the same
// minifier Emscripten runs on the program's script (its acorn-optimizer).
// Usage: node minify.mjs EMSCRIPTEN_ROOT IN_FILE OUT_FILE
import { spawnSync } from 'node:child_process';
import { renameSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [emscripten, input, out] = process.argv.slice(2);
if (!emscripten || !input || !out) {
  console.error('usage: node minify.mjs EMSCRIPTEN_ROOT IN_FILE OUT_FILE');
  process.exit(2);
}
const run = spawnSync(process.execPath, [join(emscripten, 'tools', 'acorn-optimizer.js'), input, 'minifyWhitespace'],
                      { encoding: 'utf8', maxBuffer: 1 << 26 });
if (run.status !== 0) {
  console.error(run.stderr || run.error);
  process.exit(1);
}
writeFileSync(`${out}.tmp`, run.stdout);
renameSync(`${out}.tmp`, out);
