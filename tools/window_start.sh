#!/bin/bash
# Times the window program from exec to the return of its first page (sent
# to the display and taken by it) on a virtual X display of 1600 x 1200, a
# Spanish keyboard and a UTF-8 locale, as the window test has them. The
# display is not reset between runs (as a desktop's never is: a reset makes
# the next client wait for the server to compile its keyboard again). Several
# builds are run in turn, one run of each per round, so that they share
# whatever else the machine is doing; the medians of wall and processor
# time (all threads) are printed per build, with the load average.
#
# The programs run as an ordinary user with a home of their own for the
# measurement (as root, "nobody"): a window program is started by a user,
# and Xlib treats the superuser differently (no compose cache of its own).
#
# Usage: tools/window_start.sh [-n ROUNDS] [-s] [-u USER] PROGRAM...
#   -n ROUNDS  runs of each program (default 15)
#   -s         also the median time at each step of the start
#   -u USER    the user to run them as, when run as root (default nobody)
# Needs Xvfb, setxkbmap, setpriv and a C compiler.
set -eu -o pipefail

rounds=15
steps=0
user=nobody
while getopts "n:su:" option; do
  case $option in
    n) rounds=$OPTARG ;;
    s) steps=1 ;;
    u) user=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { echo "usage: $0 [-n ROUNDS] [-s] [-u USER] PROGRAM..." >&2; exit 2; }
programs=()
for program in "$@"; do programs+=("$(realpath "$program")"); done

here=$(cd "$(dirname "$0")/window_start" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/window-start.XXXXXX")
xvfb=
finish() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT

cc -O2 -shared -fPIC -o "$work/shim.so" "$here/first_frame_shim.c" -ldl
cc -O2 -o "$work/launch" "$here/launch.c"

Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
setxkbmap -layout es 2>/dev/null || true
if locale -a 2>/dev/null | grep -qix 'c.utf-\?8'; then export LC_ALL=C.UTF-8; fi
# A fresh home, also the folder the programs run in.
chmod 755 "$work"
mkdir "$work/run" "$work/out"
as=()
if [ "$(id -u)" = 0 ]; then
  chown "$user" "$work/run" "$work/out"
  as=(setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups)
fi
cd "$work/run"
# Usage: run PROGRAM [NAME=VALUE...]
run() {
  local program=$1
  shift
  env -i DISPLAY="$DISPLAY" HOME="$work/run" PATH="$PATH" ${LC_ALL:+LC_ALL=$LC_ALL} "$@" \
    FIRST_FRAME_SHIM="$work/shim.so" "${as[@]}" "$work/launch" "$program"
}

median() { sort -n | awk '{v[NR] = $1} END {if (NR) printf "%.1f", (v[int((NR + 1) / 2)] + v[int(NR / 2) + 1]) / 2}'; }

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
# One run of each first, not counted: the libraries into the page cache.
for program in "${programs[@]}"; do
  run "$program" FIRST_FRAME_OUT=/dev/null >/dev/null 2>&1 || true
done
for round in $(seq "$rounds"); do
  for i in "${!programs[@]}"; do
    run "${programs[i]}" FIRST_FRAME_OUT="$work/out/times.$i" FIRST_FRAME_STEPS=$steps \
      >/dev/null 2>>"$work/steps.$i" || echo "run $round of ${programs[i]} failed" >&2
    sleep 0.1
  done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
for i in "${!programs[@]}"; do
  [ -s "$work/out/times.$i" ] || { echo "${programs[i]}: no frame"; continue; }
  wall=$(cut -d' ' -f1 "$work/out/times.$i" | median)
  cpu=$(cut -d' ' -f2 "$work/out/times.$i" | median)
  half=$(cut -d' ' -f1 "$work/out/times.$i" | sort -n |
    awk '{v[NR] = $1} END {printf "%.1f-%.1f, all %.1f-%.1f", v[int(NR / 4) + 1], v[int(3 * NR / 4) + (NR % 4 ? 1 : 0)], v[1], v[NR]}')
  echo "${programs[i]}: first frame ${wall} ms wall (middle half $half), ${cpu} ms processor, $(wc -l <"$work/out/times.$i") runs"
  if [ "$steps" = 1 ]; then
    grep ' wall ' "$work/steps.$i" | sed 's/ *wall / /; s/ cpu / /' | awk '{cpu = $NF; wall = $(NF - 1); $NF = ""; $(NF - 1) = ""; print $0 "\t" wall "\t" cpu}' >"$work/table.$i"
    cut -f1 "$work/table.$i" | awk '!seen[$0]++' | while IFS= read -r name; do
      w=$(awk -F'\t' -v n="$name" '$1 == n {print $2}' "$work/table.$i" | median)
      c=$(awk -F'\t' -v n="$name" '$1 == n {print $3}' "$work/table.$i" | median)
      printf '    %-28s wall %6s  cpu %6s\n' "$name" "$w" "$c"
    done
  fi
done
