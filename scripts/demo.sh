#!/usr/bin/env bash
# The whole road on a real model: exports the walk animation of X/Testwuson.X (from Debian's
# assimp test models) with brantwick into out/wuson.skl, converts it with quarnel into
# out/wuson.mds, out/wuson.mdm and out/wuson.mda, then shows what was written.
# It also writes out/wuson.html (the viewer with the character inside) and out/wuson.glb, the
# same character as a glTF 2.0 binary for any glTF viewer.
#   scripts/demo.sh [BUILD_DIR]
# It installs and builds only the commands it runs (target demo_tools; no tests, and in a new
# build folder no test framework), shows the build's own progress, and says what it does before
# each step. The commands land in BUILD_DIR/bin.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-"$top/build"}
say() { echo "demo: $*"; }

say "building the commands it runs into $build_dir (the first build takes a few minutes)"
bash "$top/scripts/build.sh" "$build_dir" demo -- demo_tools
bin=$build_dir/bin
if [[ ! -x "$bin/brantwick" ]]; then
  echo "demo: $build_dir has no brantwick; configure it with -DQUARNEL_BUILD_PLUGIN=ON" >&2
  exit 1
fi

model=/usr/share/assimp/models/X/Testwuson.X
mkdir -p "$top/out"
say "exporting the walk of $model with brantwick into out/wuson.skl"
"$bin/brantwick" "$model" "$top/out/wuson.skl" --animation Wuson_Walk
say "converting out/wuson.skl with quarnel into out/wuson.mds, out/wuson.mdm and out/wuson.mda"
"$bin/quarnel" "$top/out/wuson"

# The counts the .skl file announces: the first "NumBones" is the skeleton's, the later
# ones belong to single vertices.
awk '/^NumBones/ && !bones { bones = $2 } /^NumVerts/ { verts = $2 } /^NumTris/ { tris = $2 }
     /^NumFrames/ { frames = $2 }
     END { printf "%-24s %10d bytes  export: %d bones, %d vertices, %d triangles, %d frames\n",
                  FILENAME, size, bones, verts, tris, frames }' size="$(stat -c %s "$top/out/wuson.skl")" \
    "$top/out/wuson.skl"
say "reading the three files back with quarnel-info"
"$bin/quarnel-info" "$top/out/wuson"

# One page that holds the viewer and the three files: it opens from disk, no server needed.
if [[ -x "$bin/quarnel-view" && -f "$bin/viewer.html" ]]; then
  say "packing them with the viewer into out/wuson.html (quarnel-view)"
  "$bin/quarnel-view" "$top/out/wuson" "$top/out/wuson.html" >/dev/null
  echo "To see it move, open $top/out/wuson.html in a browser (double-click it, or: xdg-open out/wuson.html)."
else
  echo "demo: no viewer page in $build_dir (Node.js and npm build it); out/wuson.html was not written" >&2
fi

# The same character for any glTF viewer, and how closely its skinning follows the game.
say "writing out/wuson.glb for glTF viewers (quarnel-gltf)"
"$bin/quarnel-gltf" "$top/out/wuson" "$top/out/wuson.glb"
echo "Open out/wuson.glb in Blender (File > Import > glTF 2.0) or drop it on any glTF viewer page;"
echo "see docs/inspect.md for what it holds and how faithful it is."
