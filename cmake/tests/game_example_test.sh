#!/usr/bin/env bash
# The game example built on the installed package: every output there and sound, a second build
# with nothing to do, a touched scene re-converting only its own character, and every output the
# same bytes as running brantwick, quarnel, quarnel-gltf and quarnel-view by hand with the same
# options.
#   game_example_test.sh INSTALLED_PREFIX SCRATCH EXAMPLE_SOURCE ASSIMP_TEST_MODELS
set -euo pipefail
source "$(dirname "$0")/TestHelpers.sh"
prefix=$1 scratch=$2 example=$3 models=$4

fresh_folder "$scratch"
# A copy of the scenes the example uses, so that the test may touch one.
scenes="$scratch/models"
for scene in X/Testwuson.X X/BCN_Epileptic.X FBX/huesitos.fbx glTF2/simple_skin/simple_skin.gltf; do
  mkdir -p "$scenes/$(dirname "$scene")"
  cp "$models/$scene" "$scenes/$scene"
done

game="$scratch/build"
quietly cmake -S "$example" -B "$game" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" -DGAME_MODELS="$scenes"
quietly cmake --build "$game" -j 2
characters="$game/characters"

# Every animation file with the skeleton and mesh it plays on: character, animation file.
pairs=(
  wuson wuson_Wuson_Walk
  wuson wuson_Wuson_Run
  epileptic epileptic
  huesitos huesitos_Armature_Action
  simple_skin simple_skin
)
check="$scratch/check"
mkdir -p "$check"
info_checks=false
if "$prefix/bin/quarnel-info" --help 2>&1 | grep -q -- --check; then
  info_checks=true
fi
for ((i = 0; i < ${#pairs[@]}; i += 2)); do
  character=${pairs[i]} animation=${pairs[i + 1]}
  expect_files "$characters/$character.mds" "$characters/$character.mdm" "$characters/$animation.mda"
  ln -sf "$characters/$character.mds" "$check/$animation.mds"
  ln -sf "$characters/$character.mdm" "$check/$animation.mdm"
  ln -sf "$characters/$animation.mda" "$check/$animation.mda"
  if $info_checks; then
    quietly "$prefix/bin/quarnel-info" --check "$check/$animation"
  else
    summary=$("$prefix/bin/quarnel-info" "$check/$animation")
    [[ $summary != *missing* && $summary != *damaged* ]] || fail "quarnel-info on $animation: $summary"
  fi
done

again=$(cmake --build "$game" -j 2)
[[ $again == *"no work to do"* ]] || fail "a second build ran steps: $again"

# Touching one scene re-converts its character only.
stamps() { stat -c '%n %.9Y' "$characters"/*; }
before=$(stamps)
sleep 0.01
touch "$scenes/FBX/huesitos.fbx"
rebuilt=$(cmake --build "$game" -j 2)
[[ $rebuilt == *"Character huesitos"* ]] || fail "touching huesitos.fbx did not re-convert huesitos: $rebuilt"
[[ $rebuilt != *"Character wuson"* && $rebuilt != *"Character epileptic"* && $rebuilt != *"Character simple_skin"* ]] ||
  fail "touching huesitos.fbx re-converted other characters: $rebuilt"
changed=$({ diff <(echo "$before") <(stamps) || true; } | awk '/^>/ { print $2 }' | xargs -n1 basename | LC_ALL=C sort | tr '\n' ' ')
[[ $changed == "huesitos.mdm huesitos.mds huesitos_Armature_Action.mda " ]] || fail "touching huesitos.fbx changed: $changed"

# By hand: brantwick SCENE hand/BASE.skl BRANTWICK_OPTIONS..., then quarnel hand/BASE WORDS...
hand="$scratch/hand"
mkdir -p "$hand"
convert_by_hand() {
  local base=$1 scene=$2
  shift 2
  local export_options=()
  while [[ $1 != -- ]]; do
    export_options+=("$1")
    shift
  done
  shift
  quietly "$prefix/bin/brantwick" "$scenes/$scene" "$hand/$base.skl" "${export_options[@]}"
  quietly "$prefix/bin/quarnel" "$hand/$base" "$@"
}
convert_by_hand wuson X/Testwuson.X --animation Wuson_Walk --sample-rate 15 --
convert_by_hand wuson_run X/Testwuson.X --animation Wuson_Run --sample-rate 15 --
convert_by_hand epileptic X/BCN_Epileptic.X -- scale 0.5 removeMovement
convert_by_hand huesitos FBX/huesitos.fbx --animation 'Armature|Action' -- offset 0 0 1
convert_by_hand simple_skin glTF2/simple_skin/simple_skin.gltf --frame-rate 24 -- keepMovement

# Each file by hand, and the game build's file it must equal.
same=(
  wuson.mds wuson.mds  wuson.mdm wuson.mdm  wuson.mda wuson_Wuson_Walk.mda
  wuson_run.mda wuson_Wuson_Run.mda
  epileptic.mds epileptic.mds  epileptic.mdm epileptic.mdm  epileptic.mda epileptic.mda
  huesitos.mds huesitos.mds  huesitos.mdm huesitos.mdm  huesitos.mda huesitos_Armature_Action.mda
  simple_skin.mds simple_skin.mds  simple_skin.mdm simple_skin.mdm  simple_skin.mda simple_skin.mda
)
for ((i = 0; i < ${#same[@]}; i += 2)); do
  expect_same_bytes "$hand/${same[i]}" "$characters/${same[i + 1]}"
done

# wuson.glb and wuson.html: the character with its clips in the order of ANIMATIONS.
clips=(--clip "$characters/wuson_Wuson_Walk.mda" --clip "$characters/wuson_Wuson_Run.mda")
quietly "$prefix/bin/quarnel-gltf" "$characters/wuson" "$hand/wuson.glb" "${clips[@]}"
expect_same_bytes "$hand/wuson.glb" "$characters/wuson.glb"
quietly "$prefix/bin/quarnel-view" "$characters/wuson" "$hand/wuson.html" "${clips[@]}"
expect_same_bytes "$hand/wuson.html" "$characters/wuson.html"
