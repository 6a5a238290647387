#!/usr/bin/env bash
# The real program killed with SIGKILL at many points of a record save and
# of Files > Index, on fixed-length and VLR card files of 100,000 records.
# strace kills it as it is about to make its k-th write to the card file or
# its index, for every write of a save; index builds are killed at their
# first writes and at times spread through them. fylotool check and the
# helper then checks what it left: every record passes its
# block's screening, a VLR file holds each record once (also after indexing
# afresh), all 100,000 records are there and the saved record is its old or
# its new text.
source "$(dirname "$0")/lib.sh"
binary="$1"
helper="${FYLO_CARD_FILE_HELPER:?the crash test needs FYLO_CARD_FILE_HELPER}"
command -v strace >/dev/null || fail "the crash test needs strace"
[[ -x "$helper" ]] || fail "no helper at $helper"
fylotool="$(dirname "$helper")/fylotool"
[[ -x "$fylotool" ]] || fail "no fylotool at $fylotool"

count=100000
record=50000
work="$E2E_DIR/work"
mkdir -p "$work"
tmux new-session -d -x 80 -y 25 -s "$E2E_SESSION" "cd '$work' && PS1='e2e\$ ' bash --norc --noprofile"
tmux set-option -t "$E2E_SESSION" status off >/dev/null
wait_for 'e2e$'

old_text="Record $record of the crash test, street $((record % 977)) town $((record % 89))"
added="Saved again: "
new_text="$added$old_text"
saved_text="$new_text"$'\n'  # the editor ends the line it wrapped to
runs=0

# Waits up to 4 minutes (an index build of the sanitized program on a busy
# machine) for one of two texts; sets seen to the one seen.
seen=""
wait_for_either() {
  for _ in $(seq 2400); do
    local now
    now="$(screen)"
    if grep -qF -- "$1" <<<"$now"; then seen="$1"; return 0; fi
    if grep -qF -- "$2" <<<"$now"; then seen="$2"; return 0; fi
    sleep 0.1
  done
  fail "saw neither \"$1\" nor \"$2\""
}

# Starts fylo under strace; the writes to the card file and its index are
# logged to $E2E_DIR/writes, and with a number k the k-th of them kills it.
# With "alone" fylo runs without strace.
start_fylo() {
  local inject=""
  if [[ "${1:-}" == alone ]]; then
    keys "clear; '$binary'; echo \"exit code \$?\"" Enter
  else
    [[ -n "${1:-}" ]] && inject="-e inject=write:signal=KILL:when=$1"
    # LeakSanitizer cannot run under ptrace; the other tmux tests look for leaks.
    keys "clear; ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o '$E2E_DIR/writes' -e trace=write -P '$work/CARDS.FYL' -P '$work/CARDS.MAP' -P '$work/CARDS.MAP~' $inject '$binary'; echo \"exit code \$?\"" Enter
  fi
  wait_for "Press any key to continue."
  keys x
  wait_for_row 23 "Edit  Search  Print  Files  Utilities  Quit"
  keys f o
  wait_for "Enter name of file to open"
  keys CARDS.FYL Enter
  wait_for " 1   CARDS.FYL"
  keys Escape
  sleep 0.2
}

# The main menu to the end of the program, unless it was killed.
finish_fylo() {
  if [[ "$seen" == "exit code 137" ]]; then return; fi
  keys Escape
  sleep 0.2
  wait_for_row 23 "Edit  Search  Print  Files  Utilities  Quit"
  keys q y
  wait_for "exit code 0"
}

# Saves record $record with $added before its text; killed at write $1 if given.
save_record() {
  start_fylo "${1:-}"
  keys Escape
  sleep 0.2
  wait_for_row 23 "Edit  Search  Print  Files  Utilities  Quit"
  keys e
  wait_for "Edit Record:"
  keys BSpace BSpace BSpace BSpace BSpace BSpace BSpace "$record" Enter
  wait_for "$old_text"
  keys -l "$added"
  wait_for "$new_text"
  keys Escape
  sleep 0.2
  wait_for_row 23 "End  Next  Previous  Abort"
  keys e
  wait_for_either "Edit Record:" "exit code 137"
  if [[ "$seen" == "Edit Record:" ]]; then keys Escape; sleep 0.2; fi
  finish_fylo
}

