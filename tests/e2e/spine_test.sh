#!/usr/bin/env bash
# The real program in tmux: title, main menu, Files and Utilities, Ctrl-C,
# resizing, Quit, and a usable shell afterwards.
source "$(dirname "$0")/lib.sh"
e2e_start "$1"

wait_for "Press any key to continue."
keys x
wait_for_row 23 "Edit  Search  Print  Files  Utilities  Quit"
wait_for_row 24 "Edit file"
wait_for_row 0 "     File               Type     Index    Record     Number of    Number of"

keys Right Right
wait_for_row 24 "Print  Form  Sheet  Direct  Codes  Hardware  Top"
keys BSpace
wait_for_row 24 "Search file"
keys Space Space Space
wait_for_row 24 "Set Fylo parameters (e.g. screen color)"

keys f
wait_for_row 23 "Open  Close  Records  List  Directory  Index  Fields  Memory  Status"
keys Escape
wait_for_row 23 "Edit  Search  Print  Files  Utilities  Quit"
keys u
wait_for_row 23 "Screen  Reference"
keys Escape
wait_for_row 23 "Edit  Search  Print  Files  Utilities  Quit"

# Ctrl-C is a key: the program goes on.
keys C-c
sleep 0.3
keys q
wait_for_row 23 "No  Yes"
keys n
wait_for_row 23 "Edit  Search  Print  Files  Utilities  Quit"

# Too small a terminal gets a notice; grown back, the screen is as it was.
tmux resize-window -t "$E2E_SESSION" -x 70 -y 20
wait_for "80 x 25"
tmux resize-window -t "$E2E_SESSION" -x 80 -y 25
wait_for_row 23 "Edit  Search  Print  Files  Utilities  Quit"

keys q y
wait_for "exit code 0"
keys "echo terminal-is-usable" Enter
wait_for "terminal-is-usable"
echo "spine: ok"
