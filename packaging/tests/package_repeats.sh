#!/bin/sh
# The package repeats byte for byte: built again from scratch in another
# folder, with the same SOURCE_DATE_EPOCH, it is the same file.
# Usage: package_repeats.sh BUILD_DIR SOURCE_DIR [CMAKE_OPTION...]
set -u
build=$1 source=$2
shift 2
for tool in dpkg-shlibdeps:dpkg-dev dpkg-deb:dpkg; do
  if ! command -v "${tool%%:*}" >/dev/null; then
    echo "SKIPPED: ${tool%%:*} is not installed (Debian package ${tool#*:})"
    exit 77
  fi
done
SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct 2>/dev/null || echo 1798113600)
export SOURCE_DATE_EPOCH
again=$build/package-tree-again
rm -rf "$again"
first=$("$source/packaging/build_package.sh" "$source" "$build/package-tree" 4 "$@" | tail -1) &&
  second=$("$source/packaging/build_package.sh" "$source" "$again" 4 "$@" | tail -1) || {
  echo "FAIL: the package could not be built"
  exit 1
}
if ! cmp "$first" "$second"; then
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  dpkg-deb --extract "$first" "$scratch/first"
  dpkg-deb --extract "$second" "$scratch/second"
  diff -r "$scratch/first" "$scratch/second"
  echo "FAIL: the package built again in $again differs"
  exit 1
fi
rm -rf "$again"
echo "ok: $(basename "$first") built twice, in two folders, is the same file"
