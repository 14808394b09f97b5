#!/bin/sh
# The newest release in the metainfo and the newest entry of the changelog
# both name the version being packaged.
# Usage: release_notes_current.sh VERSION METAINFO CHANGELOG
set -u
version=$1 metainfo=$2 changelog=$3
failed=0
newest_release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | sed 's/.*"\(.*\)"/\1/')
if [ "$newest_release" != "$version" ]; then
  echo "FAIL: the newest release in $metainfo is \"$newest_release\", not $version"
  failed=1
fi
newest_entry=$(sed -n '1s/^sarvelina (\([^)]*\)).*/\1/p' "$changelog")
if [ "$newest_entry" != "$version" ]; then
  echo "FAIL: the changelog's newest entry is \"$newest_entry\", not $version"
  failed=1
fi
[ "$failed" -eq 0 ] && echo "ok: the metainfo and the changelog both begin with $version"
exit "$failed"
