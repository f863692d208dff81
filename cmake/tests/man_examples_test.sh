#!/usr/bin/env bash
# Every installed man page has an EXAMPLES section, and its commands work as written: each
# page's commands (the lines between .EX and .EE) run in a fresh folder of their own, with the
# installed commands first on the PATH, and each must succeed.
#   man_examples_test.sh INSTALLED_PREFIX SCRATCH
set -euo pipefail
source "$(dirname "$0")/TestHelpers.sh"
prefix=$1 scratch=$2
fresh_folder "$scratch"

# The example lines of a page, with roff's escapes for '-' and '\' undone.
example_commands() {
  gzip -dc "$1" | awk '
    /^\.SH/ { in_examples = ($2 == "EXAMPLES") }
    in_examples && /^\.EX/ { in_block = 1; next }
    /^\.EE/ { in_block = 0 }
    in_examples && in_block { print }' | sed -e 's/\\-/-/g' -e 's/\\e/\\/g'
}

for page in "$prefix"/share/man/man1/*.1.gz; do
  name=$(basename "$page" .1.gz)
  commands=$(example_commands "$page")
  [[ -n $commands ]] || fail "$page has no EXAMPLES section with commands (.EX ... .EE)"
  folder="$scratch/$name"
  mkdir -p "$folder"
  if ! output=$(cd "$folder" && env PATH="$prefix/bin:/usr/bin:/bin" bash -euo pipefail -c "$commands" 2>&1); then
    fail "an example of $name's page failed:"$'\n'"$commands"$'\n'"$output"
  fi
done
