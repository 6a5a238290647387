#!/usr/bin/env bash
# The real program in tmux: a new user lists *.fyl among the sample files,
# opens two of them from the list with O, erases a copy of one with E, and
# makes a new directory and changes into it.
source "$(dirname "$0")/lib.sh"
binary="$1"
e2e_start "$binary"
use_samples "$binary" "ADDRESS.*" "FORMATS.*" "NOTES.*" "RECIPES.*"
work="$E2E_DIR/work"
cp "$work/NOTES.FYL" "$work/COPY.FYL"
files_menu="Open  Close  Records  List  Directory  Index  Fields  Memory  Status"

wait_for "Press any key to continue."
keys x
wait_for_row 23 "Edit  Search  Print  Files  Utilities  Quit"
keys f l
wait_for_row 23 "List:  *.fyl"
keys Enter
wait_for_row 9 "ADDRESS.FYL    COPY.FYL       FORMATS.FYL    NOTES.FYL      RECIPES.FYL"
wait_for "Position cursor bar: Press O to open a file; E to erase a file"
screen | grep -q "Free: [0-9]" || fail "no free space shown"

keys o
wait_for "ADDRESS.FYL        Fylo"
keys Right Right Right o
wait_for "NOTES.FYL          Fylo"
keys Left Left e
wait_for_row 23 "Erase: COPY.FYL (y/n)"
keys y
wait_for_row 9 "ADDRESS.FYL                   FORMATS.FYL    NOTES.FYL      RECIPES.FYL"
[[ ! -e "$work/COPY.FYL" && -e "$work/NOTES.FYL" ]] || fail "the copy was not erased alone"
keys Escape
wait_for_row 23 "$files_menu"

letters="c:${work//\//\\}\\letters"
keys d
wait_for_row 23 "Change  Make  Remove"
keys m
wait_for_row 23 "Directory:"
keys "$letters" Enter
wait_for_row 23 "$files_menu"
[[ -d "$work/letters" ]] || fail "the directory was not made"
keys d c "$letters" Enter
wait_for_row 23 "$files_menu"
keys d
wait_for_row 22 "Current Dir: $letters"
keys Escape
wait_for_row 23 "$files_menu"
keys l Enter
wait_for "No matching files found."
wait_for "Dir: $letters   "
keys Enter
wait_for_row 23 "List:  *.fyl"
keys Escape
wait_for_row 23 "$files_menu"
keys Escape
wait_for_row 23 "Edit  Search  Print  Files  Utilities  Quit"
keys q y
wait_for "exit code 0"
echo "dirs: ok"
