// Puts the installable app's files beside the page in the site folder: the
// manifest, the icons and the service worker, which names the version of
// this build (a hash of every file it keeps), so that a browser takes a new
// build as a new worker. Usage: node app_files.mjs SHELL_DIR SITE_DIR
import { copyFileSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import { createHash } from 'node:crypto';
import { join } from 'node:path';

const [shell, site] = process.argv.slice(2);
if (!shell || !site) {
  console.error('usage: node app_files.mjs SHELL_DIR SITE_DIR');
  process.exit(2);
}
copyFileSync(join(shell, 'sarvelina.webmanifest'), join(site, 'sarvelina.webmanifest'));
for (const icon of ['icon-192.png', 'icon-512.png']) copyFileSync(join(shell, 'icons', icon), join(site, icon));

const worker = readFileSync(join(shell, 'sarvelina-sw.js'), 'utf8');
const kept = [...worker.match(/const FILES = \[([^\]]*)\]/)[1].matchAll(/'([^']+)'/g)].map(m => m[1]);
const hash = createHash('sha256');
for (const file of kept) hash.update(readFileSync(join(site, file === './' ? 'index.html' : file)));
const out = join(site, 'sarvelina-sw.js');
writeFileSync(`${out}.tmp`, worker.replace('@VERSION@', hash.digest('hex').slice(0, 16)));
renameSync(`${out}.tmp`, out);
