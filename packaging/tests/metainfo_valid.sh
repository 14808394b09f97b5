#!/bin/sh
# The AppStream metainfo passes appstreamcli's validation without the network.
# Usage: metainfo_valid.sh FILE.metainfo.xml
set -u
if ! command -v appstreamcli >/dev/null; then
  echo "SKIPPED: appstreamcli is not installed (Debian package appstream)"
  exit 77
fi
exec appstreamcli validate --no-net --explain "$1"
