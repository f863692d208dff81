#!/usr/bin/env bash
# Makes the characters the viewer tests open, each packed by quarnel-view into the test page
# (a copy of the program with the test page beside it, where it looks for its page):
#   walker       the sample with a second clip, the same walk begun halfway through
#   still        the sample's skeleton and mesh without a clip (a conversion with baseOnly)
#   damaged      the sample whose .mda is cut short
#   game/wuson   with brantwick and the demo model: every clip of the model, converted as
#                quarnel_add_character does (the first clip's export with baseOnly into wuson,
#                each clip with animOnly into wuson_CLIP)
#   make-characters.sh OUT_DIR QUARNEL QUARNEL_VIEW TEST_PAGE SAMPLE.skl [BRANTWICK MODEL]
set -euo pipefail
out=$1 quarnel=$2 test_page=$4 sample=$5
mkdir -p "$out/packer"
cp "$3" "$out/packer/quarnel-view"
cp "$test_page" "$out/packer/viewer.html"
quarnel_view=$out/packer/quarnel-view

# The frames of a .skl from frame SHIFT on, then the first ones, numbered again from 0.
rotate_frames() {
  awk -v shift="$1" '
    BEGIN { frames = -1 }
    /^NumFrames/ { inFrames = 1 }
    inFrames && /^Frame / { ++frames }
    frames < 0 { print; next }
    { block[frames] = block[frames] $0 "\n" }
    END {
      n = frames + 1
      for (i = 0; i < n; ++i) { b = block[(i + shift) % n]; sub(/^Frame [0-9]+/, "Frame " i, b); printf "%s", b }
    }' "$2"
}

cp "$sample" "$out/walker.skl"
"$quarnel" "$out/walker"
frames=$(awk '/^NumFrames/ { print $2 }' "$sample")
rotate_frames $((frames / 2)) "$sample" >"$out/walker_halfway.skl"
"$quarnel" "$out/walker_halfway" animOnly
"$quarnel_view" "$out/walker" "$out/walker.html"

cp "$sample" "$out/still.skl"
"$quarnel" "$out/still" baseOnly
"$quarnel_view" "$out/still" "$out/still.html"

cp "$out/walker.mds" "$out/damaged.mds"
cp "$out/walker.mdm" "$out/damaged.mdm"
head -c 1000 "$out/walker.mda" >"$out/damaged.mda"
"$quarnel_view" "$out/damaged" "$out/damaged.html"

if (( $# >= 7 )); then
  brantwick=$6 model=$7
  "$brantwick" "$model" "$out/wuson.skl" --animation Wuson_Walk >/dev/null
  "$quarnel" "$out/wuson"
  "$quarnel_view" "$out/wuson" "$out/wuson.html"

  game="$out/game"
  rm -rf "$game"
  mkdir -p "$game/export"
  "$brantwick" "$model" "$game/export/wuson.skl" --animation all >/dev/null
  first=
  for clip in "$game"/export/wuson_*.skl; do
    base=${clip%.skl}
    "$quarnel" "$base" animOnly
    mv "$base.mda" "$game/$(basename "$base").mda"
    first=${first:-$clip}
  done
  cp "$first" "$game/export/wuson.skl"
  "$quarnel" "$game/export/wuson" baseOnly
  mv "$game/export/wuson.mds" "$game/export/wuson.mdm" "$game"
  "$quarnel_view" "$game/wuson" "$game/wuson.html"
fi
