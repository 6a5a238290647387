#!/usr/bin/env bash
# The real program in tmux: a new user opens the sample address file, types
# smith on the Global line, sees each record found with the results menu,
# and the counts at the end.
source "$(dirname "$0")/lib.sh"
binary="$1"
e2e_start "$binary"
use_samples "$binary" "ADDRESS.*"
open_files address

keys s
wait_for_row 0 "Search:    ADDRESS.FYL"
wait_for "Type search key(s) and press <Enter>"
wait_for "<F1> Help  <F2> Browse  <F3> Erase keys  <F4> Options  <Esc> Quit"
keys smith Enter
wait_for "Searching: ADDRESS.FYL"
wait_for "John Smith"
wait_for_row 23 "Search  Edit  Key  Forward  Backward  Goto  Print  Write  Quit"
wait_for_row 24 "Continue search"
keys s
wait_for "Alan Smithee"
wait_for_row 23 "Search  Edit  Key  Forward  Backward  Goto  Print  Write  Quit"
keys s
wait_for "Records found: 2"
wait_for "Records searched:"
wait_for "Press any key to continue"
screen | grep -q "Records screened:" || fail "no screened count"
keys x
wait_for_row 4 "Global     smith"
keys Escape
wait_for_row 23 "Edit  Search  Print  Files  Utilities  Quit"
keys q y
wait_for "exit code 0"
echo "search: ok"
