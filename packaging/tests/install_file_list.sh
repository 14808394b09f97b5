#!/bin/sh
# An install into a scratch DESTDIR with the prefix /usr puts exactly the
# expected files in place, with the modes Debian expects, and every hicolor
# PNG icon has the size of the folder it is in.
# Usage: install_file_list.sh BUILD_DIR EXPECTED_LIST APP_ID PROGRAM...
set -eu
build=$1 expected=$2 id=$3
shift 3
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage/root" cmake --install "$build" --prefix /usr >/dev/null

{
  sed "s/@ID@/$id/g" "$expected"
  for program in "$@"; do
    echo "usr/bin/$program"
    echo "usr/share/man/man1/$program.1.gz"
  done
} | LC_ALL=C sort >"$stage/expected"
(cd "$stage/root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$stage/actual"
if ! diff -u "$stage/expected" "$stage/actual"; then
  echo "FAIL: the installed files differ from $expected (- expected, + installed)"
  exit 1
fi

failed=0
while read -r path; do
  case $path in usr/bin/*) want=755 ;; *) want=644 ;; esac
  mode=$(stat -c %a "$stage/root/$path")
  if [ "$mode" != "$want" ]; then
    echo "FAIL: $path has mode $mode, not $want"
    failed=1
  fi
done <"$stage/actual"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
for icon in "$stage"/root/usr/share/icons/hicolor/*x*/apps/*.png; do
  folder=$(basename "$(dirname "$(dirname "$icon")")")
  size=$(od -An -tu1 -j16 -N8 "$icon" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }')
  if [ "$size" != "$folder" ]; then
    echo "FAIL: the icon in $folder is $size"
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "ok: $(wc -l <"$stage/actual") files installed as expected"
exit "$failed"
