#!/usr/bin/env bash
# Copies an installed tree to another prefix and runs it from there with a bare environment:
# brantwick loads its plug-ins and the host library from the copy (a plug-in taken away from the
# copy is missed, not found elsewhere), quarnel converts, quarnel-view (where built) finds its
# page, and find_package(Quarnel) on the copy gives every command, inside the copy.
#   relocated_test.sh INSTALLED_PREFIX SCRATCH ASSIMP_TEST_MODELS
set -euo pipefail
source "$(dirname "$0")/TestHelpers.sh"
installed=$1 scratch=$2 models=$3

fresh_folder "$scratch"
moved="$scratch/elsewhere/prefix"
mkdir -p "$(dirname "$moved")"
cp -a "$installed" "$moved"
bare_env=(env -i PATH=/usr/bin:/bin)

for release in 7 6 5.1; do
  quietly "${bare_env[@]}" "$moved/bin/brantwick" "$models/X/Testwuson.X" "$scratch/wuson$release.skl" \
    --release "$release" --animation Wuson_Walk
done
expect_same_bytes "$scratch/wuson7.skl" "$scratch/wuson5.1.skl"
quietly "${bare_env[@]}" "$moved/bin/quarnel" "$scratch/wuson7"
expect_files "$scratch"/wuson7.{mds,mdm,mda}
quietly "${bare_env[@]}" "$moved/bin/quarnel-info" "$scratch/wuson7"

# The viewer command, where this build has it, finds its page in the copy.
if [[ -x "$moved/bin/quarnel-view" ]]; then
  expect_files "$moved/share/quarnel/viewer.html"
  quietly "${bare_env[@]}" "$moved/bin/quarnel-view" "$scratch/wuson7"
  expect_files "$scratch/wuson7.html"
fi

for binary in "$moved/bin/brantwick" "$moved/lib/brantwick/brantwick7.so"; do
  host_library=$(realpath "$(ldd "$binary" | awk '$1 == "libhost_api.so" { print $3 }')")
  [[ $host_library == "$moved/lib/brantwick/libhost_api.so" ]] ||
    fail "$binary loads the host library from '$host_library', not from the copy"
done

rm "$moved/lib/brantwick/brantwick6.so"
if message=$("${bare_env[@]}" "$moved/bin/brantwick" "$models/X/Testwuson.X" "$scratch/none.skl" \
    --release 6 2>&1); then
  fail "brantwick ran without its plug-in: $message"
fi
[[ $message == *"$moved/lib/brantwick/brantwick6.so"* ]] ||
  fail "the message does not name the missing plug-in in the copy: $message"

# find_package(Quarnel) on the copy: every installed command is an imported target in the copy.
commands=$(cd "$moved/bin" && ls | paste -sd ';')
mkdir -p "$scratch/consumer"
cat >"$scratch/consumer/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.21)
project(Consumer NONE)
find_package(Quarnel 1.0 REQUIRED)
foreach(command IN LISTS COMMANDS)
  get_target_property(location Quarnel::${command} LOCATION)
  message(STATUS "Quarnel::${command} ${location}")
endforeach()
CMAKE
configured=$(cmake -S "$scratch/consumer" -B "$scratch/consumer/build" -DCMAKE_PREFIX_PATH="$moved" \
  -DCOMMANDS="$commands" 2>&1) || fail "configuring against the copy failed: $configured"
for command in $(ls "$moved/bin"); do
  [[ $configured == *"Quarnel::$command $moved/bin/$command"* ]] ||
    fail "Quarnel::$command is not the copy's: $configured"
done
