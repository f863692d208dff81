#!/usr/bin/env bash
# Prints how long the game example takes to build from scratch with one job and with two: every
# character's step (quarnel-character) and viewing steps, on the installed package of a built tree. A
# measurement, not a test; run it on a quiet machine.
#   examples/game/bench_build.sh [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-"$top/build"}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
echo "game example: 4 characters (5 exports, 9 conversions within their steps), a .glb and a page; $(nproc) cores, load average $(cut -d" " -f1 /proc/loadavg)"
for jobs in 1 2; do
  game="$scratch/game-$jobs"
  cmake -S "$top/examples/game" -B "$game" -G Ninja -DCMAKE_PREFIX_PATH="$scratch/prefix" >/dev/null
  start=$(date +%s.%N)
  cmake --build "$game" -j "$jobs" >/dev/null
  end=$(date +%s.%N)
  awk -v jobs="$jobs" -v start="$start" -v end="$end" \
    'BEGIN { printf "  -j%d  %6.2f s\n", jobs, end - start }'
done
