#!/usr/bin/env bash
# quarnel-character's command line as the other commands read theirs: its --help and its man
# page hold the same options; --version; a value brantwick refuses is this command's mistake,
# with nothing written (not even the folder it made); a failure to write the help is a failure;
# the completion script completes options, values and files.
#   command_line_test.sh BIN MAN_PAGE COMPLETION SCRATCH
set -euo pipefail
bin=$1 page=$2 completion=$3 scratch=$4
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$scratch" && mkdir -p "$scratch" && cd "$scratch"

help_options=$("$bin/quarnel-character" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
page_options=$(sed 's/\\-/-/g' "$page" |
  awk '/^\.SH/ { options = ($2 == "OPTIONS") } options && previous == ".TP" { print } { previous = $1 }' |
  grep -oE -- '--[a-z][a-z-]*' | sort -u)
[[ -n $help_options && $help_options == "$page_options" ]] ||
  fail "--help and the man page list other options:"$'\n'"$help_options"$'\n'"--"$'\n'"$page_options"

[[ $("$bin/quarnel-character" --version) == "quarnel-character "[0-9]* ]] || fail "--version"
if "$bin/quarnel-character" --help >/dev/full 2>/dev/null; then fail "--help >/dev/full answered 0"; fi

status=0
said=$("$bin/quarnel-character" /usr/share/assimp/models/X/Testwuson.X out/wuson --start abc 2>&1) || status=$?
[[ $status == 2 && $said == 'quarnel-character: --start must be a whole frame number, not "abc"'$'\n'"Try 'quarnel-character --help'." ]] ||
  fail "a start brantwick refuses: status $status, said: $said"
[[ ! -e out ]] || fail "a refused run left out/ (which it made) behind: $(ls -A out)"

# The completion script loads in bash and completes options, values and files.
mkdir -p complete/models && touch complete/hero.FBX complete/notes.txt
completed() {
  (cd complete && bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _quarnel_character
                           printf "%s\n" "${COMPREPLY[@]}"' bash "$completion" quarnel-character "$@" | sort | tr '\n' ' ')
}
cases=(
  "--ani" "--animation "
  "hero.FBX out --release " "5.1 6 7 "
  "" "hero.FBX models "
  "hero.FBX mo" "models "
  "hero.FBX out -- sc" "scale "
)
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  read -r -a words <<<"${cases[i]}"
  [[ ${cases[i]} == *" " || -z ${cases[i]} ]] && words+=("")
  got=$(completed "${words[@]}")
  [[ $got == "${cases[i + 1]}" ]] || fail "completing '${cases[i]}' gave '$got', not '${cases[i + 1]}'"
done
