#!/bin/sh
# The AppStream metainfo passes appstreamcli's pedantic validation without a
# message (and without the network), and its <provides> names exactly the
# programs installed.
# Usage: metainfo_valid.sh FILE.metainfo.xml PROGRAM...
set -u
metainfo=$1
shift
if ! command -v appstreamcli >/dev/null; then
  echo "SKIPPED: appstreamcli is not installed (Debian package appstream)"
  exit 77
fi
report=$(appstreamcli validate --pedantic --no-net --explain "$metainfo" 2>&1)
status=$?
if [ "$status" -ne 0 ] || printf "%s\n" "$report" | grep -q "^[EWIP]:"; then
  printf "%s\n" "$report"
  echo "FAIL: appstreamcli validate --pedantic reports on $metainfo"
  exit 1
fi
provided=$(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$metainfo" | LC_ALL=C sort)
installed=$(printf '%s\n' "$@" | LC_ALL=C sort)
if [ "$provided" != "$installed" ]; then
  echo "FAIL: the metainfo provides \"$(echo $provided)\" but the install has \"$(echo $installed)\""
  exit 1
fi
