#!/usr/bin/env bash
# What a character's build shows and stops on: the warnings of a step that succeeds are in the
# build's output (brantwick's notice about the root bone here), and with CHECK quarnel-info
# --check runs on the character: a sound one passes, a damaged one fails the build with the
# fault named.
#   function_check_test.sh INSTALLED_PREFIX SCRATCH ASSIMP_TEST_MODELS
set -euo pipefail
source "$(dirname "$0")/TestHelpers.sh"
prefix=$1 scratch=$2 models=$3

fresh_folder "$scratch"
cat >"$scratch/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.21)
project(Game NONE)
find_package(Quarnel REQUIRED)
quarnel_add_character(wuson SCENE "$models/X/Testwuson.X" ANIMATIONS Wuson_Walk Wuson_Run CHECK)
CMAKE
quietly cmake -S "$scratch" -B "$scratch/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix"

output=$(cmake --build "$scratch/build" 2>&1) || fail "the build of a sound character failed: $output"
[[ $output == *'brantwick: no bone is named "origin" or "Bip01"'* ]] ||
  fail "the build does not show brantwick's notice: $output"
[[ $output == *"Character wuson: checking its game files"* ]] || fail "CHECK ran no check: $output"

# A clip cut short after the build: the check runs again on it and fails the build.
truncate -s 100 "$scratch/build/wuson_Wuson_Run.mda"
# Dated past the check's own record: a file system's coarse clock can give both one time.
touch -d "@$(($(date +%s) + 2))" "$scratch/build/wuson_Wuson_Run.mda"
if output=$(cmake --build "$scratch/build" 2>&1); then
  fail "the build of a damaged character succeeded: $output"
fi
[[ $output == *"wuson_Wuson_Run.mda"* ]] || fail "the failed check does not name the damaged file: $output"
