#!/usr/bin/env bash
# The real program in tmux: a new user opens the sample address file and a
# new card file built like it, copies every record into it sorted on City
# then Name, sees them in that order with Edit, then erases two records of
# the copy and no longer finds them with Search.
source "$(dirname "$0")/lib.sh"
binary="$1"
source_dir="$(cd "$(dirname "$0")/../../examples/source" && pwd)"
mkdir -p "$E2E_DIR/samples"
"$(dirname "$binary")/make_examples" "$source_dir" "$E2E_DIR/samples" >/dev/null || fail "samples not made"
e2e_start "$binary"
cp "$E2E_DIR"/samples/ADDRESS.* "$E2E_DIR/work/"

# From a prompt of Records, Esc steps back to the files question, then to
# the Files menu and the main menu.
back_to_main_menu() {
  keys Escape
  wait_for "Enter number of source file:"
  sleep 0.2  # an Esc typed at once after another would read as Alt
  keys Escape
  wait_for_row 23 "Open  Close  Records  List  Directory  Index  Fields  Memory  Status"
  keys Escape
  wait_for_row 23 "Edit  Search  Print  Files  Utilities  Quit"
}

wait_for "Press any key to continue."
keys x
wait_for_row 23 "Edit  Search  Print  Files  Utilities  Quit"
keys f o
wait_for "Enter name of file to open"
keys address Enter
wait_for "ADDRESS.FYL"
keys sorted Enter
wait_for "Do you want to build the file?"
keys Enter
wait_for "Build like file (0-5)"
keys 1 Enter
wait_for "Maximum Characters Per Record"
keys F10
wait_for "City"
keys F10
wait_for_row 3 " 2   SORTED.FYL         Fylo      Sig      256          5              0"
keys Escape
wait_for_row 23 "Open  Close  Records  List  Directory  Index  Fields  Memory  Status"

keys r
wait_for "Enter number of source file:"
keys 1
wait_for "Enter number of destination file:"
keys 2
wait_for_row 23 "From ADDRESS.FYL  to SORTED.FYL     Copy  Move"
keys c
wait_for "From ADDRESS.FYL Copy: 1"
keys Enter
wait_for "Copy: 1 to 6"
keys Enter
wait_for "To SORTED.FYL at  1"
keys Enter
wait_for "Sort records? (Y/N)"
keys y
wait_for "Fields in ADDRESS.FYL"
wait_for "Primary sort field (A - E): A"
keys c
wait_for "Secondary sort field (A - E): C"
keys a
wait_for_row 3 " 2   SORTED.FYL         Fylo      Sig      256          5              6"
back_to_main_menu

keys e
wait_for "Enter number of file to be edited."
keys 2
wait_for "Edit Record:"
keys 1 Enter
wait_for "Grace Hopper"
wait_for "Arlington VA"
keys Escape
wait_for_row 23 "End  Next  Previous  Abort"
keys n
wait_for "Mary Jones"
wait_for "Baltimore MD"
keys Escape
wait_for_row 23 "End  Next  Previous  Abort"
keys e
wait_for "Edit Record:"
keys Escape
wait_for_row 23 "Edit  Search  Print  Files  Utilities  Quit"

keys f r
wait_for "Enter number of source file:"
keys 2 2
wait_for "Within file SORTED.FYL"
keys e
wait_for "In file SORTED.FYL erase records: 1"
keys Enter 2 Enter
wait_for_row 23 "Within file SORTED.FYL      Copy  Move  Erase"
back_to_main_menu

keys s 2
wait_for "Type search key(s) and press <Enter>"
keys "hopper|jones" Enter
wait_for "Records found: 0"
keys x
keys F3
wait_for_row 4 "Global"
keys lovelace Enter
wait_for "Ada Lovelace"
keys q
wait_for "Records found: 1"
keys x
wait_for "Type search key(s) and press <Enter>"
keys Escape
wait_for_row 23 "Edit  Search  Print  Files  Utilities  Quit"
keys q y
wait_for "exit code 0"
echo "transfer: ok"
