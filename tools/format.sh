#!/bin/sh
# Formats every C and C++ source of the tree by .clang-format.
#   tools/format.sh           rewrites the files that are not formatted
#   tools/format.sh --check   names them and fails, changing nothing
# Without clang-format the check is skipped (status 0, saying so). The tree
# is formatted with clang-format 14, Debian 12's; another version may lay
# out a few lines differently, so clang-format-14 is preferred when both are
# installed (CLANG_FORMAT names another).
set -eu
cd "$(dirname "$0")/.."
mode=apply
case "${1:-}" in
  "") ;;
  --check) mode=check ;;
  *) echo "usage: tools/format.sh [--check]" >&2; exit 2 ;;
esac

format=${CLANG_FORMAT:-}
if [ -z "$format" ]; then
  for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null; then format=$candidate; break; fi
  done
fi
if [ -z "$format" ] || ! command -v "$format" >/dev/null; then
  if [ "$mode" = check ]; then
    echo "SKIP: clang-format is not installed (apt-get install clang-format), so the layout is not checked"
    exit 0
  fi
  echo "clang-format is not installed (apt-get install clang-format)" >&2
  exit 1
fi

# The sources, wherever they are (a checkout or an unpacked source package),
# but not the build folders or the browser test's npm packages.
sources() {
  find src bench fuzz tools packaging tests \
    -name node_modules -prune -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print | sort
}

# A second pass settles the few lines the first leaves for it (a comment
# after a column-aligned table).
if [ "$mode" = apply ]; then
  sources | xargs "$format" -i
  sources | xargs "$format" -i
  exit 0
fi
unformatted=0
for file in $(sources); do
  if ! "$format" "$file" | cmp -s "$file" -; then
    echo "not formatted: $file"
    unformatted=$((unformatted + 1))
  fi
done
if [ "$unformatted" -gt 0 ]; then
  echo "FAIL: $unformatted files differ from .clang-format ($("$format" --version)); tools/format.sh rewrites them"
  exit 1
fi
echo "formatted: every source ($("$format" --version))"
