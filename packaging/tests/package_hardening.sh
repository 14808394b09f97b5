#!/bin/sh
# The package's programs are hardened as Debian's own are. hardening-check
# must say "yes" to all it can see; bookworm's cannot see two things (it
# looks for stack-clash probes only in some forms, and it wants control-flow
# marks that the C library's start-up files lack, so that Debian's own
# programs fail it too), so those two are checked in the compiler's record
# of its options, which every compile unit of the unstripped programs keeps.
# No program may keep the path of the folder it was built in.
# Usage: package_hardening.sh BUILD_DIR SOURCE_DIR [CMAKE_OPTION...]
set -u
build=$1 source=$2
shift 2
for tool in hardening-check:devscripts dpkg-deb:dpkg readelf:binutils; do
  if ! command -v "${tool%%:*}" >/dev/null; then
    echo "SKIPPED: ${tool%%:*} is not installed (Debian package ${tool#*:})"
    exit 77
  fi
done
tree=$build/package-tree
deb=$("$source/packaging/build_package.sh" "$source" "$tree" 4 "$@" | tail -1) || {
  echo "FAIL: the package could not be built"
  exit 1
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb --extract "$deb" "$scratch"
failed=0
for program in "$scratch"/usr/bin/*; do
  name=$(basename "$program")
  report=$(hardening-check "$program")
  printf '%s\n' "$report"
  unseen='Stack clash protection|Control flow integrity'
  if printf '%s\n' "$report" | tail -n +2 | grep -Ev "^ ($unseen):" | grep -v ': yes' | grep -q .; then
    echo "FAIL: hardening-check finds $name unprotected"
    failed=1
  fi
  # DW_AT_producer: "GNU C++20 12.2.0 -mtune=generic ... -fstack-protector-strong ...".
  producers=$(readelf --debug-dump=info "$tree/$name" 2>/dev/null | grep 'DW_AT_producer' | sort -u)
  if [ -z "$producers" ]; then
    echo "FAIL: $tree/$name has no record of its compile options"
    failed=1
  fi
  for flag in -fstack-protector-strong -fstack-clash-protection -fcf-protection -O2; do
    if printf '%s\n' "$producers" | grep -v -e "$flag" -e ': GNU AS' | grep -q .; then
      echo "FAIL: a compile unit of $name was compiled without $flag"
      failed=1
    fi
  done
  if grep -qF "$source" "$tree/$name" "$program"; then
    echo "FAIL: $name keeps the path $source"
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "ok: every program in $(basename "$deb") is hardened as Debian's are"
exit "$failed"
