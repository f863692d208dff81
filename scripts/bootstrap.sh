#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and only those that are missing.
# One package a line, so that each part of the project adds its own without touching the others.
set -euo pipefail

packages=(
  g++
  cmake
  ninja-build
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  libassimp-dev
  assimp-testmodels
  nlohmann-json3-dev
  libtinygltf-dev
  libeigen3-dev
  blender
  python3-numpy
  clang
  libclang-rt-14-dev
  chromium
  locales-all
  dpkg-dev
  file
  groff-base
  libcli11-dev
  lintian
  bazel-bootstrap
  nginx-extras
)

# Node.js and npm build the viewer page and run the browser and glTF tests. A machine that
# already has both (from any source) keeps them: Debian's npm conflicts with some other builds.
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
