#!/usr/bin/env bash
# Configures and builds the project: everything, or the targets named after "--".
#   scripts/build.sh [BUILD_DIR] [sanitize|demo] [-- TARGET...]
# With "sanitize" the build uses AddressSanitizer and UndefinedBehaviorSanitizer. With "demo"
# it installs only what the demo's commands need and, in a new build folder, configures without
# the tests (no GoogleTest); a folder configured before keeps its settings. The build shows its
# own progress (Ninja's status line).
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

settings=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARNEL_SANITIZE=OFF -DQUARNEL_BUILD_TESTS=ON)
case $mode in
  sanitize) settings=(-DCMAKE_BUILD_TYPE=Debug -DQUARNEL_SANITIZE=ON -DQUARNEL_BUILD_TESTS=ON) ;;
  demo)
    settings=()
    [[ -f $build_dir/CMakeCache.txt ]] ||
      settings=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARNEL_SANITIZE=OFF -DQUARNEL_BUILD_TESTS=OFF)
    ;;
  "") ;;
  *) echo "build.sh: the mode is sanitize or demo, not \"$mode\"" >&2; exit 2 ;;
esac
bash "$top/scripts/bootstrap.sh" "$([[ $mode == demo ]] && echo demo || echo test)"

echo "build.sh: configuring $build_dir"
cmake -S "$top" -B "$build_dir" -G Ninja "${settings[@]}" >/dev/null
if ((${#targets[@]} > 0)); then
  echo "build.sh: building ${targets[*]}"
  cmake --build "$build_dir" --target "${targets[@]}"
else
  echo "build.sh: building everything"
  cmake --build "$build_dir"
fi
