#!/bin/sh
# The browser program in headless Chromium, compared pixel for pixel with the
# headless runner of this build at every key: at a desktop's size with a
# keyboard (tests/web/browser_test.mjs), and on a phone by touch alone
# (tests/web/phone_test.mjs); and the analysis panel beside it against
# sarvelina-solve (tests/web/analysis_test.mjs). Builds the page in
# BUILD_DIR/web and installs the tests' npm packages from their lockfile in BUILD_DIR/web-test, so the
# source tree stays clean. Where the npm registry cannot be reached and the
# packages are not installed yet, the test is skipped (status 77).
# Usage: web_browser.sh BUILD_DIR
set -eu
build=$(cd "${1:?usage: web_browser.sh BUILD_DIR}" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
skip() { echo "SKIP: $1"; exit 77; }
for tool in node npm emcmake; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (make deps installs it)"
done
command -v chromium >/dev/null || command -v chromium-browser >/dev/null || [ -n "${CHROMIUM:-}" ] ||
  skip "chromium is not installed (make deps installs it)"
for program in sarvelina-script sarvelina-solve; do
  [ -x "$build/$program" ] || { echo "FAIL: $build/$program is not built"; exit 1; }
done

# The packages as the lockfile pins them, installed again only when it changes.
packages="$build/web-test"
mkdir -p "$packages"
if ! cmp -s "$source/tests/web/package-lock.json" "$packages/node_modules/.sarvelina-lock.json"; then
  cp "$source/tests/web/package.json" "$source/tests/web/package-lock.json" "$packages/"
  if ! log=$(cd "$packages" && npm ci --prefer-offline --no-audit --no-fund --loglevel=error 2>&1); then
    if ! npm ping --loglevel=error >/dev/null 2>&1; then
      skip "the npm registry cannot be reached and the browser tests' packages (playwright-core, pngjs; Debian has no playwright-core) are not installed"
    fi
    echo "$log"
    echo "FAIL: npm ci could not install the browser tests' packages"
    exit 1
  fi
  cp "$source/tests/web/package-lock.json" "$packages/node_modules/.sarvelina-lock.json"
fi

"$source/tools/web/build.sh" "$build/web" 4
site="$build/web/site"
status=0
node "$source/tests/web/browser_test.mjs" --modules "$packages" --site "$site" \
  --offline "$build/web/sarvelina-offline.html" --runner "$build/sarvelina-script" || status=1
node "$source/tests/web/phone_test.mjs" --modules "$packages" --site "$site" \
  --runner "$build/sarvelina-script" --shots "$build/web-test/shots" || status=1
node "$source/tests/web/analysis_test.mjs" --modules "$packages" --site "$site" \
  --offline "$build/web/sarvelina-offline.html" --solve "$build/sarvelina-solve" || status=1
exit "$status"
