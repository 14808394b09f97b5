#!/bin/sh
# Each fuzz target for about a minute on the corpus kept in fuzz/corpus.
# `make fuzz` installs clang where CI runs as root; elsewhere a machine
# without it skips this step.
set -eu
cd "$(dirname "$0")/../.."
if ! command -v clang++ >/dev/null && [ "$(id -u)" != 0 ]; then
  echo "SKIP: clang++ is not installed, so the fuzz targets cannot be built"
  exit 0
fi
make fuzz FUZZ_SECONDS=60
