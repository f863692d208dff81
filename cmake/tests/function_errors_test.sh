#!/usr/bin/env bash
# quarnel_add_character refuses a call it cannot carry out, at configure time, with a message
# naming the character and what is wrong; a conversion that fails at build time names the
# character and the scene, fails the build and leaves no output behind.
#   function_errors_test.sh INSTALLED_PREFIX SCRATCH
set -euo pipefail
source "$(dirname "$0")/TestHelpers.sh"
prefix=$1 scratch=$2
fresh_folder "$scratch"
printf 'not a scene\n' >"$scratch/broken.x"

# Configures a project whose only call is CALL; prints what cmake printed on one line (cmake
# wraps long messages), answers its status.
configure_call() {
  local project="$scratch/project"
  fresh_folder "$project"
  cat >"$project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.21)
project(Game NONE)
find_package(Quarnel REQUIRED)
$1
CMAKE
  local status=0 output
  output=$(cmake -S "$project" -B "$project/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" 2>&1) || status=$?
  echo "$output" | tr '\n' ' ' | tr -s ' '
  return $status
}

# Each case: the call, then what the message must say.
cases=(
  "quarnel_add_character(hero)" "quarnel_add_character(hero): SCENE is required"
  "quarnel_add_character(hero SCENE missing.fbx)" "quarnel_add_character(hero): scene $scratch/project/missing.fbx does not exist"
  "quarnel_add_character(hero SCENE $scratch/broken.x OFFSET 1 2)" "OFFSET needs three numbers x y z"
  "quarnel_add_character(hero SCENE $scratch/broken.x SCALE big)" "SCALE needs a number, not \"big\""
  "quarnel_add_character(hero SCENE $scratch/broken.x FRAME_RATE 0)" "FRAME_RATE must be above 0"
  "quarnel_add_character(hero SCENE $scratch/broken.x SAMPLE_RATE)" "no value given for SAMPLE_RATE"
  "quarnel_add_character(hero SCENE $scratch/broken.x KEEP_MOVEMENT REMOVE_MOVEMENT)" "KEEP_MOVEMENT and REMOVE_MOVEMENT exclude each other"
  "quarnel_add_character(hero SCENE $scratch/broken.x ANIMATIONS a:b a/b)" "two clips would both write"
  "quarnel_add_character(hero SCENE $scratch/broken.x SPEED 2)" "unknown arguments: SPEED 2"
)
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  call=${cases[i]} expected=${cases[i + 1]}
  if output=$(configure_call "$call"); then
    fail "configuring '$call' succeeded"
  fi
  [[ $output == *"$expected"* ]] || fail "'$call' should say '$expected', said: $output"
done

# A scene brantwick cannot read: the build fails naming the character and the scene.
output=$(configure_call "quarnel_add_character(hero SCENE $scratch/broken.x)") || fail "configure: $output"
if output=$(cmake --build "$scratch/project/build" 2>&1); then
  fail "the build of a broken scene succeeded"
fi
[[ $output == *"character hero (scene $scratch/broken.x): brantwick failed"* ]] ||
  fail "the failure does not name the character and the scene: $output"
leftovers=$(find "$scratch/project/build" -maxdepth 1 -name 'hero*' | tr '\n' ' ')
[[ -z $leftovers ]] || fail "a failed build left outputs: $leftovers"
