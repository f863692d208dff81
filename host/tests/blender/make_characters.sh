#!/usr/bin/env bash
# Makes the Blender road tests' characters in OUT_DIR with make_characters.py, once: the folder
# is kept while the script that made it is unchanged (its checksum stands in OUT_DIR/made-by).
#   make_characters.sh OUT_DIR BLENDER SCRIPT
set -euo pipefail
out_dir=$1 blender=$2 script=$3
made_by=$(sha256sum "$script" | cut -d' ' -f1)
if [[ -f $out_dir/made-by && $(cat "$out_dir/made-by") == "$made_by" ]]; then
  exit 0
fi
rm -rf "$out_dir"
mkdir -p "$out_dir"
"$blender" -b --factory-startup --python "$script" -- "$out_dir" >"$out_dir/blender.log" 2>&1 || {
  cat "$out_dir/blender.log"
  exit 1
}
echo "$made_by" >"$out_dir/made-by"
