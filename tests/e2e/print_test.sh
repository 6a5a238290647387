#!/usr/bin/env bash
# The real program in tmux: a new user opens the sample address file and the
# sample formats file, chooses the mailing labels with Print > Form, prints
# every address, and finds the labels in LPT1.
source "$(dirname "$0")/lib.sh"
binary="$1"
e2e_start "$binary"
use_samples "$binary" "ADDRESS.*" "FORMATS.*"
open_files address formats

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
