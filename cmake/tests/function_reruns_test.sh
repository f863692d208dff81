#!/usr/bin/env bash
# Which steps a change re-runs. A character's game files are one step (quarnel-character, which
# runs its clips side by side itself): any of its options, or a touched scene, re-runs that step;
# configuring again unchanged runs nothing; the .glb and the page follow their character's game
# files; the other character is never touched.
#   function_reruns_test.sh INSTALLED_PREFIX SCRATCH ASSIMP_TEST_MODELS
set -euo pipefail
source "$(dirname "$0")/TestHelpers.sh"
prefix=$1 scratch=$2 models=$3

fresh_folder "$scratch"
scene="$scratch/simple_skin.gltf"
cp "$models/glTF2/simple_skin/simple_skin.gltf" "$scene"
cat >"$scratch/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.21)
project(Game NONE)
find_package(Quarnel REQUIRED)
quarnel_add_character(wuson SCENE "$models/X/Testwuson.X" ANIMATIONS \${WUSON_CLIPS})
quarnel_add_character(skin SCENE "$scene" GLB PREVIEW \${SKIN_OPTIONS})
CMAKE

# Configures with the given clips for wuson and options for skin, builds, and prints the steps
# the build ran, one a line, sorted, without the scene's path.
build_with() {
  quietly cmake -S "$scratch" -B "$scratch/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
    -DWUSON_CLIPS="$1" -DSKIN_OPTIONS="$2"
  cmake --build "$scratch/build" -j 2 | grep -oE 'Character .*' | sed 's/ from .*//' | LC_ALL=C sort || true
}

build_with Wuson_Walk "" >/dev/null
expect_files "$scratch"/build/{wuson.mds,wuson.mdm,wuson_Wuson_Walk.mda,skin.mds,skin.mdm,skin.mda,skin.glb,skin.html}

skin_all="Character skin: writing skin.glb
Character skin: writing skin.html
Character skin: writing the game files"

# Each case, applied after the one before it: wuson's clips, skin's options, the steps that run.
# TOUCH_SCENE touches skin's scene first.
cases=(
  Wuson_Walk "" ""
  Wuson_Walk "SCALE;2" "$skin_all"
  Wuson_Walk "OFFSET;0;0;1" "$skin_all"
  Wuson_Walk "KEEP_MOVEMENT" "$skin_all"
  Wuson_Walk "REMOVE_MOVEMENT" "$skin_all"
  Wuson_Walk "REMOVE_MOVEMENT;ROOT_BONE;nodes[0]" "$skin_all"
  Wuson_Walk "REMOVE_MOVEMENT;SAMPLE_RATE;10" "$skin_all"
  Wuson_Walk "REMOVE_MOVEMENT;SAMPLE_RATE;10;FRAME_RATE;24" "$skin_all"
  TOUCH_SCENE "REMOVE_MOVEMENT;SAMPLE_RATE;10;FRAME_RATE;24" "$skin_all"
  "Wuson_Walk;Wuson_Run" "REMOVE_MOVEMENT;SAMPLE_RATE;10;FRAME_RATE;24" "Character wuson: writing the game files of 2 clips"
)
clips=Wuson_Walk
for ((i = 0; i < ${#cases[@]}; i += 3)); do
  if [[ ${cases[i]} == TOUCH_SCENE ]]; then
    touch "$scene"
  else
    clips=${cases[i]}
  fi
  options=${cases[i + 1]} expected=${cases[i + 2]}
  ran=$(build_with "$clips" "$options")
  [[ $ran == "$expected" ]] ||
    fail "with clips '$clips' and skin options '$options', the build ran:"$'\n'"$ran"$'\n'"expected:"$'\n'"$expected"
done
expect_files "$scratch/build/wuson_Wuson_Run.mda"
