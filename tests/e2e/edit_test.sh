#!/usr/bin/env bash
# The real program in tmux: a new user builds a card file, types three
# paragraphs that wrap at the right margin, saves the record, opens it again
# and finds it as typed, on the screen and in the file.
source "$(dirname "$0")/lib.sh"
e2e_start "$1"

P1="A card file keeps one record for each thing worth remembering, and this first paragraph is long enough to wrap at the right margin of the editor."
P2="The second paragraph is short."
P3="The third one wraps as well, because it goes on and on about the words typed into it until no line can hold them all."

# Esc and the key after it within 25 ms read as Alt and that key.
esc() { keys Escape; sleep 0.2; }

open_new_card_file CARDS
wait_for_row 2 " 1   CARDS.FYL          Fylo      Sig      512          0              0"
esc
wait_for_row 23 "Open  Close  Records  List  Directory  Index  Fields  Memory  Status"
esc
wait_for_row 23 "Edit  Search  Print  Files  Utilities  Quit"

keys e
wait_for_row 23 "Edit Record: 1"
keys Enter
wait_for "<F1> Help   <Esc> End/Abort"
keys -l "$P1"
keys Enter
keys -l "$P2"
keys Enter
keys -l "$P3"
wait_for "no line can hold them all."
# Each paragraph wrapped: the first line of P1 ends before its last word,
# and no text line reaches past the right margin.
wait_for_row 0 "A card file keeps one record for each thing worth remembering, and this"
wait_for_row 1 "first paragraph is long enough to wrap at the right margin of the editor.◄"
typed="$(screen | sed -n '1,7p' | sed 's/ *$//')"
[[ "$(printf '%s\n' "$typed" | awk 'length > 78' | wc -l)" == 0 ]] || fail "a line past the margin"
[[ "$(printf '%s\n' "$typed" | grep -c .)" == 5 ]] || fail "the paragraphs did not take five lines"

esc
wait_for_row 23 "End  Next  Previous  Abort"
keys e
wait_for_row 23 "Edit Record: 2"
keys BSpace 1 Enter
wait_for "Rec  1"
[[ "$(screen | sed -n '1,7p' | sed 's/ *$//')" == "$typed" ]] || fail "the record is not as typed"

# In the file: the paragraphs, ended by carriage returns, the wrapped lines
# marked by line feeds, which the editor ignores when it lays a record out.
stored="$(tail -c +257 "$E2E_DIR/work/CARDS.FYL" | tr -d '\000\n')"
[[ "$stored" == "$(printf '%s\r%s\r%s' "$P1" "$P2" "$P3")" ]] || fail "stored: $stored"

esc
wait_for_row 23 "End  Next  Previous  Abort"
keys a
wait_for_row 23 "Edit Record: 2"
esc
wait_for_row 23 "Edit  Search  Print  Files  Utilities  Quit"
keys q y
wait_for "exit code 0"
echo "edit: ok"
