#!/bin/bash
# Each command's bash completion loads in a plain bash, completes every option its --help names
# from the option's start, and offers files by the extensions the command takes.
#   completion_test.sh COMPLETION_FOLDER SCRATCH COMMAND...
set -u
folder=$1 scratch=$2
shift 2
failures=0
rm -rf "$scratch" && mkdir -p "$scratch/models" && cd "$scratch" || exit 1
touch hero.mds hero.mdm hero_walk.mda hero.skl notes.txt scene.fbx out.glb
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# completions NAME WORD...: what bash offers for the last word of "NAME WORD...", one a line,
# sorted, with the completion of NAME loaded alone in a bash without any start-up file.
completions() {
  local name=$1
  shift
  bash --norc --noprofile -c '
    source "$1" || exit 3
    function=$(complete -p "$2" | sed -n "s/.*-F \([^ ]*\) .*/\1/p")
    [[ -n $function ]] || exit 4
    shift 2
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    "$function"
    printf "%s\n" "${COMPREPLY[@]}" | sort' _ "$folder/$name" "$name" "$name" "$@"
}

# expect_offered NAME WORD... -- EXPECTED...: each expected word is among the completions.
expect_offered() {
  local name=$1 words=() expected offered
  shift
  while [[ $1 != -- ]]; do words+=("$1"); shift; done
  shift
  offered=$(completions "$name" "${words[@]}") || { fail "$name: the completion does not load"; return; }
  for expected in "$@"; do
    grep -qxF -- "$expected" <<<"$offered" || fail "$name ${words[*]}: offers no $expected (offers: ${offered//$'\n'/ })"
  done
}

# expect_not_offered NAME WORD... -- UNEXPECTED...
expect_not_offered() {
  local name=$1 words=() unexpected offered
  shift
  while [[ $1 != -- ]]; do words+=("$1"); shift; done
  shift
  offered=$(completions "$name" "${words[@]}")
  for unexpected in "$@"; do
    grep -qxF -- "$unexpected" <<<"$offered" && fail "$name ${words[*]}: offers $unexpected"
  done
}

for command in "$@"; do
  name=$(basename "$command")
  [[ -f $folder/$name ]] || { fail "$name has no completion file in $folder"; continue; }
  # Every long option of the help, completed from its first three characters.
  for option in $("$command" --help | grep -oE -- '--[a-z][a-z-]*[a-z]' | sort -u); do
    expect_offered "$name" "${option:0:4}" -- "$option"
  done
done

# Files by the extensions each place takes.
expect_offered quarnel-info "" -- hero models
expect_not_offered quarnel-info "" -- notes.txt hero.mds
expect_offered quarnel-info --clip "" -- hero_walk.mda
expect_offered quarnel-info --alone "" -- hero.mds hero.mdm hero_walk.mda
expect_offered quarnel-gltf hero "" -- out.glb
expect_offered quarnel-gltf --axes "" -- scene game
expect_offered quarnel-view "" -- hero
expect_offered quarnel hero -- hero
expect_offered quarnel hero "" -- animOnly baseOnly removeMovement scale
expect_offered brantwick "" -- scene.fbx models
expect_not_offered brantwick "" -- notes.txt
expect_offered brantwick scene.fbx "" -- models
expect_offered brantwick --release "" -- 7 6 5.1

[[ $failures == 0 ]] && echo "every completion loads and completes"
exit $((failures > 0))
