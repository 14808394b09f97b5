#!/bin/sh
# Builds the Debian package as a distribution would: its own build tree,
# optimised and hardened, with every program (or none), without the tests
# and benchmarks, and with the programs linking the system's C++ runtime
# (SARVELINA_OWN_RUNTIME off), so that a fix to libstdc++ reaches them.
# Prints the package's path last.
# Usage: build_package.sh SOURCE_DIR TREE JOBS [CMAKE_OPTION...]
set -eu
source=${1:?usage: build_package.sh SOURCE_DIR TREE JOBS [CMAKE_OPTION...]}
tree=${2:?usage: build_package.sh SOURCE_DIR TREE JOBS [CMAKE_OPTION...]}
jobs=${3:?usage: build_package.sh SOURCE_DIR TREE JOBS [CMAKE_OPTION...]}
shift 3
cmake -S "$source" -B "$tree" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSARVELINA_OWN_RUNTIME=OFF \
  -DSARVELINA_ALL_PROGRAMS=ON -DSARVELINA_TESTS=OFF -DSARVELINA_BENCH=OFF "$@" >/dev/null
cmake --build "$tree" -j "$jobs" >/dev/null
rm -f "$tree"/sarvelina_*.deb
(cd "$tree" && cpack -G DEB >/dev/null)
ls "$tree"/sarvelina_*.deb
