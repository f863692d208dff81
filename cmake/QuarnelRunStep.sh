#!/bin/bash
# One build step of quarnel_add_character:
#
#   QuarnelRunStep.sh CHARACTER SCENE [--writes FILE]... [--copy FROM TO]... -- TOOL ARGUMENT...
#
# Runs TOOL with its arguments, quietly: what it printed is shown only when the step fails. The
# step fails when the tool exits with a status other than 0 or leaves a FILE or a FROM unwritten,
# and its message starts with the character and the scene, then gives the tool's own words.
# Every FILE and FROM is removed first, so a stale one from an earlier run never passes. Then
# each FROM is copied beside its TO under a temporary name and renamed into place: a failed or
# interrupted step never leaves a half-written TO, and the last good one stays whole until
# replaced. A TO that is a symbolic link keeps the link: its target gets the new file.
#
# A plain program rather than a CMake script, so that a failure ends with the tool's words and
# not with an error block pointing into this file.
set -u

character=$1 scene=$2
shift 2
written=() copied_from=() copied_to=()
while (($# > 0)) && [[ $1 != -- ]]; do
  case $1 in
    --writes) written+=("$2"); shift 2 ;;
    --copy) copied_from+=("$2"); copied_to+=("$3"); shift 3 ;;
    *) echo "QuarnelRunStep.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
shift
tool_name=$(basename "$1")

fail() {
  echo "character $character (scene $scene): $1" >&2
  [[ -z ${2:-} ]] || printf '%s\n' "$2" >&2
  exit 1
}

rm -f -- "${written[@]}" "${copied_from[@]}"
output=$("$@" 2>&1)
status=$?
if ((status != 0)); then
  fail "$tool_name failed (exit status $status)" "$output"
fi
for file in "${written[@]}" "${copied_from[@]}"; do
  [[ -f $file ]] || fail "$tool_name did not write $file" "$output"
done

for i in "${!copied_from[@]}"; do
  to=${copied_to[i]}
  [[ ! -L $to ]] || to=$(readlink -f -- "$to")
  partial="$to.partial"
  if ! problem=$(mkdir -p -- "$(dirname -- "$to")" 2>&1 && cp -- "${copied_from[i]}" "$partial" 2>&1 &&
      mv -f -- "$partial" "$to" 2>&1); then
    rm -f -- "$partial"
    fail "cannot write $to" "$problem"
  fi
done
