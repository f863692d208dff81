#!/usr/bin/env bash
# Packs the build with cpack -G DEB, checks the package's declared run-time dependencies and
# contents, has lintian check it as Debian would (no error, no warning, no hardening tag even
# when pedantic), unpacks it into a scratch root and runs the installed commands from there.
# The package's binaries are stripped; the build's own stay as they were built.
#   debian_package_test.sh BUILD_DIR SCRATCH ASSIMP_TEST_MODELS
set -euo pipefail
source "$(dirname "$0")/TestHelpers.sh"
build=$1 scratch=$2 models=$3

fresh_folder "$scratch"
quietly cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out"
packages=("$scratch"/out/*.deb)
(( ${#packages[@]} == 1 )) && [[ -f ${packages[0]} ]] || fail "expected one .deb, found: ${packages[*]}"
package=${packages[0]}

[[ $(dpkg-deb -f "$package" Package) == quarnel ]] || fail "the package is not named quarnel"
depends=$(dpkg-deb -f "$package" Depends)
[[ $depends == *libassimp* ]] || fail "the package does not depend on assimp's library: $depends"
[[ $depends == *libstdc++* ]] || fail "the package does not depend on the C++ run-time: $depends"

findings=$(lintian --pedantic --display-info --fail-on none "$package" 2>&1) ||
  fail "lintian could not check the package: $findings"
errors_and_warnings=$(grep -E '^[EW]: ' <<<"$findings" || true)
[[ -z $errors_and_warnings ]] || fail "lintian finds errors or warnings in the package:"$'\n'"$errors_and_warnings"
hardening=$(grep ': hardening-' <<<"$findings" || true)
[[ -z $hardening ]] || fail "lintian finds binaries that are not hardened:"$'\n'"$hardening"
[[ $(file -b "$build/bin/quarnel") == *"not stripped"* ]] || fail "cpack stripped the build's own quarnel"

root="$scratch/root"
dpkg-deb -x "$package" "$root"
expect_files "$root"/usr/bin/{quarnel,brantwick} "$root"/usr/lib/brantwick/brantwick7.so \
  "$root"/usr/lib/cmake/Quarnel/QuarnelConfig.cmake "$root"/usr/share/man/man1/quarnel.1.gz

quietly env -i PATH=/usr/bin:/bin "$root/usr/bin/brantwick" "$models/X/Testwuson.X" "$scratch/wuson.skl" \
  --animation Wuson_Walk
quietly env -i PATH=/usr/bin:/bin "$root/usr/bin/quarnel" "$scratch/wuson"
expect_files "$scratch"/wuson.{mds,mdm,mda}
