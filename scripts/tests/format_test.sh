#!/usr/bin/env bash
# Every C++ source of the tree is laid out as .clang-format says: lists the files that are not.
#   format_test.sh SOURCE_DIR CLANG_FORMAT
set -euo pipefail
top=$1 clang_format=$2
cd "$top"
# One clang-format for all files: it names each file whose layout differs in its warnings.
mapfile -d '' files < <(find . \( -name 'build*' -o -name node_modules -o -name .git \) -prune -o \
  \( -name '*.cpp' -o -name '*.h' \) -type f -print0)
mapfile -t unformatted < <("$clang_format" --dry-run "${files[@]}" 2>&1 | sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: .*/\1/p' | sort -u)
if ((${#unformatted[@]} > 0)); then
  echo "FAIL: not as .clang-format lays them out (clang-format -i FILE mends it):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "every C++ file as .clang-format lays it out"
