#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build folder and runs each one from its
# seed corpus (fuzz/corpus/<target>/) for a fixed time, then the viewer page's reader under
# Node (fuzz/PageReaderFuzzer.mjs). Fails on the first input that crashes, leaks, breaks the
# memory limit or runs past the per-input time limit; the fuzzer then prints the input and saves
# it in the build folder as crash-*, oom-*, leak-* or timeout-*.
#   scripts/fuzz.sh [BUILD_DIR]
# FUZZ_SECONDS sets each target's run time (default 60).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-"$top/build-fuzz"}
build_dir=$(realpath -m "$build_dir")  # the targets run from inside it
seconds=${FUZZ_SECONDS:-60}

# Limits an input must stay within: a conversion of a few kilobytes of text that needs more
# memory or time than this is a fault of the converter, not a large model.
rss_limit_mb=1024
input_seconds=5
max_input_bytes=65536

bash "$top/scripts/bootstrap.sh"
CC=clang CXX=clang++ cmake -S "$top" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUARNEL_FUZZ=ON >/dev/null
cmake --build "$build_dir"

for seeds in "$top"/fuzz/corpus/*/; do
  target=$(basename "$seeds")
  # New inputs go to a folder of the build; the repository's seeds are only read.
  found="$build_dir/fuzz-found/$target"
  mkdir -p "$found"
  echo "Fuzzing $target for ${seconds}s"
  (cd "$build_dir" && TMPDIR="$build_dir" "$build_dir/fuzz/$target" \
    -max_total_time="$seconds" -rss_limit_mb="$rss_limit_mb" -timeout="$input_seconds" \
    -max_len="$max_input_bytes" -print_final_stats=1 "$found" "$seeds")
done

# The viewer page's reader, under Node, from the game-file target's corpus (the seeds and what
# the run above found); it keeps the same limits.
if command -v node >/dev/null; then
  echo "Fuzzing the page's reader for ${seconds}s"
  MAX_INPUT_BYTES=$max_input_bytes INPUT_SECONDS=$input_seconds \
    node "$top/fuzz/PageReaderFuzzer.mjs" "$seconds" "$build_dir/fuzz-found/page_reader" \
    "$top/fuzz/corpus/game_files_fuzzer" "$build_dir/fuzz-found/game_files_fuzzer"
fi
