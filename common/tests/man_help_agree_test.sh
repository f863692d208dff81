#!/bin/bash
# Each command's --help and its man page name the same options, and each man page's SEE ALSO
# names every other page of the project.
#   man_help_agree_test.sh MAN_FOLDER COMMAND...
set -u
man_folder=$1
shift
failures=0

# The long options a text names, one a line, sorted; man pages escape their hyphens.
long_options() { sed 's/\\-/-/g' | grep -oE -- '--[a-z][a-z-]*[a-z]' | sort -u; }

# The man page's OPTIONS section, up to the next section.
options_section() { sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$1"; }

# quarnel's options are words after the base name: in its help, each line that begins with two
# spaces and a word; in its man page, the first word of each item's label.
help_words() { grep -oE '^  [a-zA-Z]+' | sed 's/^  //' | sort -u; }
man_words() { grep -A1 '^\.TP' | grep -E '^\.B[IR]? [a-zA-Z]' | sed -E 's/^\.B[IR]? ([a-zA-Z]+).*/\1/' | sort -u; }

for command in "$@"; do
  name=$(basename "$command")
  page=$man_folder/$name.1
  [[ -f $page ]] || { echo "FAIL: $name has no man page $page" >&2; failures=$((failures + 1)); continue; }
  from_help=$("$command" --help | long_options)
  from_man=$(options_section "$page" | long_options)
  if [[ $name == quarnel ]]; then
    from_help+=$'\n'$("$command" --help | help_words)
    from_man+=$'\n'$(options_section "$page" | man_words)
  fi
  if ! differences=$(diff <(sort -u <<<"$from_help") <(sort -u <<<"$from_man")); then
    echo "FAIL: $name: --help (<) and $page (>) name different options:" >&2
    echo "$differences" >&2
    failures=$((failures + 1))
  fi
done

# SEE ALSO: every other page, by its name and section.
for page in "$man_folder"/*.1; do
  name=$(basename "$page" .1)
  see_also=$(sed -n '/^\.SH SEE ALSO/,/^\.SH /p' "$page")
  for other in "$man_folder"/*.1; do
    other_name=$(basename "$other" .1)
    [[ $other_name == "$name" ]] && continue
    if ! grep -qE "^\.BR $other_name \(1\)" <<<"$see_also"; then
      echo "FAIL: $name(1)'s SEE ALSO does not name $other_name(1)" >&2
      failures=$((failures + 1))
    fi
  done
done

[[ $failures == 0 ]] && echo "help and man pages agree; every SEE ALSO is complete"
exit $((failures > 0))
