#!/usr/bin/env bash
# Makes the models the glTF round-trip and validator tests read, in OUT_DIR:
#   walker      the bundled sample, converted
#   wuson_bind  assimp's Testwuson.X walk exported from frame 0, the bind pose
#   wuson       the same walk exported as the demo does (from frame 1, not a bind pose)
# each as NAME.skl, the three game files, NAME.glb, and NAME.txt with what quarnel-gltf printed.
#   make_test_models.sh OUT_DIR SAMPLE_SKL QUARNEL QUARNEL_GLTF [BRANTWICK]
set -euo pipefail
out_dir=$1 sample=$2 quarnel=$3 quarnel_gltf=$4 brantwick=${5:-}
wuson_model=/usr/share/assimp/models/X/Testwuson.X

rm -rf "$out_dir"
mkdir -p "$out_dir"

convert() {
  local name=$1
  "$quarnel" "$out_dir/$name"
  "$quarnel_gltf" "$out_dir/$name" "$out_dir/$name.glb" >"$out_dir/$name.txt"
}

cp "$sample" "$out_dir/walker.skl"
convert walker

if [[ -n $brantwick ]]; then
  "$brantwick" "$wuson_model" "$out_dir/wuson_bind.skl" --animation Wuson_Walk --start 0
  convert wuson_bind
  "$brantwick" "$wuson_model" "$out_dir/wuson.skl" --animation Wuson_Walk
  convert wuson
fi
