#!/bin/bash
# A load of the wrong file: a 1 GiB file of NUL bytes (a disk image, say)
# picked from the file menu. It is one item with no number in it, so the
# load reads it to the end and stops with "Input past end of file"; it must
# do so at the speed of the page cache (here at least a quarter of 1 GB/s,
# to leave room for a busy or instrumented build) with memory that does
# not grow with the file.
#
# Usage: big_file_load.sh BUILD_DIR
set -u -o pipefail

BUILD=$(cd "${1:?usage: big_file_load.sh BUILD_DIR}" && pwd)
RUNNER=$BUILD/sarvelina-script
[ -x "$RUNNER" ] || { echo "FAIL: $RUNNER is not built"; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/sarvelina-big-load.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

# A file with holes reads as NUL bytes from memory, without a gigabyte of disk.
SIZE=$((1024 * 1024 * 1024))
truncate -s "$SIZE" "$WORK/image.bin" || fail "cannot make the test file"
# Read once beforehand, so that what is timed is the load, not the disk.
cat "$WORK/image.bin" >/dev/null
printf '8c{Enter}%s{Enter}' "$WORK/image.bin" >"$WORK/load.txt"
mkdir "$WORK/out"

start=$(date +%s%N)
"$RUNNER" --out "$WORK/out" "$WORK/load.txt" >"$WORK/stdout" 2>"$WORK/stderr" &
pid=$!
# The peak resident memory, read while it runs (the runner itself needs a few MB).
peak=0
while kill -0 "$pid" 2>/dev/null; do
  hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
  [ -n "$hwm" ] && [ "$hwm" -gt "$peak" ] && peak=$hwm
  sleep 0.02
done
wait "$pid"
status=$?
elapsed_ms=$((($(date +%s%N) - start) / 1000000))

grep -q "Input past end of file" "$WORK/stdout" || fail "the load did not stop as it should (status $status): $(cat "$WORK/stdout" "$WORK/stderr")"
[ "$status" = 3 ] || fail "the runner ended with status $status: $(cat "$WORK/stderr")"
echo "1 GiB of NUL bytes loaded in $elapsed_ms ms, peak resident memory ${peak} KB"
[ "$elapsed_ms" -le 4000 ] || fail "the load took $elapsed_ms ms (limit 4000)"
[ "$peak" -le 65536 ] || fail "the load took ${peak} KB of memory (limit 64 MB)"
echo "PASS"
