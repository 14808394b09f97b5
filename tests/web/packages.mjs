// The browser tests' npm packages, installed outside the source tree (in the
// build folder) by tests/web_browser.sh, loaded from the folder it names.
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';

export function testPackages(folder) {
  const require = createRequire(join(resolve(folder), 'package.json'));
  return { chromium: require('playwright-core').chromium, PNG: require('pngjs').PNG };
}
