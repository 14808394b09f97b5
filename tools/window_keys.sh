#!/bin/bash
# Processor time per key of the window program (all its threads), on a
# virtual X display of 1600 x 1200 with a Spanish keyboard, as the window
# test has it: screen switches (keys 2 and 3 in turn) and typing in the
# value form (a digit and Backspace in turn). Several builds are run in
# turn, ROUNDS times each, and the medians printed with the load average.
#
# Usage: tools/window_keys.sh [-n ROUNDS] [-k KEYS] PROGRAM...
#   -n ROUNDS  runs of each program (default 3)
#   -k KEYS    keys typed in each measurement (default 100)
# Needs Xvfb, setxkbmap and xdotool.
set -eu -o pipefail

rounds=3
keys=100
while getopts "n:k:" option; do
  case $option in
    n) rounds=$OPTARG ;;
    k) keys=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { echo "usage: $0 [-n ROUNDS] [-k KEYS] PROGRAM..." >&2; exit 2; }
programs=()
for program in "$@"; do programs+=("$(realpath "$program")"); done

work=$(mktemp -d "${TMPDIR:-/tmp}/window-keys.XXXXXX")
started=()
finish() {
  local i
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do
    kill "${started[i]}" 2>/dev/null && wait "${started[i]}" 2>/dev/null
  done
  rm -rf "$work"
}
trap finish EXIT

Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
started+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
setxkbmap -layout es 2>/dev/null || true
if locale -a 2>/dev/null | grep -qix 'c.utf-\?8'; then export LC_ALL=C.UTF-8; fi
cd "$work"

# Processor time of all the program's threads, in nanoseconds.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ns += $1} END {printf "%d\n", ns}'; }
# Milliseconds per key of the nanoseconds given.
per_key() { awk -v ns="$1" -v n="$keys" 'BEGIN {printf "%.3f\n", ns / n / 1e6}'; }
median() { sort -n | awk '{v[NR] = $1} END {if (NR) printf "%.3f", (v[int((NR + 1) / 2)] + v[int(NR / 2) + 1]) / 2}'; }

# Usage: measure PROGRAM OUT: one run, "switch form" ms per key appended to OUT.
measure() {
  local pid window a b c d pairs=$((keys / 2))
  "$1" 2>/dev/null &
  pid=$!
  started+=("$pid")
  for _ in $(seq 200); do
    window=$(xdotool search --name '^Sarvelina$' 2>/dev/null | head -n1) && [ -n "$window" ] && break
    sleep 0.02
  done
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  sleep 0.5
  a=$(cpu_ns "$pid")
  for _ in $(seq "$pairs"); do xdotool key --delay 40 2 3; done
  sleep 1
  b=$(cpu_ns "$pid")
  xdotool key 6
  sleep 0.5
  c=$(cpu_ns "$pid")
  for _ in $(seq "$pairs"); do xdotool key --delay 40 1 BackSpace; done
  sleep 1
  d=$(cpu_ns "$pid")
  echo "$(per_key $((b - a))) $(per_key $((d - c)))" >>"$2"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for _ in $(seq "$rounds"); do
  for i in "${!programs[@]}"; do measure "${programs[i]}" "$work/keys.$i"; done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
for i in "${!programs[@]}"; do
  echo "${programs[i]}: $(cut -d' ' -f1 "$work/keys.$i" | median) ms a screen switch," \
    "$(cut -d' ' -f2 "$work/keys.$i" | median) ms a key typed in the form (processor, $rounds runs)"
done
