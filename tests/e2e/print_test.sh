#!/usr/bin/env bash
# The real program in tmux: a new user opens the sample address file and the
# sample formats file, chooses the mailing labels with Print > Form, prints
# every address, and finds the labels in LPT1.
source "$(dirname "$0")/lib.sh"
binary="$1"
source_dir="$(cd "$(dirname "$0")/../../examples/source" && pwd)"
mkdir -p "$E2E_DIR/samples"
"$(dirname "$binary")/make_examples" "$source_dir" "$E2E_DIR/samples" >/dev/null || fail "samples not made"
e2e_start "$binary"
cp "$E2E_DIR"/samples/ADDRESS.* "$E2E_DIR"/samples/FORMATS.* "$E2E_DIR/work/"

wait_for "Press any key to continue."
keys x
wait_for_row 23 "Edit  Search  Print  Files  Utilities  Quit"
keys f o
wait_for "Enter name of file to open"
keys address Enter
wait_for "ADDRESS.FYL"
keys formats Enter
wait_for "FORMATS.FYL"
keys Escape
wait_for_row 23 "Open  Close  Records  List  Directory  Index  Fields  Memory  Status"
keys Escape
wait_for_row 23 "Edit  Search  Print  Files  Utilities  Quit"

keys p
wait_for_row 23 "Print  Form  Sheet  Direct  Codes  Hardware  Top"
keys f
wait_for "Enter number of file with printer format.   0 = standard listing."
keys 2
wait_for "Form Record: 1"
keys Enter
wait_for_row 23 "Print  Form  Sheet  Direct  Codes  Hardware  Top"
keys p
wait_for "Enter number of file to be printed."
keys 1
wait_for "From file ADDRESS.FYL print records: 1"
keys Enter
wait_for "print records: 1 to 6"
keys Enter
wait_for "Sort records? (Y/N)"
keys Enter
wait_for_row 23 "From file ADDRESS.FYL print records: 1"
keys Escape
wait_for_row 23 "Print  Form  Sheet  Direct  Codes  Hardware  Top"
keys Escape
wait_for_row 23 "Edit  Search  Print  Files  Utilities  Quit"
keys q y
wait_for "exit code 0"

lpt="$E2E_DIR/work/LPT1"
[[ -f "$lpt" ]] || fail "no LPT1"
# Six labels of six lines, each line after a left margin of one blank.
[[ "$(wc -l < "$lpt")" == 36 ]] || fail "LPT1 has $(wc -l < "$lpt") lines"
[[ "$(sed -n 1p "$lpt")" == $' John Smith\r' ]] || fail "first label: $(sed -n 1p "$lpt" | cat -A)"
[[ "$(sed -n 3p "$lpt")" == $' Philadelphia PA       19106\r' ]] || fail "city line: $(sed -n 3p "$lpt" | cat -A)"
[[ "$(sed -n 7p "$lpt")" == $' Mary Jones\r' ]] || fail "second label: $(sed -n 7p "$lpt" | cat -A)"
echo "print: ok"
