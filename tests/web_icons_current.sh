#!/bin/sh
# The browser page's app icons are kept in the source tree (the browser build
# cannot run the native art tool): they must be what the art tool draws
# from the program's transistor today. Usage: web_icons_current.sh BUILD_DIR
set -eu
build=$(cd "${1:?usage: web_icons_current.sh BUILD_DIR}" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
kept="$source/src/backends/web/shell/icons"
# A build without the window or the runner has no art tool (it installs nothing).
[ -x "$build/sarvelina-art" ] || { echo "SKIP: $build/sarvelina-art is not built (a build without the window or the runner)"; exit 77; }
drawn=$(mktemp -d)
trap 'rm -rf "$drawn"' EXIT
"$build/sarvelina-art" web-icons "$drawn"
failed=0
for icon in icon-192.png icon-512.png; do
  if ! cmp -s "$drawn/$icon" "$kept/$icon"; then
    echo "FAIL: $kept/$icon is not what the art tool draws; renew it with: $build/sarvelina-art web-icons $kept"
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "ok: the page's app icons are the art tool's"
exit "$failed"
