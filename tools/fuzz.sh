#!/bin/bash
# The fuzz targets under libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
#
#   tools/fuzz.sh run BUILD SECONDS     each target for SECONDS on its corpus
#   tools/fuzz.sh corpus BUILD          folds what the runs found into the
#                                       corpus in fuzz/corpus, minimised
#
# The corpus kept in the repository (fuzz/corpus/NAME) is only read; what a
# run finds goes to BUILD/corpus/NAME, and a failing input to BUILD/crashes.
# A run ends with one line per target: runs, executions per second, coverage.
set -eu -o pipefail
cd "$(dirname "$0")/.."

mode=${1:?usage: fuzz.sh run|corpus BUILD [SECONDS]}
build=${2:?usage: fuzz.sh run|corpus BUILD [SECONDS]}
seconds=${3:-60}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DSARVELINA_FUZZ=ON \
  -DSARVELINA_TESTS=OFF -DSARVELINA_BENCH=OFF -DSARVELINA_WINDOW=OFF >/dev/null
targets=()
for source in fuzz/*_fuzz.cpp; do
  name=$(basename "$source" _fuzz.cpp)
  targets+=("fuzz-${name//_/-}")
done
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target "${targets[@]}" >/dev/null

# The longest input each target is given. A circuit file's items matter far
# past the few thousand bytes libFuzzer tries by default.
max_len() {
  case $1 in
    circuit_file) echo 65536 ;;
    *) echo 8192 ;;
  esac
}

summary=()
failed=0
for source in fuzz/*_fuzz.cpp; do
  name=$(basename "$source" _fuzz.cpp)
  binary=$build/fuzz-${name//_/-}
  kept=fuzz/corpus/$name
  found=$build/corpus/$name
  mkdir -p "$kept" "$found" "$build/crashes"
  options=(-max_len="$(max_len "$name")" -timeout=20 -rss_limit_mb=2048)
  [ -f "fuzz/$name.dict" ] && options+=(-dict="fuzz/$name.dict")
  case $mode in
    run)
      log=$build/fuzz-$name.log
      echo "== $name: $seconds s"
      if ! "$binary" "${options[@]}" -max_total_time="$seconds" -print_final_stats=1 \
          -artifact_prefix="$build/crashes/$name-" "$found" "$kept" >"$log" 2>&1; then
        tail -n 40 "$log"
        failed=1
      fi
      runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
      speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
      cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
      features=$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
      summary+=("$(printf '%-13s %10s runs %7s/s  coverage %5s edges %6s features' \
        "$name" "${runs:-?}" "${speed:-?}" "${cov:-?}" "${features:-?}")")
      ;;
    corpus)
      merged=$(mktemp -d "$build/merged.XXXXXX")
      "$binary" "${options[@]}" -merge=1 "$merged" "$kept" "$found" >"$build/merge-$name.log" 2>&1
      rm -rf "$kept"
      mv "$merged" "$kept"
      echo "$name: $(ls "$kept" | wc -l) inputs in $kept"
      ;;
    *)
      echo "unknown mode $mode" >&2
      exit 2
      ;;
  esac
done
if [ "$mode" = run ]; then
  printf '%s\n' "${summary[@]}"
  [ "$failed" = 0 ] || { echo "a fuzz target failed: see $build/crashes"; exit 1; }
fi
