#!/usr/bin/env bash
# Makes the characters the viewer tests open: converts the sample (and the demo model, when
# brantwick and the model are given) and packs each into a page with quarnel-view; packs a
# copy of the sample whose .mda is cut short, too, as damaged.html.
#   make-characters.sh OUT_DIR QUARNEL QUARNEL_VIEW SAMPLE.skl [BRANTWICK MODEL]
set -euo pipefail
out=$1 quarnel=$2 quarnel_view=$3 sample=$4
mkdir -p "$out"
cp "$sample" "$out/walker.skl"
"$quarnel" "$out/walker"
"$quarnel_view" "$out/walker" "$out/walker.html"
cp "$out/walker.mds" "$out/damaged.mds"
cp "$out/walker.mdm" "$out/damaged.mdm"
head -c 1000 "$out/walker.mda" >"$out/damaged.mda"
"$quarnel_view" "$out/damaged" "$out/damaged.html"
if (( $# >= 6 )); then
  "$5" "$6" "$out/wuson.skl" --animation Wuson_Walk >/dev/null
  "$quarnel" "$out/wuson"
  "$quarnel_view" "$out/wuson" "$out/wuson.html"
fi
