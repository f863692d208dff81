#!/usr/bin/env bash
# Prints how long N characters (default 24, made from assimp's test models with different
# options) take to build with the Bazel rules on the installed package of a built tree: cold
# (every conversion runs, filling a remote cache served by nginx), warm (the same output base
# again), and a fresh output base on the remote cache, as a second machine builds it. Each time
# is split into Bazel's own start, its loading and analysis, and the execution phase (the
# conversions, or fetching from the cache). A measurement, not a test; run it on a quiet machine.
#   examples/bazel/bench_build.sh [BUILD_DIR] [N]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-"$top/build"}" && pwd)
count=${2:-24}
models=/usr/share/assimp/models
nginx=$(command -v nginx || echo /usr/sbin/nginx)
scratch=$(mktemp -d "$build/bazel-bench.XXXXXX")
chmod 755 "$scratch"  # nginx's workers write its cache folder
source "$top/bazel/tests/RemoteCache.sh"
root="$scratch/bazel"
finish() {
  for base in cold fresh; do
    bazel --nohome_rc --output_user_root="$root" --output_base="$root/$base" shutdown 2>/dev/null || true
  done
  stop_remote_cache
  rm -rf "$scratch"
}
trap finish EXIT

cmake --install "$build" --prefix "$scratch/prefix" --strip >/dev/null  # stripped, as the Debian package installs it
workspace="$scratch/workspace"
mkdir -p "$workspace"
cp "$top/examples/bazel/.bazelrc" "$workspace/"
sed "s|path = \"../../bazel\"|path = \"$top/bazel\"|" "$top/examples/bazel/WORKSPACE" >"$workspace/WORKSPACE"

# The scenes and their clips, then option sets; character i takes scene i and option set i/6.
scenes=(
  'scene = "@models//:X/Testwuson.X", animations = ["Wuson_Walk", "Wuson_Run", "Wuson_Bind"]'
  'scene = "@models//:X/BCN_Epileptic.X"'
  'scene = "@models//:FBX/huesitos.fbx", animations = ["Armature|Action"]'
  'scene = "@models//:glTF2/simple_skin/simple_skin.gltf"'
  'scene = "@models//:MDL/MDL (HL1)/man.mdl", data = ["@models//:MDL/MDL (HL1)/man01.mdl", "@models//:MDL/MDL (HL1)/manT.mdl"], animations = ["walk", "reference", "2"]'
  'scene = "@models//:X/anim_test.x"'
)
options=(
  ''
  'scale = "0.5", remove_movement = True'
  'sample_rate = "30", keep_movement = True, glb = True'
  'offset = ["0", "0", "1"], frame_rate = "24", check = True'
  'scale = "2", sample_rate = "10"'
  'sample_rate = "25", preview = True'
)
{
  echo 'load("@quarnel_rules//:defs.bzl", "quarnel_character")'
  for ((i = 0; i < count; i++)); do
    echo "quarnel_character(name = \"character_$i\", ${scenes[i % ${#scenes[@]}]}, ${options[(i / ${#scenes[@]}) % ${#options[@]}]})"
  done
} >"$workspace/BUILD.bazel"

start_remote_cache "$nginx" "$scratch/nginx"

# build NAME BASE: one timed build of every character in output base BASE; prints its line.
build() {
  local name=$1 base=$2 start end log
  log="$scratch/$name.log"
  start=$(date +%s.%N)
  (cd "$workspace" && bazel --nohome_rc --output_user_root="$root" --output_base="$root/$base" build //:all \
    --repo_env=QUARNEL_PREFIX="$scratch/prefix" --remote_cache="$remote_cache_url" --symlink_prefix=/ \
    --profile="$scratch/$name.profile.gz" >"$log" 2>&1) || { cat "$log" >&2; exit 1; }
  end=$(date +%s.%N)
  (cd "$workspace" && bazel --nohome_rc --output_user_root="$root" --output_base="$root/$base" \
    analyze-profile "$scratch/$name.profile.gz" 2>/dev/null) >"$scratch/$name.phases"
  local processes
  processes=$(grep -o 'INFO: [0-9]* process[es]*: .*' "$log" | tail -n 1 | sed 's/^INFO: //')
  awk -v name="$name" -v wall="$(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }')" \
      -v processes="$processes" '
    /^Total .* phase time/ { seconds = $(NF - 2) }
    /^Total launch|^Total init/ { own += seconds }
    /^Total target pattern|^Total interleaved|^Total preparation|^Total loading|^Total analysis/ { analysis += seconds }
    /^Total execution/ { execution = seconds }
    /^Total run time/ { run = $(NF - 2) }
    END {
      start = wall - run + own
      printf "  %-6s %7.2f s: start %5.2f s, loading and analysis %5.2f s, execution %6.2f s (%s)\n",
        name, wall, start, analysis, execution, processes
      printf "%s %f %f %f\n", name, wall, start + analysis, execution > "/dev/stderr"
    }' "$scratch/$name.phases" 2>>"$scratch/figures"
}

echo "Bazel rules: $count characters from assimp's test models; $(nproc) cores, load average $(cut -d" " -f1 /proc/loadavg)"
build cold cold
build warm cold
build fresh fresh
awk '
  { wall[$1] = $2; before[$1] = $3; execution[$1] = $4 }
  END {
    printf "  fresh output base: %.1f%% of the cold build; its execution (fetching) %.1f%% of the cold conversions\n",
      100 * wall["fresh"] / wall["cold"], 100 * execution["fresh"] / execution["cold"]
  }' "$scratch/figures"
hits=$(grep -o '[0-9]* remote cache hit' "$scratch/fresh.log" | awk '{ print $1 }')
ran=$(grep -o 'INFO: [0-9]* process[es]*: .*' "$scratch/cold.log" | tail -n 1 | grep -o '[0-9]* [a-z-]*sandbox' | awk '{ n += $1 } END { print n + 0 }')
echo "  hit rate of the fresh output base: ${hits:-0} of the cold build's $ran conversion actions"
