#!/bin/sh
# Builds the Debian package from the build tree, as `make package` does, and
# checks it with lintian: no errors; warnings and notes are printed for the
# record. Also checks the package's control fields that lintian does not.
# Usage: package_lintian.sh BUILD_DIR
set -u
build=$1
for tool in lintian:lintian dpkg-shlibdeps:dpkg-dev dpkg-deb:dpkg; do
  if ! command -v "${tool%%:*}" >/dev/null; then
    echo "SKIPPED: ${tool%%:*} is not installed (Debian package ${tool#*:})"
    exit 77
  fi
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if ! cpack --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  echo "FAIL: cpack could not build the package"
  exit 1
fi
deb=$(ls "$scratch"/sarvelina_*.deb)
dpkg-deb --field "$deb" Package Version Section Maintainer Installed-Size Depends
failed=0
fields="Section: education|Depends: .*libc6|Depends: .*libpng16|Maintainer: [^<]* <[^>]*@[^>]*>"
dpkg-deb --contents "$deb" >"$scratch/contents"
grep -q '/usr/bin/sarvelina$' "$scratch/contents" && fields="$fields|Depends: .*libsdl2"
IFS='|'
for field in $fields; do
  if ! dpkg-deb --field "$deb" | grep -q "^$field"; then
    echo "FAIL: the control file lacks \"$field\""
    failed=1
  fi
done
unset IFS
lintian --fail-on error --tag-display-limit 0 --info "$deb" || failed=1
[ "$failed" -eq 0 ] && echo "ok: lintian finds no error in $(basename "$deb")"
exit "$failed"
