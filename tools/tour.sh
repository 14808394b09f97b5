#!/bin/sh
# A short tour of every screen through the headless runner, for machines
# without a display. Usage: tools/tour.sh BUILD_DIR OUT_DIR
set -eu
build=$1
out=$2
mkdir -p "$out"
{
  printf '{snap 1-complete-circuit}2{snap 2-dc-circuit}3{snap 3-ac-circuit}'
  printf '4{snap 4-load-lines}5{snap 5-solution} 6{snap 6-value-entry}'
  printf '22000{Enter}4700{Enter}3300{Enter}470{Enter}10000{Enter}'
  printf '150{Enter}15{Enter}20{Enter}10{Enter}10{Enter}S{snap 7-new-values}'
  printf '4{snap 8-new-load-lines}8{snap 9-file-menu}S{Enter}9'
} | "$build/sarvelina-script" --out "$out" - >/dev/null
rm -f "$out/end.png"
echo "The pictures of the tour are in $out"
