#!/bin/sh
# Builds the Debian package as `make package` does and checks it with
# lintian, pedantic tags, notes and experimental ones included: it must have
# nothing to say. Also checks the package's control fields that lintian does
# not.
# Usage: package_lintian.sh BUILD_DIR SOURCE_DIR [CMAKE_OPTION...]
set -u
build=$1 source=$2
shift 2
for tool in lintian:lintian dpkg-shlibdeps:dpkg-dev dpkg-deb:dpkg; do
  if ! command -v "${tool%%:*}" >/dev/null; then
    echo "SKIPPED: ${tool%%:*} is not installed (Debian package ${tool#*:})"
    exit 77
  fi
done
deb=$("$source/packaging/build_package.sh" "$source" "$build/package-tree" 4 "$@" | tail -1) || {
  echo "FAIL: the package could not be built"
  exit 1
}
dpkg-deb --field "$deb" Package Version Section Maintainer Installed-Size Depends
failed=0
# The programs link the system's C++ runtime, not a copy of their own.
fields="Section: education|Depends: .*libc6|Depends: .*libpng16|Depends: .*libstdc++6|Maintainer: [^<]* <[^>]*@[^>]*>"
contents=$(dpkg-deb --contents "$deb")
printf '%s\n' "$contents" | grep -q '/usr/bin/sarvelina$' && fields="$fields|Depends: .*libsdl2"
printf '%s\n' "$contents" | grep -q '/usr/bin/sarvelina-solve$' && fields="$fields|Depends: .*libcairo2|Depends: .*fonts-dejavu-core"
IFS='|'
for field in $fields; do
  if ! dpkg-deb --field "$deb" | grep -q "^$field"; then
    echo "FAIL: the control file lacks \"$field\""
    failed=1
  fi
done
unset IFS
# Its complaints go to standard error (running as root, say); its tags to
# standard output.
status=0
report=$(lintian --pedantic -I -E --tag-display-limit 0 "$deb" 2>"$build/package-tree/lintian.err") || status=$?
if [ -n "$report" ] || [ "$status" -ne 0 ]; then
  [ "$status" -ne 0 ] && cat "$build/package-tree/lintian.err"
  printf '%s\n' "$report"
  echo "FAIL: lintian --pedantic -I -E reports on $(basename "$deb")"
  failed=1
fi
[ "$failed" -eq 0 ] && echo "ok: lintian --pedantic -I -E has nothing to say about $(basename "$deb")"
exit "$failed"
