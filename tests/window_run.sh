#!/bin/bash
# The window program on a virtual X display. Keys are typed into the real
# window; after each batch its picture is read back and compared with the
# headless runner's snapshot of the same keys. Three runs: every screen with
# typed values, a save, a load, F12, resizing and a fatal stop; a break in
# the middle of a typed line; an end asked for from outside (as closing the
# window does). Also measured and printed: the processor time of the idle
# window, the time from start to the first frame, the peak memory.
#
# Usage: window_run.sh BUILD_DIR
set -u -o pipefail

BUILD=$(cd "${1:?usage: window_run.sh BUILD_DIR}" && pwd)
WINDOW=$BUILD/sarvelina
RUNNER=$BUILD/sarvelina-script
SHOT=$BUILD/sarvelina-window-shot

if ! command -v Xvfb >/dev/null; then
  echo "SKIP: Xvfb is not installed, so the window cannot be tested here"
  exit 0
fi
for tool in xdotool xwd; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
for program in "$WINDOW" "$RUNNER" "$SHOT"; do
  [ -x "$program" ] || { echo "FAIL: $program is not built"; exit 1; }
done
# A sanitizer build of the window reports the desktop libraries' own
# one-off allocations as leaks; those are not ours.
export LSAN_OPTIONS="print_suppressions=0:suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
if locale -a 2>/dev/null | grep -qix 'c.utf-\?8'; then export LC_ALL=C.UTF-8; fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/sarvelina-window.XXXXXX")
STARTED=()  # every process this script started, ended on the way out
KEEP=0
finish() {
  local i pid
  # Last started first, so that the display outlives the windows on it.
  for ((i = ${#STARTED[@]} - 1; i >= 0; i--)); do
    pid=${STARTED[i]}
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  if [ "$KEEP" = 1 ]; then echo "pictures and logs are kept in $WORK"; else rm -rf "$WORK"; fi
}
trap finish EXIT
trap 'exit 1' INT TERM HUP
fail() {
  echo "FAIL: $*"
  KEEP=1
  exit 1
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# ---- The display -------------------------------------------------------
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
STARTED+=($!)
XVFB=$!
for _ in $(seq 100); do
  [ -s "$WORK/display" ] && break
  kill -0 "$XVFB" 2>/dev/null || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
  sleep 0.05
done
[ -s "$WORK/display" ] || fail "Xvfb gave no display number"
export DISPLAY=:$(head -n1 "$WORK/display")
# A Spanish keyboard, so that the accented letter is typed as a person types
# it: the dead acute, then the letter.
SPANISH=0
if command -v setxkbmap >/dev/null && setxkbmap -layout es 2>/dev/null; then SPANISH=1; fi

# ---- Keys and pictures ---------------------------------------------------
# Types keys written as in the runner's scripts.
send() {
  local keys=$1 name text
  while [ -n "$keys" ]; do
    case $keys in
      "{"*)
        name=${keys%%\}*}
        name=${name#\{}
        keys=${keys#*\}}
        case $name in
          Enter) xdotool key Return ;;
          Ctrl+Break) xdotool key ctrl+Pause ;;
          *) fail "the test has no key for {$name}" ;;
        esac
        ;;
      "ó"*)
        keys=${keys#ó}
        if [ "$SPANISH" = 1 ]; then xdotool key dead_acute o; else xdotool type ó; fi
        ;;
      *)
        text=${keys%%[\{ó]*}
        keys=${keys#"$text"}
        xdotool type --delay 15 "$text"
        ;;
    esac
  done
}

# Waits until the window shows the snapshot (the keys take their time).
expect_page() {
  local snapshot=$1 what=$2 deadline=$(($(now_ms) + 20000))
  while :; do
    if xwd -silent -id "$WID" -out "$WORK/shot.xwd" 2>/dev/null &&
      "$SHOT" compare "$WORK/shot.xwd" "$snapshot" >"$WORK/compare.txt" 2>&1; then
      return 0
    fi
    if [ "$(now_ms)" -gt "$deadline" ]; then
      "$SHOT" compare "$WORK/shot.xwd" "$snapshot" --save "$WORK/shown-$(basename "$snapshot")" >/dev/null 2>&1
      cat "$WORK/compare.txt"
      fail "the window does not show $what ($(basename "$snapshot"))"
    fi
    sleep 0.05
  done
}

# Starts the window in its own folder; sets PID and WID, and START_MS.
start_window() {
  local folder=$1
  mkdir -p "$folder"
  START_MS=$(now_ms)
  (cd "$folder" && exec "$WINDOW" >"$folder/stdout" 2>"$folder/stderr") &
  PID=$!
  STARTED+=("$PID")
  WID=
  # Generous: a sanitizer build on a loaded machine takes seconds to start.
  local deadline=$(($(now_ms) + 30000))
  while [ "$(now_ms)" -le "$deadline" ]; do
    WID=$(xdotool search --name '^Sarvelina$' 2>/dev/null | head -n1)
    [ -n "$WID" ] && break
    kill -0 "$PID" 2>/dev/null || fail "the window program ended at once: $(cat "$folder/stderr")"
    sleep 0.01
  done
  [ -n "$WID" ] || fail "no window titled Sarvelina appeared"
  xdotool windowfocus --sync "$WID" 2>/dev/null || true
}

# Waits for the window program to end by itself and checks its status. With
# a key, the key is pressed until the program ends: the stops drop the keys
# that come during their pause, and the test need not know its length.
expect_end() {
  local what=$1 key=${2:-} status
  for _ in $(seq 200); do
    kill -0 "$PID" 2>/dev/null || break
    [ -n "$key" ] && xdotool key "$key"
    sleep 0.1
  done
  kill -0 "$PID" 2>/dev/null && fail "the window program did not end after $what"
  wait "$PID"
  status=$?
  [ "$status" = 0 ] || fail "the window program ended with status $status after $what"
}

# The runner's snapshots of the same keys: one step is "name|keys".
run_runner() {
  local folder=$1 last=$2 step script=""
  shift 2
  for step in "$@"; do script+="${step#*|}{snap ${step%%|*}}"; done
  script+=$last
  mkdir -p "$folder/snaps"
  printf '%s' "$script" >"$folder/script.txt"
  (cd "$folder" && "$RUNNER" --out snaps script.txt >stdout 2>stderr)
  local status=$?
  [ "$status" = 0 ] || fail "sarvelina-script ended with status $status: $(cat "$folder/stderr")"
}

# ---- Run 1: every screen ---------------------------------------------------
STEPS=(
  "s01-complete|"
  "s02-dc|2"
  "s03-ac|3"
  "s04-load-line|4"
  "s05-solution|5"
  "s06-after-solution|x"
  "s07-typing|622000{Enter}4700{Enter}33"
  "s08-confirm|00{Enter}470{Enter}10000{Enter}150{Enter}15{Enter}20{Enter}10{Enter}10{Enter}"
  "s09-new-values|S"
  "s10-saved|8g{Enter}prueba.cir{Enter}"
  "s11-defaults|7"
  "s12-loaded|8c{Enter}prueba.cir{Enter}"
  "s13-fatal-stop|8c{Enter}falta-ó.cir{Enter}"
)
run_runner "$WORK/runner1" x "${STEPS[@]}"
SNAPS=$WORK/runner1/snaps

start_window "$WORK/window1"
expect_page "$SNAPS/s01-complete.png" "the first screen"
FIRST_FRAME_MS=$(($(now_ms) - START_MS))

# Left alone, the window should sleep. Processor time of all its threads:
# to the nanosecond from schedstat where the kernel keeps it, else in clock
# ticks from stat.
cpu_us() {
  if cat /proc/"$PID"/task/*/schedstat >/dev/null 2>&1; then
    cat /proc/"$PID"/task/*/schedstat | awk '{ns += $1} END {printf "%d\n", ns / 1000}'
  else
    awk -v tick="$(getconf CLK_TCK)" '{printf "%d\n", ($14 + $15) * 1000000 / tick}' "/proc/$PID/stat"
  fi
}
IDLE_SECONDS=3
BEFORE=$(cpu_us)
sleep "$IDLE_SECONDS"
AFTER=$(cpu_us)
IDLE_CPU_US=$((AFTER - BEFORE))

for step in "${STEPS[@]:1:11}"; do
  send "${step#*|}"
  expect_page "$SNAPS/${step%%|*}.png" "the keys \"${step#*|}\""
done
LOADED=$SNAPS/s12-loaded.png

# F12 saves the page as shown and leaves the page alone.
xdotool key F12
PICTURE=
for _ in $(seq 100); do
  PICTURE=$(find "$WORK/window1" -maxdepth 1 -name 'sarvelina-*.png' | head -n1)
  [ -n "$PICTURE" ] && break
  sleep 0.05
done
[ -n "$PICTURE" ] || fail "F12 saved no picture"
[[ $(basename "$PICTURE") =~ ^sarvelina-[0-9]{4}-[0-9]{2}-[0-9]{2}-[0-9]{6}\.png$ ]] ||
  fail "the picture's name $(basename "$PICTURE") does not give the date and time"
"$SHOT" picture "$PICTURE" "$LOADED" || fail "the F12 picture is not the page"
expect_page "$LOADED" "the page after F12"

# Any window shape: the page keeps its own, with black bars.
xdotool windowmove "$WID" 0 0
for size in "1500 700" "700 900" "1280 960"; do
  xdotool windowsize "$WID" $size
  expect_page "$LOADED" "the page in a window of ${size/ / x }"
done

send "${STEPS[12]#*|}"
expect_page "$SNAPS/${STEPS[12]%%|*}.png" "the fatal stop"
PEAK_KB=$(awk '/^VmHWM:/ {print $2}' "/proc/$PID/status")
expect_end "a key after the fatal stop" x
cmp -s "$WORK/runner1/stdout" "$WORK/window1/stderr" ||
  fail "standard error is not the console text: got '$(cat "$WORK/window1/stderr")', want '$(cat "$WORK/runner1/stdout")'"
[ -s "$WORK/window1/stdout" ] && fail "the window wrote to standard output: $(cat "$WORK/window1/stdout")"
cmp -s "$WORK/runner1/prueba.cir" "$WORK/window1/prueba.cir" || fail "the saved circuit file differs from the runner's"

# ---- Run 2: a break while a line is typed ----------------------------------
BREAK_STEPS=("b01-start|" "b02-typing|612" "b03-break|{Ctrl+Break}")
run_runner "$WORK/runner2" x "${BREAK_STEPS[@]}"
start_window "$WORK/window2"
for step in "${BREAK_STEPS[@]}"; do
  send "${step#*|}"
  expect_page "$WORK/runner2/snaps/${step%%|*}.png" "the keys \"${step#*|}\""
done
expect_end "a key after the break" x
cmp -s "$WORK/runner2/stdout" "$WORK/window2/stderr" ||
  fail "standard error after the break is '$(cat "$WORK/window2/stderr")', want '$(cat "$WORK/runner2/stdout")'"

# ---- Run 3: asked to end from outside ---------------------------------------
# The desktop's close button and a terminal's interrupt both reach the
# program as a request to quit; it ends as key 9 ends it.
start_window "$WORK/window3"
expect_page "$SNAPS/s01-complete.png" "the first screen"
kill -TERM "$PID"
expect_end "a request to quit"

echo "MEASURED: idle processor time $((IDLE_CPU_US / 1000)).$(printf '%03d' $((IDLE_CPU_US % 1000))) ms" \
  "in $IDLE_SECONDS s ($(awk -v us="$IDLE_CPU_US" -v s="$IDLE_SECONDS" 'BEGIN {printf "%.3f", us / (s * 10000)}')% of one core)"
echo "MEASURED: first frame shown $FIRST_FRAME_MS ms after start"
echo "MEASURED: peak memory (VmHWM) $PEAK_KB kB"
# A window that spins instead of sleeping uses a whole core.
[ "$IDLE_CPU_US" -le $((IDLE_SECONDS * 100000)) ] ||
  fail "the idle window used $((IDLE_CPU_US / 1000)) ms of processor time in $IDLE_SECONDS s"
echo "PASS: the window showed every page as the runner drew it"
