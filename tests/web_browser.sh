#!/bin/sh
# The browser program in headless Chromium, compared pixel for pixel with the
# headless runner of this build at every key (tests/web/browser_test.mjs).
# Builds the page in build-web/ first and installs the test's npm packages
# from their lockfile. Usage: web_browser.sh BUILD_DIR
set -eu
build=$(cd "${1:?usage: web_browser.sh BUILD_DIR}" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
for tool in node npm emcmake; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (make deps installs it)"; exit 1; }
done
[ -x "$build/sarvelina-script" ] || { echo "FAIL: $build/sarvelina-script is not built"; exit 1; }

"$source/tools/web/build.sh" "$source/build-web" 4
cd "$source/tests/web"
npm ci --no-audit --no-fund --loglevel=error
node browser_test.mjs --site "$source/build-web/site" --offline "$source/build-web/sarvelina-offline.html" \
  --runner "$build/sarvelina-script"
