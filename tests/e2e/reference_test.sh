#!/usr/bin/env bash
# The real program in tmux: a new user opens the sample references and
# styles, chooses a style with Utilities > Reference, searches the
# references and sees the found one in that style, then chooses another
# style and sees the same record in the other form.
source "$(dirname "$0")/lib.sh"
binary="$1"
e2e_start "$binary"
use_samples "$binary" "REFS.*" "STYLES.*"
open_files refs styles

# choose_style RECORD: Utilities > Reference, file 2, that style record.
choose_style() {
  keys u
  wait_for_row 23 "Screen  Reference"
  keys r
  wait_for_row 24 "Enter number of Reference Style File.  0 turns off Reference Manager."
  keys 2
  wait_for "Form Record: 1"
  wait_for_row 24 "Records in file STYLES.FYL:  3"
  keys "$1" Enter
  wait_for_row 23 "Edit  Search  Print  Files  Utilities  Quit"
}

# find_helix: searches REFS for "helix" and leaves the found record shown.
find_helix() {
  keys s
  wait_for "Enter number of file to search"
  keys 1
  wait_for_row 0 "Search:    REFS.FYL"
  keys F3 helix Enter
  wait_for "Searching: REFS.FYL"
  wait_for_row 23 "Search  Edit  Key  Forward  Backward  Goto  Print  Write  Quit"
}

# leave_search: from the results menu back to the main menu.
leave_search() {
  keys q
  wait_for "End of search of file REFS.FYL"
  keys Escape
  wait_for "Records found: 1"
  keys x
  wait_for "Type search key(s) and press <Enter>"
  keys Escape
  wait_for_row 23 "Edit  Search  Print  Files  Utilities  Quit"
}

choose_style 1
find_helix
wait_for "CITATION  Watson, J. D. and Crick, F. H. C. (1953) Molecular structure of"
wait_for "AUTHORS   Watson, J.D."
wait_for "          nucleic acids: a structure for deoxyribose nucleic acid. ùNatureú"
leave_search

choose_style 2
keys u r
wait_for "(Current File: STYLES.FYL  Record: 2)"
keys Escape
wait_for_row 23 "Edit  Search  Print  Files  Utilities  Quit"
find_helix
wait_for "CITATION  Watson JD, Crick FHC. Molecular structure of nucleic acids: a"
leave_search

keys q y
wait_for "exit code 0"
echo "reference: ok"
