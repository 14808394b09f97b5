#!/bin/sh
# Each manual page formats without a single warning, as man-db formats it for
# a reader (and as lintian checks it).
# Usage: man_pages_clean.sh PAGE.1...
set -u
if command -v man >/dev/null; then
  format() { LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$1"; }
elif command -v groff >/dev/null; then
  format() { groff -man -ww -z -Tutf8 "$1"; }
else
  echo "SKIPPED: neither man nor groff is installed (Debian packages man-db, groff-base)"
  exit 77
fi
failed=0
for page in "$@"; do
  warnings=$(format "$page" 2>&1 >/dev/null)
  status=$?
  if [ "$status" -ne 0 ] || [ -n "$warnings" ]; then
    echo "FAIL: $page (status $status)"
    printf '%s\n' "$warnings"
    failed=1
  else
    echo "ok: $page"
  fi
done
exit "$failed"
