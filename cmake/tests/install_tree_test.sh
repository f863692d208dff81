#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the tree: every command with its man page,
# the plug-in builds, the docs with the licence and the changelog, the package configuration,
# and no text file that records the build or source
# folder (the tree must work wherever it is copied).
#   install_tree_test.sh BUILD_DIR PREFIX
set -euo pipefail
source "$(dirname "$0")/TestHelpers.sh"
build=$1 prefix=$2

rm -rf "$prefix"
quietly cmake --install "$build" --prefix "$prefix"

expect_files "$prefix"/bin/{quarnel,quarnel-info,brantwick,quarnel-character} \
  "$prefix"/lib/brantwick/{brantwick7.so,brantwick6.so,brantwick51.so,libhost_api.so} \
  "$prefix"/lib/cmake/Quarnel/Quarnel{Config,ConfigVersion,Targets,AddCharacter}.cmake \
  "$prefix"/share/doc/quarnel/{README.md,copyright,changelog.gz} \
  "$prefix"/share/bash-completion/completions/quarnel-character \
  "$prefix"/share/doc/quarnel/docs/{brantwick.md,skl-format.md,mds-format.md,build-integration.md}

for command in "$prefix"/bin/*; do
  page="$prefix/share/man/man1/$(basename "$command").1.gz"
  [[ -f $page ]] || fail "$command has no man page: add docs/man/$(basename "$command").1"
  warnings=$(gzip -dc "$page" | groff -man -ww -z 2>&1)
  [[ -z $warnings ]] || fail "$page: $warnings"
done

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
recorded=$(grep -rIl -e "$build" -e "$source_dir" "$prefix" || true)
[[ -z $recorded ]] || fail "these installed files record the build or source folder: $recorded"
