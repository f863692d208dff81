#!/usr/bin/env bash
# quarnel-character's command line as the other commands read theirs: its --help and its man
# page hold the same options; --version; a value brantwick refuses is this command's mistake,
# with nothing written; a failure to write the help is a failure.
#   command_line_test.sh BIN MAN_PAGE SCRATCH
set -euo pipefail
bin=$1 page=$2 scratch=$3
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
[[ -z $(ls -A out) ]] || fail "a refused run left files: $(ls -A out)"
