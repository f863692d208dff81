#!/usr/bin/env bash
# What a changed option re-runs: configuring again with the same options runs nothing, a changed
# option re-runs its character's steps only, and a clip added to ANIMATIONS adds one step.
#   function_reruns_test.sh INSTALLED_PREFIX SCRATCH ASSIMP_TEST_MODELS
set -euo pipefail
source "$(dirname "$0")/TestHelpers.sh"
prefix=$1 scratch=$2 models=$3

fresh_folder "$scratch"
cat >"$scratch/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.21)
project(Game NONE)
find_package(Quarnel REQUIRED)
quarnel_add_character(wuson SCENE "$models/X/Testwuson.X" ANIMATIONS \${WUSON_CLIPS})
quarnel_add_character(skin SCENE "$models/glTF2/simple_skin/simple_skin.gltf" SCALE \${SKIN_SCALE})
CMAKE

# Configures with the given clips and scale, builds, and prints the steps the build ran.
build_with() {
  quietly cmake -S "$scratch" -B "$scratch/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
    -DWUSON_CLIPS="$1" -DSKIN_SCALE="$2"
  cmake --build "$scratch/build" -j 2 | grep -o 'Character .* from' || true
}

build_with Wuson_Walk 1 >/dev/null
expect_files "$scratch"/build/{wuson.mds,wuson.mdm,wuson_Wuson_Walk.mda,skin.mds,skin.mdm,skin.mda}

ran=$(build_with Wuson_Walk 1)
[[ -z $ran ]] || fail "configuring again with the same options re-ran: $ran"

ran=$(build_with Wuson_Walk 2)
expected=$'Character skin: animation (the scene\'s first clip) from\nCharacter skin: skeleton and mesh from'
[[ $(sort <<<"$ran") == "$expected" ]] || fail "a new SCALE for skin re-ran: $ran"

ran=$(build_with 'Wuson_Walk;Wuson_Run' 2)
[[ $ran == "Character wuson: animation Wuson_Run from" ]] || fail "adding a clip ran: $ran"
expect_files "$scratch/build/wuson_Wuson_Run.mda"
