#!/usr/bin/env bash
# Follows every link and image of the installed README and docs pages, as a reader opening them
# from share/doc would: each relative target must be a file of the installed tree. Links to the
# web are left alone; a link's #anchor is dropped.
#   doc_links_test.sh INSTALLED_PREFIX
set -euo pipefail
source "$(dirname "$0")/TestHelpers.sh"
prefix=$1
docs="$prefix/share/doc/quarnel"

expect_files "$docs/README.md"
broken=()
followed=0
while IFS= read -r -d '' page; do
  folder=$(dirname "$page")
  # A link's text may wrap onto the next line: read the page as one line.
  while IFS= read -r target; do
    target=${target%%#*}
    [[ -n $target && $target != *://* && $target != mailto:* ]] || continue
    followed=$((followed + 1))
    [[ -f $folder/$target ]] || broken+=("${page#"$docs"/} -> $target")
  done < <(tr '\n' ' ' <"$page" | grep -oE '\]\([^) ]+\)' | sed -E 's/^\]\((.*)\)$/\1/')
done < <(find "$docs" -name '*.md' -print0)

# The README links to the docs; finding none means the links were not read.
(( followed > 0 )) || fail "no link found in the pages under $docs"
(( ${#broken[@]} == 0 )) || fail "broken links in the installed docs: ${broken[*]}"
