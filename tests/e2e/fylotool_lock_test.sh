#!/usr/bin/env bash
# The real fylo holds a card file open: fylotool refuses to write it and to
# read it meanwhile, and works on it once Fylo has closed it.
source "$(dirname "$0")/lib.sh"
FYLOTOOL="$(dirname "$1")/fylotool"
e2e_start "$1"
open_new_card_file CARDS
wait_for_row 2 " 1   CARDS.FYL          Fylo      Sig      512          0              0"
printf 'Text\nfirst card\n' >"$E2E_DIR/cards.csv"

cd "$E2E_DIR/work"
code=0
"$FYLOTOOL" import CARDS ../cards.csv 2>err || code=$?
[[ $code == 1 ]] || fail "import while Fylo has the file: exit $code"
[[ "$(cat err)" == "fylotool: CARDS: in use: Fylo or another program has it open" ]] || fail "import: $(cat err)"
code=0
"$FYLOTOOL" export CARDS >/dev/null 2>err || code=$?
[[ $code == 1 ]] || fail "export while Fylo has the file: exit $code"

quit_from_files_menu
"$FYLOTOOL" import CARDS ../cards.csv || fail "import after Fylo closed the file"
[[ "$("$FYLOTOOL" search CARDS first)" == "CARDS:1: first card" ]] || fail "the imported card"
