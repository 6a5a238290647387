#!/usr/bin/env bash
# Long work on the real program: indexing many records shows its counter as
# it goes, and SIGTERM ends it at once with the files sound.
source "$(dirname "$0")/lib.sh"
e2e_start "$1"

# A fixed-length file of 32-byte records, built by the program and filled here:
# enough of them that the optimised build is still indexing when the counter
# has been read twice.
records=3000000
cards_row=" 1   CARDS.FYL          Fylo      None      32          0        $records"
indexed_row=" 1   CARDS.FYL          Fylo      Sig       32          0        $records"
open_new_card_file CARDS 32
wait_for_row 2 " 1   CARDS.FYL          Fylo      Sig       32          0              0"
quit_from_files_menu
# (yes ends on SIGPIPE when head has enough.)
(set +o pipefail; yes 'a record of thirty-one letters.' | head -n "$records" | tr '\n' '\0') >> "$E2E_DIR/work/CARDS.FYL"
# An index of its header alone is too short for the records added here (it
# would be named damaged at Open): the file opens without one until indexed.
rm "$E2E_DIR/work/CARDS.MAP"

open_cards() {
  run_fylo "$1"
  wait_for "Press any key to continue."
  keys x f o CARDS Enter
}

open_cards "$1"
wait_for_row 2 "$cards_row"
keys Escape
wait_for_row 23 "Open  Close  Records  List  Directory  Index  Fields  Memory  Status"
keys i 1
wait_for "Indexing Record:"
counter() { screen | sed -n 24p | sed 's/Indexing Record: *//; s/ *$//'; }
sleep 0.3
first="$(counter)"
sleep 0.5
second="$(counter)"
[[ "$first" =~ ^[0-9]+$ && "$second" =~ ^[0-9]+$ && "$second" -gt "$first" && "$second" -lt "$records" ]] ||
  fail "the counter did not move while indexing: '$first' then '$second'"

started=$(date +%s%N)
pkill -TERM -P "$(tmux display-message -p -t "$E2E_SESSION" '#{pane_pid}')" || fail "no fylo to signal"
wait_for "exit code 0"
elapsed_ms=$(( ($(date +%s%N) - started) / 1000000 ))
(( elapsed_ms < 2000 )) || fail "SIGTERM took $elapsed_ms ms to end the indexing"
[[ ! -e "$E2E_DIR/work/CARDS.MAP~" ]] || fail "a half-built index was left behind"

# The files are sound: the card file opens with all its records, without an
# index when the signal stopped the build, or with the whole index when it
# came as the index was finished (while its signature cache was being made).
open_cards "$1"
for _ in $(seq 100); do
  row="$(screen | sed -n 3p | sed 's/ *$//')"
  [[ "$row" == "$cards_row" || "$row" == "$indexed_row" ]] && break
  sleep 0.1
done
[[ "$row" == "$cards_row" || "$row" == "$indexed_row" ]] || fail "the file did not open sound after SIGTERM: $row"
quit_from_files_menu
echo "long work: ok"
