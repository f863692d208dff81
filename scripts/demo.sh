#!/usr/bin/env bash
# Builds the converter and converts the bundled sample character, samples/walker.skl, into
# out/walker.mds, out/walker.mdm and out/walker.mda, then shows what was written.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir="$top/build"
bash "$top/scripts/build.sh" "$build_dir" >/dev/null

mkdir -p "$top/out"
cp "$top/samples/walker.skl" "$top/out/walker.skl"
"$build_dir/converter/quarnel" "$top/out/walker"
"$build_dir/converter/quarnel-info" "$top/out/walker"
