# Shared by the install tests: failing with a message, checking files, one conversion by hand.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

expect_files() {
  local file
  for file in "$@"; do
    [[ -f $file ]] || fail "$file is missing"
  done
}

expect_same_bytes() {
  cmp -s "$1" "$2" || fail "$1 and $2 differ"
}

# A fresh, empty scratch folder.
fresh_folder() {
  rm -rf "$1"
  mkdir -p "$1"
}

# Runs a command quietly; on failure shows what it printed and fails the test.
quietly() {
  local log
  log=$(mktemp)
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    fail "command failed: $*"
  fi
  rm -f "$log"
}
