#!/bin/sh
# Each fuzz target for about a minute on the corpus kept in fuzz/corpus,
# where clang is installed (make test installs it with the other packages).
set -eu
cd "$(dirname "$0")/../.."
if ! command -v clang++ >/dev/null; then
  echo "SKIP: clang++ is not installed, so the fuzz targets cannot be built"
  exit 0
fi
make fuzz FUZZ_SECONDS=60
