#!/usr/bin/env bash
# quarnel-character on a real scene, every clip: the same bytes as exporting and converting each
# clip by hand with the same options (the road quarnel_add_character has always taken: the
# skeleton and mesh from the first clip with baseOnly, each clip with animOnly), read back by
# quarnel-info as one character; then clips of an earlier run named, and removed with --clean,
# while another character's clips beside it stay.
#   road_test.sh BIN SCRATCH ASSIMP_TEST_MODELS
set -euo pipefail
bin=$1 scratch=$2 models=$3
scene=$models/X/Testwuson.X
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$scratch" && mkdir -p "$scratch/hand" && cd "$scratch"

clips=(Wuson_Run Wuson_Walk Wuson_Bind)
for clip in "${clips[@]}"; do
  "$bin/brantwick" "$scene" "hand/$clip.skl" --animation "$clip" --sample-rate 10 2>/dev/null
  "$bin/quarnel" "hand/$clip" animOnly scale 0.5 removeMovement
done
"$bin/quarnel" hand/Wuson_Run baseOnly scale 0.5 removeMovement

said=$("$bin/quarnel-character" "$scene" out/wuson --animation all --sample-rate 10 -- scale 0.5 removeMovement 2>&1)
expected='brantwick: no bone is named "origin" or "Bip01": quarnel keeps the root'"'"'s travel in the poses unless given root NAME (the top bone here is "Wuson")
clip "Wuson_Bind": brantwick: '"$scene"': animation "Wuson_Bind" moves no node: it exports as a still pose
wrote out/wuson.mds, out/wuson.mdm and 3 clips: out/wuson_Wuson_Run.mda, out/wuson_Wuson_Walk.mda, out/wuson_Wuson_Bind.mda'
[[ $said == "$expected" ]] || fail "quarnel-character said:"$'\n'"$said"$'\n'"expected:"$'\n'"$expected"
cmp hand/Wuson_Run.mds out/wuson.mds && cmp hand/Wuson_Run.mdm out/wuson.mdm || fail "the skeleton or mesh differs"
for clip in "${clips[@]}"; do
  cmp "hand/$clip.mda" "out/wuson_$clip.mda" || fail "clip $clip differs from its conversion by hand"
done
[[ $(ls -A out | tr '\n' ' ') == "wuson.mdm wuson.mds wuson_Wuson_Bind.mda wuson_Wuson_Run.mda wuson_Wuson_Walk.mda " ]] ||
  fail "out/ holds more than the character: $(ls -A out)"

# One character with three clips, sound.
summary=$("$bin/quarnel-info" --json out/wuson)
python3 - "$summary" <<'PY' || fail "quarnel-info does not read one sound character of three clips: $summary"
import json, sys
facts = json.loads(sys.argv[1])
assert [clip["name"] for clip in facts["clips"]] == ["Wuson_Bind", "Wuson_Run", "Wuson_Walk"], facts["clips"]
assert facts["faults"] == 0, facts["findings"]
PY

# Fewer clips: the earlier run's are named, then removed with --clean; wuson_big's clip is not
# wuson's (a longer name with a .mds beside it owns it).
cp out/wuson.mds out/wuson_big.mds
cp out/wuson_Wuson_Run.mda out/wuson_big_Jump.mda
said=$("$bin/quarnel-character" "$scene" out/wuson --animation Wuson_Walk 2>/dev/null)
[[ $said == "wrote out/wuson.mds, out/wuson.mdm and the clip out/wuson_Wuson_Walk.mda; out/wuson_Wuson_Bind.mda, out/wuson_Wuson_Run.mda were not written by this run and would be read as clips of wuson (--clean removes them)" ]] ||
  fail "the clips of the earlier run are not named: $said"
[[ -f out/wuson_Wuson_Run.mda ]] || fail "without --clean a clip was removed"
said=$("$bin/quarnel-character" "$scene" out/wuson --animation Wuson_Walk --clean 2>/dev/null)
[[ $said == "wrote out/wuson.mds, out/wuson.mdm and the clip out/wuson_Wuson_Walk.mda; removed out/wuson_Wuson_Bind.mda, out/wuson_Wuson_Run.mda, not written by this run" ]] ||
  fail "--clean said: $said"
[[ $(ls -A out | tr '\n' ' ') == "wuson.mdm wuson.mds wuson_Wuson_Walk.mda wuson_big.mds wuson_big_Jump.mda " ]] ||
  fail "--clean left or took the wrong files: $(ls -A out)"
