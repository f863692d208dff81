#!/usr/bin/env bash
# The first command installs what it runs: on a fresh machine (a dpkg-query that knows no
# package, an apt-get that only notes what it is asked for), the demo's set holds the build's
# tools and libraries and none of the test suite's (no test framework, browser, Blender, lintian
# or Bazel); the test set holds both. The demo's configure needs no GoogleTest: the source tree
# configures with the tests off and GoogleTest and Google Benchmark out of reach.
#   bootstrap_test.sh SOURCE_DIR SCRATCH
set -euo pipefail
source_dir=$1 scratch=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$scratch" && mkdir -p "$scratch/fake"

cat >"$scratch/fake/dpkg-query" <<'FAKE'
#!/bin/sh
exit 1
FAKE
cat >"$scratch/fake/apt-get" <<FAKE
#!/bin/sh
[ "\$1" = install ] && echo "\$@" >>"$scratch/installed"
exit 0
FAKE
cat >"$scratch/fake/sudo" <<'FAKE'
#!/bin/sh
exec "$@"
FAKE
chmod +x "$scratch"/fake/*

# What a set asks apt-get to install, one package a line.
installed_by() {
  rm -f "$scratch/installed"
  PATH="$scratch/fake:$PATH" bash "$source_dir/scripts/bootstrap.sh" "$@" >/dev/null
  tr ' ' '\n' <"$scratch/installed" | grep -v '^-' | grep -v '^install$' | sort
}

demo=$(installed_by demo)
for package in cmake g++ libassimp-dev assimp-testmodels libcli11-dev; do
  grep -qx "$package" <<<"$demo" || fail "the demo's set lacks $package: $demo"
done
for package in blender chromium lintian libgtest-dev libgmock-dev bazel clang; do
  ! grep -qx "$package" <<<"$demo" || fail "the demo's set installs $package"
done
everything=$(installed_by)
for package in $demo blender chromium lintian libgtest-dev; do
  grep -qx "$package" <<<"$everything" || fail "the test set lacks $package: $everything"
done

cmake -S "$source_dir" -B "$scratch/demo-build" -G Ninja -DQUARNEL_BUILD_TESTS=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$scratch/configure.log" 2>&1 ||
  fail "the demo's configure needs what the tests need: $(cat "$scratch/configure.log")"
