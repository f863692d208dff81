#!/usr/bin/env bash
# The same scene and options give the same bytes wherever and however they are converted: two
# runs in different folders, from different working directories, one with relative and one with
# absolute paths, under different locales and time zones.
#   reproducible_test.sh BRANTWICK QUARNEL SCRATCH ASSIMP_TEST_MODELS
set -euo pipefail
source "$(dirname "$0")/TestHelpers.sh"
brantwick=$1 quarnel=$2 scratch=$3 models=$4

fresh_folder "$scratch"
first="$scratch/one" second="$scratch/two/deeper/folder"
mkdir -p "$first" "$second" "$scratch/elsewhere"
cp "$models/X/Testwuson.X" "$first/scene.x"
cp "$models/X/Testwuson.X" "$second/scene.x"

(cd "$first" && quietly env LC_ALL=C TZ=UTC "$brantwick" scene.x wuson.skl --animation Wuson_Walk &&
  quietly env LC_ALL=C TZ=UTC "$quarnel" wuson scale 2)
(cd "$scratch/elsewhere" &&
  quietly env LC_ALL=de_DE.UTF-8 TZ=Asia/Kolkata "$brantwick" "$second/scene.x" "$second/wuson.skl" \
    --animation Wuson_Walk &&
  quietly env LC_ALL=de_DE.UTF-8 TZ=Asia/Kolkata "$quarnel" "$second/wuson" scale 2)

for extension in skl mds mdm mda; do
  expect_files "$first/wuson.$extension"
  expect_same_bytes "$first/wuson.$extension" "$second/wuson.$extension"
done
