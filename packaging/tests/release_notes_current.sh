#!/bin/sh
# The newest release in the metainfo and the newest entry of the changelog
# both name the version being packaged, and both the entry and the
# metainfo's description name every program installed.
# Usage: release_notes_current.sh VERSION METAINFO CHANGELOG PROGRAM...
set -u
version=$1 metainfo=$2 changelog=$3
shift 3
failed=0
newest_entry_text=$(sed -n '1,/^ -- /p' "$changelog")
description=$(sed -n '/<description>/,/<\/description>/{p;/<\/description>/q}' "$metainfo")
for program in "$@"; do
  for place in "changelog's newest entry:$newest_entry_text" "metainfo's description:$description"; do
    if ! printf '%s\n' "${place#*:}" | tr -s ' \n' '  ' | grep -Eq "(^|[^-a-z])$program([^-a-z]|$)"; then
      echo "FAIL: the ${place%%:*} does not name $program"
      failed=1
    fi
  done
done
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
