# Helpers for the command-line tests of fylotool.
# Usage: source lib.sh (with the arguments ctest gives: FYLOTOOL FYLO
# MAKE_EXAMPLES SOURCE_DIR BINARY_DIR); each test runs in a directory of its own.

set -euo pipefail

FYLOTOOL="$1"
FYLO="$2"
MAKE_EXAMPLES="$3"
SOURCE_DIR="$4"
BINARY_DIR="$5"
EXPECTED="$SOURCE_DIR/tests/fylotool/expected"
WORK="$(mktemp -d /tmp/fylotool-test.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
export LC_ALL=C.UTF-8

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The sample card files of examples/, made afresh here.
make_samples() { "$MAKE_EXAMPLES" "$SOURCE_DIR/examples/source" "$WORK" >/dev/null; }

# run CODE ARGS...: runs fylotool, keeps its output in out and err, and
# fails unless it exits with CODE.
run() {
  local want="$1"
  shift
  local got=0
  "$FYLOTOOL" "$@" >out 2>err || got=$?
  [[ "$got" == "$want" ]] || fail "fylotool $* exited $got, not $want; stderr: $(cat err)"
}

# same_as NAME [FILE]: FILE (out by default) equals expected/NAME.
same_as() {
  diff -u "$EXPECTED/$1" "${2:-out}" >&2 || fail "output differs from expected/$1"
}

# err_is TEXT: standard error is exactly TEXT (one line).
err_is() {
  [[ "$(cat err)" == "$1" ]] || fail "stderr is \"$(cat err)\", not \"$1\""
}

# out_is TEXT: standard output is exactly TEXT (a final newline aside).
out_is() {
  [[ "$(cat out)" == "$1" ]] || fail "stdout is \"$(cat out)\", not \"$1\""
}
