// The page in one file that opens from the disk: a browser will not load a
// separate wasm file from file://, so the script and the wasm (as base64)
// go inside the page. Usage: node offline.mjs SITE_DIR OUT_FILE
import { readFileSync, writeFileSync, renameSync } from 'node:fs';
import { join } from 'node:path';

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error('usage: node offline.mjs SITE_DIR OUT_FILE');
  process.exit(2);
}
const page = readFileSync(join(site, 'index.html'), 'utf8');
const script = readFileSync(join(site, 'sarvelina.js'), 'utf8');
const wasm = readFileSync(join(site, 'sarvelina.wasm')).toString('base64');
const tag = '<script src="sarvelina.js"></script>';
if (!page.includes(tag)) throw new Error(`${site}/index.html does not load sarvelina.js`);
if (!page.includes('<script id="early-wasm">')) throw new Error(`${site}/index.html does not fetch its wasm early`);

// Inside a <script> element only "</script" can end it early.
const inline = text => text.replace(/<\/(script)/gi, '<\\/$1');
const loader = `var Module = { wasmBinary: Uint8Array.from(atob("${wasm}"), c => c.charCodeAt(0)) };`;
// The analysis panel comes inside too; the page starts it as it would load it.
const panelStyle = readFileSync(join(site, 'analysis.css'), 'utf8').replace(/<\/(style)/gi, '<\\/$1');
const panelScript = readFileSync(join(site, 'analysis.js'), 'utf8');
// A page from the disk is no installable app: no manifest (its script
// offers the service worker only where it is served).
const offline = page
  .replace(/<script id="early-wasm">[\s\S]*?<\/script>\n?/, '')
  .replace(/<link rel="manifest"[^>]*>\n?/, '')
  .replace(tag, () => `<script>${loader}</script>\n<script>${inline(script)}</script>\n` +
                      `<style>${panelStyle}</style>\n<script>${inline(panelScript)}</script>`);
writeFileSync(`${out}.tmp`, offline);
renameSync(`${out}.tmp`, out);
