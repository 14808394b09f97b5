#!/bin/sh
# The page's analysis panel in headless Chromium, against sarvelina-solve of
# this build (tests/web/analysis_test.mjs): its figures, language, printing
# and shared links. Builds the page in build-web/ first and installs the
# test's npm packages from their lockfile. Usage: web_analysis.sh BUILD_DIR
set -eu
build=$(cd "${1:?usage: web_analysis.sh BUILD_DIR}" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
for tool in node npm emcmake pdftotext pdfimages; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (make deps installs it)"; exit 1; }
done
[ -x "$build/sarvelina-solve" ] || { echo "FAIL: $build/sarvelina-solve is not built"; exit 1; }

"$source/tools/web/build.sh" "$source/build-web" 4
cd "$source/tests/web"
npm ci --no-audit --no-fund --loglevel=error
node analysis_test.mjs --site "$source/build-web/site" --offline "$source/build-web/sarvelina-offline.html" \
  --solve "$build/sarvelina-solve"
