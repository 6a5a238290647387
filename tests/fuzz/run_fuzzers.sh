#!/usr/bin/env bash
# Runs every fuzz target of a libFuzzer build for a set time, one after the
# other, each from its committed seeds and the corpus it grew before.
# Usage: run_fuzzers.sh BUILD_DIR SECONDS [WORK_DIR] [TARGET...]
# An input that makes a target fail is left in WORK_DIR/NAME-failures/ and
# the script fails; copy it to tests/fuzz/regressions/NAME/ once fixed, so
# that make test replays it from then on.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"
seconds="$2"
work="${3:-$build/fuzz-work}"
shift $(( $# < 3 ? $# : 3 ))
targets=("$@")
if ((${#targets[@]} == 0)); then
  for f in "$here"/*_fuzz.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

failed=0
for name in "${targets[@]}"; do
  corpus="$work/$name"
  failures="$work/$name-failures"
  mkdir -p "$corpus" "$failures"
  options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$failures/")
  [[ -f "$here/dict/$name.dict" ]] && options+=(-dict="$here/dict/$name.dict")
  [[ -f "$here/options/$name" ]] && read -ra extra < "$here/options/$name" && options+=("${extra[@]}")
  echo "== $name: $seconds s"
  if ! "$build/$name" "${options[@]}" "$corpus" "$here/corpus/$name" > "$work/$name.log" 2>&1; then
    failed=1
    echo "FAILED: $name (see $work/$name.log and $failures/)"
  fi
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec)|^Done' "$work/$name.log" | sed 's/^/   /'
done
exit $failed
