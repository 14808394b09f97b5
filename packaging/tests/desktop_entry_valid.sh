#!/bin/sh
# The desktop entry passes desktop-file-validate. The one message allowed is
# the hint that it names more than one main category: the program belongs
# under both Education and Science, and menus may list it in both.
# Usage: desktop_entry_valid.sh ENTRY.desktop
set -u
if ! command -v desktop-file-validate >/dev/null; then
  echo "SKIPPED: desktop-file-validate is not installed (Debian package desktop-file-utils)"
  exit 77
fi
report=$(desktop-file-validate "$1" 2>&1)
status=$?
[ -n "$report" ] && printf '%s\n' "$report"
[ "$status" -eq 0 ] || exit 1
if printf '%s\n' "$report" | grep -v 'contains more than one main category' | grep -q .; then
  echo "FAIL: desktop-file-validate reports more than the main-category hint"
  exit 1
fi
