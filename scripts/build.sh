#!/usr/bin/env bash
# Configures and builds the project: everything, or the targets named after "--".
#   scripts/build.sh [BUILD_DIR] [sanitize] [-- TARGET...]
# With "sanitize" the build uses AddressSanitizer and UndefinedBehaviorSanitizer. The build
# shows its own progress (Ninja's status line).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
positional=()
targets=()
while (($# > 0)); do
  if [[ $1 == -- ]]; then
    shift
    targets=("$@")
    break
  fi
  positional+=("$1")
  shift
done
build_dir=${positional[0]:-"$top/build"}
mode=${positional[1]:-}

bash "$top/scripts/bootstrap.sh"

sanitize=OFF
build_type=RelWithDebInfo
if [[ $mode == sanitize ]]; then
  sanitize=ON
  build_type=Debug
fi
echo "build.sh: configuring $build_dir"
cmake -S "$top" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=$build_type -DQUARNEL_SANITIZE=$sanitize >/dev/null
if ((${#targets[@]} > 0)); then
  echo "build.sh: building ${targets[*]}"
  cmake --build "$build_dir" --target "${targets[@]}"
else
  echo "build.sh: building everything"
  cmake --build "$build_dir"
fi
