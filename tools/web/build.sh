#!/bin/sh
# Builds the browser program with Emscripten and prints what the page loads
# on a first visit, each file by its gzip -9 size, the app's icons apart
# (a browser fetches them only to install the page).
# Usage: tools/web/build.sh BUILD_DIR [JOBS]
set -eu
build=${1:?usage: build.sh BUILD_DIR [JOBS]}
jobs=${2:-4}
cd "$(dirname "$0")/../.."
# Emscripten's own tools run on node and need Debian's node modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# Link-time optimisation takes a tenth off the wasm. Node 20's built-in
# fetch breaks this Emscripten's loader when a build step runs a compiled
# program under node.
if ! log=$(emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=MinSizeRel "-DCMAKE_CXX_FLAGS=-fexceptions -flto" \
  -DCMAKE_EXE_LINKER_FLAGS=-flto "-DCMAKE_CROSSCOMPILING_EMULATOR=node;--no-experimental-fetch" 2>&1); then
  echo "$log"
  exit 1
fi
cmake --build "$build" -j "$jobs" --target sarvelina-web
total=0
icons=0
for file in "$build"/site/*; do
  size=$(gzip -9 -n <"$file" | wc -c)
  case "$file" in
    */icon-*.png) icons=$((icons + size)) ;;
    *) total=$((total + size)) ;;
  esac
  printf '%-40s %8d bytes, %7d gzipped\n' "$file" "$(wc -c <"$file")" "$size"
done
printf '%-40s %26d gzipped\n' "the page loads in all" "$total"
printf '%-40s %26d gzipped\n' "and the app's icons" "$icons"
echo "offline page: $build/sarvelina-offline.html ($(wc -c <"$build/sarvelina-offline.html") bytes)"
