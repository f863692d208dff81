#!/usr/bin/env bash
# A run that fails or is stopped midway leaves the character that stood at its path whole, and
# nothing of its own beside it; a clip of another skeleton is refused and named. The command runs
# from a folder of its own beside a stand-in for brantwick, which runs the real one but, for the
# clip FAKE_CLIP, does what FAKE_DOES says: "term" stops quarnel-character with SIGTERM while
# that clip exports, "kill" with SIGKILL, "other" exports another scene in its place.
#   failures_test.sh BIN SCRATCH ASSIMP_TEST_MODELS
set -euo pipefail
bin=$1 scratch=$2 models=$3
scene=$models/X/Testwuson.X
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$scratch" && mkdir -p "$scratch/tools" && cd "$scratch"

cp "$bin/quarnel-character" tools/
ln -s "$bin/quarnel" tools/quarnel
cat >tools/brantwick <<STANDIN
#!/usr/bin/env bash
arguments=("\$@")
if [[ " \$* " == *" --animation \${FAKE_CLIP:-} "* ]]; then
  case \${FAKE_DOES:-} in
    term) kill -TERM \$PPID; sleep 5 ;;
    kill) kill -KILL \$PPID; exit 1 ;;
    other) exec "$bin/brantwick" -- "$models/glTF2/simple_skin/simple_skin.gltf" "\${arguments[-1]}" ;;
  esac
fi
exec "$bin/brantwick" "\$@"
STANDIN
chmod +x tools/brantwick

tools/quarnel-character "$scene" out/wuson --animation all 2>/dev/null >/dev/null
before=$(cd out && ls -A && md5sum *)

# Each case: the stand-in's doing, its clip, the status, a line the run must say, then the
# arguments.
cases=(
  "" "" 1 'quarnel-character: out/wuson: nothing written: brantwick ended with status 1 on clip "Nope" of '"$scene"
    "--animation Wuson_Walk --animation Nope -- scale 2"
  "" "" 1 'quarnel-character: out/wuson: nothing written: quarnel ended with status 1 on the skeleton and mesh'
    "--animation Wuson_Walk -- root Nobody"
  term Wuson_Walk 143 'quarnel-character: out/wuson: interrupted, nothing written'
    "--animation Wuson_Run --animation Wuson_Walk -- scale 2"
  other Wuson_Walk 1 'quarnel-character: out/wuson: nothing written: clip "Wuson_Walk" is of another skeleton than the mesh'"'"'s (from clip "Wuson_Run"): its bone 0 is "nodes[0]" (parent -1) where the mesh'"'"'s is "Wuson" (parent -1)'
    "--animation Wuson_Run --animation Wuson_Walk"
)
for ((i = 0; i < ${#cases[@]}; i += 5)); do
  read -r -a arguments <<<"${cases[i + 4]}"
  status=0
  said=$(FAKE_DOES=${cases[i]} FAKE_CLIP=${cases[i + 1]} tools/quarnel-character "$scene" out/wuson "${arguments[@]}" 2>&1) ||
    status=$?
  [[ $status == "${cases[i + 2]}" ]] || fail "${cases[i + 4]}: status $status, said: $said"
  grep -qxF -- "${cases[i + 3]}" <<<"$said" || fail "${cases[i + 4]}: said:"$'\n'"$said"$'\n'"expected the line:"$'\n'"${cases[i + 3]}"
  after=$(cd out && ls -A && md5sum *)
  [[ $after == "$before" ]] || fail "${cases[i + 4]}: the earlier character changed or gained a file:"$'\n'"$after"
done

# A run killed outright leaves its work folder behind; the next run of that name removes it, and
# leaves alone a living run's folder and a file of the user's own.
FAKE_DOES=kill FAKE_CLIP=Wuson_Walk tools/quarnel-character "$scene" out/wuson --animation Wuson_Walk >/dev/null 2>&1 || true
left=$(cd out && ls -A | grep -c 'quarnel-character' || true)
[[ $left == 1 ]] || fail "a killed run left no work folder to clean: $(ls -A out)"
mkdir "out/.wuson.quarnel-character-$$-abcdef"
echo "mine" >out/.wuson.notes
tools/quarnel-character "$scene" out/wuson --animation Wuson_Walk >/dev/null 2>&1 || fail "the run after a killed one failed"
[[ $(cd out && ls -A | grep 'quarnel-character\|notes' | tr '\n' ' ') == ".wuson.notes .wuson.quarnel-character-$$-abcdef " ]] ||
  fail "the killed run's folder was not removed, or another was: $(ls -A out)"
