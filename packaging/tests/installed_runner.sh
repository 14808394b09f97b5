#!/bin/sh
# The installed runner needs nothing from the source or build tree: started
# from an empty folder far from both, with a bare environment, it draws the
# page (font included) and saves, then loads, a circuit file in the folder
# it was started in.
# Usage: installed_runner.sh BUILD_DIR
set -eu
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage/root" cmake --install "$build" --prefix /usr >/dev/null
mkdir "$stage/work" "$stage/work/out"
cd "$stage/work"
status=0
printf '8G{Enter}mi-circuito{Enter}{snap saved}8C{Enter}mi-circuito{Enter}{snap loaded}9' |
  env -i PATH=/usr/bin:/bin "$stage/root/usr/bin/sarvelina-script" --out out - || status=$?
if [ "$status" -ne 0 ]; then
  echo "FAIL: the installed runner exited with status $status"
  exit 1
fi
for file in mi-circuito out/saved.png out/loaded.png out/end.png; do
  if [ ! -s "$file" ]; then
    echo "FAIL: $file was not written in the folder the runner was started in"
    exit 1
  fi
done
# One line of fifteen items, each followed by " ,".
items=$(grep -o ' ,' mi-circuito | wc -l)
if [ "$items" -ne 15 ]; then
  echo "FAIL: the saved circuit has $items items, not 15: $(cat mi-circuito)"
  exit 1
fi
echo "ok: the installed runner drew the page and saved and loaded mi-circuito in $(pwd)"