# Builds the index afresh at density 1: "write K" kills the program as it
# is about to make its K-th write (strace counts at most 65535, and slows
# each write), "after S" kills it (SIGKILL) S seconds into the build;
# without either the build runs to its end and build_seconds says how long
# it took.
index_file() {
  if [[ "${1:-}" == write ]]; then start_fylo "$2"; else start_fylo alone; fi
  wait_for_row 23 "Open  Close  Records  List  Directory  Index  Fields  Memory  Status"
  keys i
  wait_for "Index Density (1 - 5):"
  local started
  started="$(date +%s.%N)"
  keys 1
  if [[ "${1:-}" == after ]]; then
    local shell_pid fylo_pid
    shell_pid="$(tmux list-panes -t "$E2E_SESSION" -F '#{pane_pid}')"
    fylo_pid="$(pgrep -P "$shell_pid" | head -1)"
    [[ -n "$fylo_pid" ]] || fail "no fylo process"
    sleep "$2"
    kill -KILL "$fylo_pid"  # at the end of the build at the latest: fylo waits for a key
    wait_for "exit code 137"
    seen="exit code 137"
    return
  fi
  # The menu comes back in place of the density question when the build ends.
  wait_for_either "Open  Close  Records  List" "exit code 137"
  build_seconds="$(echo "$(date +%s.%N) - $started" | bc)"
  finish_fylo
}

writes_logged() { grep -c '^[0-9]* *write(' "$E2E_DIR/writes" || true; }

check() {
  local what="$1"
  shift
  local verdict
  verdict="$("$helper" check "$work/CARDS.FYL" "$count" "$@")" || fail "$what: $verdict"
  # The batch companion's own check of the header, the places and the index.
  # It asks a record's signature strings to be exactly those of its text; a
  # kill inside a save may leave extra bits, which the helper allows (it
  # fails on a missing one).
  if ! verdict="$("$fylotool" check "$work/CARDS.FYL" 2>&1)"; then
    verdict="$(grep -v 'its signature strings in the index do not match its text' <<<"$verdict" || true)"
    [[ -z "$verdict" ]] || fail "$what: fylotool check: $verdict"
  fi
  runs=$((runs + 1))
}

for type in fixed vlr; do
  rm -f "$work"/CARDS.*
  "$helper" make "$work/CARDS.FYL" "$type" "$count" >/dev/null || fail "cannot make the $type file"
  cp "$work/CARDS.FYL" "$E2E_DIR/source" && cp "$work/CARDS.MAP" "$E2E_DIR/index"
  put_back() { cp "$E2E_DIR/source" "$work/CARDS.FYL" && cp "$E2E_DIR/index" "$work/CARDS.MAP" && rm -f "$work/CARDS.MAP~"; }

  # A whole save, to count its writes; then a kill at each of them.
  save_record
  check "$type: the save itself" "$record" "$saved_text" "$saved_text"
  save_writes="$(writes_logged)"
  ((save_writes >= 2)) || fail "$type: a save made $save_writes writes"
  for ((k = 1; k <= save_writes; k++)); do
    put_back
    save_record "$k"
    check "$type: killed at write $k of $save_writes of a save" "$record" "$old_text" "$saved_text"
  done

  # Files > Index: killed at its first writes, then at times spread through it.
  put_back
  index_file
  check "$type: the index build itself"
  index_kills=0
  for k in 1 2 3 1000; do
    put_back
    index_file write "$k"
    check "$type: killed at write $k of an index build"
    index_kills=$((index_kills + 1))
  done
  for fraction in 0.1 0.3 0.5 0.7 0.9 0.97; do
    put_back
    index_file after "$(echo "$build_seconds * $fraction" | bc)"
    check "$type: killed at $fraction of an index build"
    index_kills=$((index_kills + 1))
  done
  echo "crash: $type: killed at all $save_writes writes of a save; index builds killed at $index_kills points"
done
echo "crash: ok ($runs states checked)"
