#!/usr/bin/env bash
# A small rig made in Blender and written by its own FBX and Collada exporters at their default
# settings (blender/make_rig_files.py), read by brantwick as a user would: --list states the FBX
# file's unit and its top objects' scale, "--animation walk" finds the FBX action
# "Armature|walk", the Collada file keeps Blender's bone names and no "Scene" bone, and the same
# action has the same frame count from both.
#   blender_rig_test.sh BLENDER BRANTWICK SCRIPT WORK_DIR
set -euo pipefail
blender=$1 brantwick=$2 script=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
"$blender" -b --factory-startup --python "$script" -- "$work" >"$work/blender.txt" 2>&1

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
expect_line() {  # FILE LINE
  grep -qxF -- "$2" "$1" || fail "$1 lacks the line: $2"
}

"$brantwick" --list "$work/rig.fbx" >"$work/fbx.list"
expect_line "$work/fbx.list" 'unit: 1 unit = 1 cm'
expect_line "$work/fbx.list" 'scaled top nodes: "Armature" 100 "Body" 100'
expect_line "$work/fbx.list" '  0 "Armature|walk": 1.000 s, frames 1 to 25 at 24 per second, 4 channels'

"$brantwick" --list "$work/rig.dae" >"$work/dae.list"
grep -qF '"Armature": 1.000 s, frames 1 to 25 at 24 per second (the rate its keys lie on' "$work/dae.list" ||
  fail "the Collada clip is not counted as the FBX one: $(grep -F '"Armature"' "$work/dae.list")"

"$brantwick" "$work/rig.fbx" "$work/fbx.skl" --animation walk 2>"$work/fbx.err" || fail "--animation walk: $(cat "$work/fbx.err")"
"$brantwick" "$work/rig.dae" "$work/dae.skl" 2>"$work/dae.err" || fail "Collada: $(cat "$work/dae.err")"
[[ -f $work/fbx.skl ]] || fail "--animation walk wrote no $work/fbx.skl"
for skl in fbx dae; do
  bones=$(sed -n '/^NumBones/,/^$/p' "$work/$skl.skl" | awk '$1 == "Bone" {print $4}' | tr '\n' ' ')
  case " $bones" in
    *" hips spine tag_weapon "*) ;;
    *) fail "$skl bones: $bones" ;;
  esac
  [[ " $bones" != *" Scene "* ]] || fail "$skl has a Scene bone: $bones"
done
frames_fbx=$(awk '$1 == "NumFrames" {print $2}' "$work/fbx.skl")
frames_dae=$(awk '$1 == "NumFrames" {print $2}' "$work/dae.skl")
[[ $frames_fbx == "$frames_dae" ]] || fail "frames: $frames_fbx from FBX, $frames_dae from Collada"
echo "blender rig: FBX and Collada agree ($frames_fbx frames)"
