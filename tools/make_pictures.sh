#!/bin/sh
# Regenerates the pictures of the README with the headless runner.
# Usage: tools/make_pictures.sh [BUILD_DIR]
set -eu
build=${1:-build}
out=$(dirname "$0")/../docs
printf '{snap complete-circuit}4{snap load-lines}5{snap solution} 9' |
  "$build/sarvelina-script" --out "$out" - >/dev/null
rm -f "$out/end.png"
