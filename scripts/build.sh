#!/usr/bin/env bash
# Configures and builds the project.
#   scripts/build.sh [BUILD_DIR] [sanitize]
# With "sanitize" the build uses AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-"$top/build"}
mode=${2:-}

bash "$top/scripts/bootstrap.sh"

sanitize=OFF
build_type=RelWithDebInfo
if [[ $mode == sanitize ]]; then
  sanitize=ON
  build_type=Debug
fi
cmake -S "$top" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=$build_type -DQUARNEL_SANITIZE=$sanitize >/dev/null
cmake --build "$build_dir"
