#!/bin/sh
# The licence at the top of the source tree is the one the package's
# copyright file states: the same holder and the same words.
# Usage: licence_matches.sh LICENSE COPYRIGHT
set -u
licence=$1 copyright=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The copyright's stand-alone licence paragraph, its continuation lines
# unindented and its "." lines blank again.
sed -n '/^License: Expat$/,/^$/p' "$copyright" | sed -n '/^ /p' | sed 's/^ //; s/^\.$//' >"$scratch/stated"
sed '1,/^Copyright/d' "$licence" | sed '/./,$!d' >"$scratch/licence"
failed=0
if ! diff -u "$scratch/stated" "$scratch/licence"; then
  echo "FAIL: $licence and the Expat licence in $copyright differ (- copyright, + LICENSE)"
  failed=1
fi
holder=$(sed -n 's/^Copyright: //p' "$copyright" | head -1)
if ! grep -q "^Copyright (c) $holder\$" "$licence"; then
  echo "FAIL: $licence does not name the holder \"$holder\" of $copyright"
  failed=1
fi
[ "$failed" -eq 0 ] && echo "ok: LICENSE states the copyright file's licence"
exit "$failed"
