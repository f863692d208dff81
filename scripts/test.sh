#!/usr/bin/env bash
# Builds everything and runs every test.
#   scripts/test.sh [BUILD_DIR] [sanitize]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-"$top/build"}
bash "$top/scripts/build.sh" "$build_dir" "${2:-}"
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
