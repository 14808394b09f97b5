#!/bin/sh
# Regenerates the pictures of the README with the headless runner.
# Usage: tools/make_pictures.sh [BUILD_DIR]
set -eu
build=${1:-build}
out=$(dirname "$0")/../docs
printf '{snap complete-circuit}4{snap load-lines}5{snap solution} 9' |
  "$build/sarvelina-script" --out "$out" - >/dev/null
rm -f "$out/end.png"
# The plots of sarvelina-solve, for the defaults and for sweeps.
solve="$build/sarvelina-solve --size 1200x750"
$solve --plot "$out/plot-load-lines.png" >/dev/null
$solve --sweep R2=4000:6500:11 --plot "$out/sweep-r2.png" >/dev/null
$solve --sweep R2=1000:10000:10 --plot "$out/plot-sweep-regions.png" >/dev/null
$solve --wave "$out/plot-wave.png" >/dev/null
$solve --set VS=40 --wave "$out/plot-wave-clipped.png" >/dev/null
$solve --bode "$out/plot-bode.png" >/dev/null
