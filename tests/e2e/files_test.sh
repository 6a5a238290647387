#!/usr/bin/env bash
# The real program in tmux: a new card file built with the defaults, an
# existing one opened by a lower-case name, and a Linux text file as ASCII.
source "$(dirname "$0")/lib.sh"
printf 'first line\nsecond line\n' > "$E2E_DIR/notes.txt.src"
e2e_start "$1"
cp "$E2E_DIR/notes.txt.src" "$E2E_DIR/work/notes.txt"

open_new_card_file CARDS
wait_for_row 2 " 1   CARDS.FYL          Fylo      Sig      512          0              0"
[[ -f "$E2E_DIR/work/CARDS.FYL" && -f "$E2E_DIR/work/CARDS.MAP" ]] || fail "files not made"

keys notes.txt Enter
wait_for "File type:"
keys 1
wait_for "Record delimiter:"
keys 2
wait_for_row 3 " 2   NOTES.TXT          ASCII     None       1          0"
keys Escape
wait_for_row 23 "Open  Close  Records  List  Directory  Index  Fields  Memory  Status"

# Closed and opened again by a lower-case name.
keys c 1
wait_for_row 2 " 1"
keys o cards Enter
wait_for_row 2 " 1   CARDS.FYL          Fylo      Sig      512          0              0"
quit_from_files_menu
echo "files: ok"
