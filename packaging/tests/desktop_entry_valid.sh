#!/bin/sh
# The desktop entry passes desktop-file-validate without a message.
# Usage: desktop_entry_valid.sh ENTRY.desktop
set -u
if ! command -v desktop-file-validate >/dev/null; then
  echo "SKIPPED: desktop-file-validate is not installed (Debian package desktop-file-utils)"
  exit 77
fi
report=$(desktop-file-validate "$1" 2>&1)
status=$?
[ -n "$report" ] && printf '%s\n' "$report"
if [ "$status" -ne 0 ] || [ -n "$report" ]; then
  echo "FAIL: desktop-file-validate reports on $1"
  exit 1
fi
echo "ok: desktop-file-validate has nothing to say about $(basename "$1")"
