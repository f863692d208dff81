#!/usr/bin/env bash
# quarnel_add_character refuses a call it cannot carry out, at configure time, with a first line
# naming the character and what is wrong; a step that fails at build time shows the tool's own
# message, then names the character and the scene, fails the build and leaves no output behind.
#   function_errors_test.sh INSTALLED_PREFIX SCRATCH
set -euo pipefail
source "$(dirname "$0")/TestHelpers.sh"
prefix=$1 scratch=$2
fresh_folder "$scratch"
printf 'not a scene\n' >"$scratch/broken.x"

# Configures a project whose only call is CALL, on line 4 of its list file; prints what cmake
# printed, answers its status.
configure_call() {
  local project="$scratch/project"
  fresh_folder "$project"
  cat >"$project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.21)
project(Game NONE)
find_package(Quarnel REQUIRED)
$1
CMAKE
  cmake -S "$project" -B "$project/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" 2>&1
}

# Each case: the call, then the first line of what cmake says; the call stack below it names
# the caller's line.
cases=(
  "quarnel_add_character(hero)" "quarnel_add_character(hero): SCENE is required"
  "quarnel_add_character(hero SCENE missing.fbx)" "quarnel_add_character(hero): scene $scratch/project/missing.fbx does not exist"
  "quarnel_add_character(hero SCENE $scratch/broken.x OFFSET 1 2)" "quarnel_add_character(hero): OFFSET needs three numbers x y z, not \"1 2\""
  "quarnel_add_character(hero SCENE $scratch/broken.x SCALE big)" "quarnel_add_character(hero): SCALE needs a number, not \"big\""
  "quarnel_add_character(hero SCENE $scratch/broken.x FRAME_RATE 0)" "quarnel_add_character(hero): FRAME_RATE must be above 0, not 0"
  "quarnel_add_character(hero SCENE $scratch/broken.x SAMPLE_RATE)" "quarnel_add_character(hero): no value given for SAMPLE_RATE"
  "quarnel_add_character(hero SCENE $scratch/broken.x KEEP_MOVEMENT REMOVE_MOVEMENT)" "quarnel_add_character(hero): KEEP_MOVEMENT and REMOVE_MOVEMENT exclude each other"
  "quarnel_add_character(hero SCENE $scratch/broken.x ANIMATIONS a:b a/b)" "quarnel_add_character(hero): two clips would both write $scratch/project/build/hero_a_b.mda"
  "quarnel_add_character(hero SCENE $scratch/broken.x SPEED 2)" "quarnel_add_character(hero): unknown arguments: SPEED 2"
)
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  call=${cases[i]} expected=${cases[i + 1]}
  if output=$(configure_call "$call"); then
    fail "configuring '$call' succeeded"
  fi
  [[ $(head -n 1 <<<"$output") == "$expected" ]] || fail "'$call' should start with '$expected', said: $output"
  [[ $output == *"CMakeLists.txt:4 (quarnel_add_character)"* ]] || fail "'$call' does not name the caller's line: $output"
done

# A scene brantwick cannot read: the build fails with brantwick's own message, then
# quarnel-character's line naming the character, the scene and the failed step; no error block
# of CMake's follows.
output=$(configure_call "quarnel_add_character(hero SCENE $scratch/broken.x)") || fail "configure: $output"
if output=$(cmake --build "$scratch/project/build" 2>&1); then
  fail "the build of a broken scene succeeded"
fi
step_output=$(sed -n '/^brantwick: /,$p' <<<"$output")
[[ $(head -n 1 <<<"$step_output") == "brantwick: $scratch/broken.x: "* ]] || fail "brantwick's own message is not shown: $output"
[[ $(sed -n 2p <<<"$step_output") == "quarnel-character: $scratch/project/build/hero: nothing written: brantwick ended with status 1 on the scene's first clip of $scratch/broken.x" ]] ||
  fail "the failure does not name the character and the scene: $output"
[[ $output != *"CMake Error"* ]] || fail "the failure ends with CMake's error block: $output"
leftovers=$(find "$scratch/project/build" -maxdepth 1 -name 'hero*' | tr '\n' ' ')
[[ -z $leftovers ]] || fail "a failed build left outputs: $leftovers"
