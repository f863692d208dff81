#!/usr/bin/env bash
# Installs the Debian packages that are missing, of one of two sets:
#   scripts/bootstrap.sh [demo|test]
# demo: what building and running the demo's commands needs (scripts/demo.sh); test (the
# default): that and what the tests, the benchmarks, the fuzz targets and the package checks
# need. One package a line, so that each part of the project adds its own without touching the
# others; a package the demo does not run goes into the test set.
set -euo pipefail
mode=${1:-test}
if [[ $mode != demo && $mode != test ]]; then
  echo "bootstrap.sh: the set is demo or test, not \"$mode\"" >&2
  exit 2
fi

demo_packages=(
  g++
  cmake
  ninja-build
  libassimp-dev
  assimp-testmodels
  nlohmann-json3-dev
  libtinygltf-dev
  libeigen3-dev
  libcli11-dev
)

test_packages=(
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  blender
  python3
  python3-numpy
  clang
  clang-format
  libclang-rt-14-dev
  chromium
  locales-all
  dpkg-dev
  file
  groff-base
  assimp-utils
  lintian
  bazel-bootstrap
  nginx-extras
)

packages=("${demo_packages[@]}")
if [[ $mode == test ]]; then
  packages+=("${test_packages[@]}")
fi

# Node.js and npm build the viewer page (the demo packs it) and run the browser and glTF tests.
# A machine that already has both (from any source) keeps them: Debian's npm conflicts with
# some other builds.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  packages+=(nodejs npm)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if (( ${#missing[@]} == 0 )); then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
