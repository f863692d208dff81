#!/usr/bin/env bash
# Makes the characters the road-back tests read, in OUT_DIR, each as NAME with:
#   a/NAME.*          the scene exported by brantwick and converted by quarnel (the game files)
#   NAME.glb          quarnel-gltf's .glb of them, NAME.glb.txt what it printed
#   b/NAME.*          that .glb exported by brantwick and converted by quarnel again
# A character converted with quarnel words (the root bone named) is converted with the same
# words every time, as a user carrying it back would.
# and, when BLENDER is given, Blender's reading of every .glb (NAME.blender: where its
# evaluated meshes put each vertex at each key) and its own export of it after an import
# (NAME.blender.glb), carried back as c/NAME.*.
# and, under rates/R for each sample rate R of 20, 24, 25, 30 and 60, a few scenes exported at
# that sample rate (a/NAME.*), written with R keys a second (NAME.glb) and exported back at R (b/NAME.*).
# Besides the scenes, the sample (walker) and a generated model whose one vertex needs ten joint
# sets among vertices that need one (heavy_vertex, from WRITE_HOSTILE_SKL).
#   make_road_back_models.sh OUT_DIR BRANTWICK QUARNEL QUARNEL_GLTF SAMPLE_SKL WRITE_HOSTILE_SKL [BLENDER SCRIPT]
set -euo pipefail
out_dir=$1 brantwick=$2 quarnel=$3 quarnel_gltf=$4 sample=$5 write_hostile_skl=$6 blender=${7:-} blender_script=${8:-}
models=${ASSIMP_TEST_MODELS:-/usr/share/assimp/models}

# name, scene file under the test models, brantwick's options, quarnel's words, quarnel-gltf's
# options. mocap_travel: a walk whose root is "Hips", converted with its travel taken out of the
# poses and written to the .glb with the travel put back, so that it walks in Blender.
characters=(
  "wuson_walk|X/Testwuson.X|--animation Wuson_Walk"
  "wuson_run|X/Testwuson.X|--animation Wuson_Run"
  "wuson_bind|X/Testwuson.X|--animation Wuson_Bind"
  "anim_test|X/anim_test.x|"
  "epileptic|X/BCN_Epileptic.X|"
  "huesitos|FBX/huesitos.fbx|"
  "skeleton_fbx|FBX/animation_with_skeleton.fbx|"
  "simple_skin|glTF2/simple_skin/simple_skin.gltf|"
  "mocap|BVH/01_01.bvh|--end 60"
  "hl1_man|MDL/MDL (HL1)/man.mdl|"
  "mocap_travel|BVH/01_01.bvh|--end 241|root Hips|--add-travel"
)

rm -rf "$out_dir"
mkdir -p "$out_dir/a" "$out_dir/b" "$out_dir/c" "$out_dir/many_a" "$out_dir/many_b"

# A character as quarnel_add_character lays it out from brantwick's --animation all: each clip
# with animOnly into NAME_CLIP, the first clip (in name order) with baseOnly into NAME.
lay_out_character() {
  local dir=$1 name=$2 first=""
  for skl in "$dir/${name}"_*.skl; do
    "$quarnel" "${skl%.skl}" animOnly
    [[ -n $first ]] || first=$skl
  done
  cp "$first" "$dir/$name.skl"
  "$quarnel" "$dir/$name" baseOnly
}

names=()
declare -A words_of gltf_options_of
for entry in "${characters[@]}"; do
  IFS='|' read -r name scene options words gltf_options <<<"$entry"
  # shellcheck disable=SC2086 # the options are words
  "$brantwick" "$models/$scene" "$out_dir/a/$name.skl" $options 2>"$out_dir/a/$name.brantwick.txt"
  names+=("$name")
  words_of[$name]=$words
  gltf_options_of[$name]=$gltf_options
done
cp "$sample" "$out_dir/a/walker.skl"
"$write_hostile_skl" heavy_vertex 40 "$out_dir/a/heavy_vertex.skl"
names+=(walker heavy_vertex)

# Testwuson's three clips as one character, through one .glb and back.
"$brantwick" "$models/X/Testwuson.X" "$out_dir/many_a/wuson.skl" --animation all 2>/dev/null
lay_out_character "$out_dir/many_a" wuson
"$quarnel_gltf" "$out_dir/many_a/wuson" "$out_dir/many.glb" >"$out_dir/many.glb.txt"
"$brantwick" "$out_dir/many.glb" "$out_dir/many_b/wuson.skl" --animation all 2>/dev/null
lay_out_character "$out_dir/many_b" wuson

glbs=()
# shellcheck disable=SC2086 # the words and options are words
for name in "${names[@]}"; do
  "$quarnel" "$out_dir/a/$name" ${words_of[$name]:-}
  "$quarnel_gltf" "$out_dir/a/$name" "$out_dir/$name.glb" ${gltf_options_of[$name]:-} >"$out_dir/$name.glb.txt"
  "$brantwick" "$out_dir/$name.glb" "$out_dir/b/$name.skl" 2>"$out_dir/b/$name.brantwick.txt"
  "$quarnel" "$out_dir/b/$name" ${words_of[$name]:-}
  glbs+=("$out_dir/$name.glb")
done

# The road back at the sample rates games use: a .glb keyed once a frame comes back frame for frame.
rate_characters=(
  "wuson_walk|X/Testwuson.X|--animation Wuson_Walk"
  "epileptic|X/BCN_Epileptic.X|"
  "huesitos|FBX/huesitos.fbx|"
  "simple_skin|glTF2/simple_skin/simple_skin.gltf|"
)
for rate in 20 24 25 30 60; do
  rate_dir=$out_dir/rates/$rate
  mkdir -p "$rate_dir/a" "$rate_dir/b"
  for entry in "${rate_characters[@]}"; do
    IFS='|' read -r name scene options <<<"$entry"
    # shellcheck disable=SC2086 # the options are words
    "$brantwick" "$models/$scene" "$rate_dir/a/$name.skl" $options --sample-rate "$rate" 2>/dev/null
    "$quarnel" "$rate_dir/a/$name"
    "$quarnel_gltf" "$rate_dir/a/$name" "$rate_dir/$name.glb" --fps "$rate" >"$rate_dir/$name.glb.txt"
    "$brantwick" "$rate_dir/$name.glb" "$rate_dir/b/$name.skl" --sample-rate "$rate" 2>"$rate_dir/b/$name.brantwick.txt"
    "$quarnel" "$rate_dir/b/$name"
  done
done

if [[ -n $blender ]]; then
  # quarnel-gltf writes 20 keys a second unless told otherwise.
  "$blender" -b --factory-startup --python "$blender_script" -- place "$out_dir" 20 "${glbs[@]}" >"$out_dir/blender.txt" 2>&1
  "$blender" -b --factory-startup --python "$blender_script" -- reexport "$out_dir" 20 "${glbs[@]}" >>"$out_dir/blender.txt" 2>&1
  for name in "${names[@]}"; do
    "$brantwick" "$out_dir/$name.blender.glb" "$out_dir/c/$name.skl" 2>"$out_dir/c/$name.brantwick.txt"
    # shellcheck disable=SC2086 # the words are words
    "$quarnel" "$out_dir/c/$name" ${words_of[$name]:-}
  done
fi
