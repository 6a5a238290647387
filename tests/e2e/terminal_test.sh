#!/usr/bin/env bash
# Terminals other than an 80x25 xterm: one too small, one without cursor
# addressing, and ones without an alternate screen.
source "$(dirname "$0")/lib.sh"
e2e_shell 80 24

# Too small: the notice gives the size there is and how to leave, and
# Ctrl-C ends the program as SIGTERM does.
run_fylo "$1"
wait_for "this one is 80 x 24"
wait_for "press Ctrl-C to end Fylo."
keys x Enter Escape
sleep 0.3
screen | grep -q "this one is 80 x 24" || fail "a key other than Ctrl-C ended the notice"
keys C-c
wait_for "exit code 0"

# Narrow: the notice wraps at word boundaries and follows the size.
tmux resize-window -t "$E2E_SESSION" -x 30 -y 10
run_fylo "$1"
wait_for "30 x 10."
for expected in "Fylo needs a terminal of at" "least 80 x 25 characters; this" \
                "one is 30 x 10. Please enlarge" "the window, or press Ctrl-C to" "end Fylo."; do
  screen | grep -qx -- "$expected *" || fail "no notice row: $expected"
done
keys C-c
wait_for "exit code 0"
tmux resize-window -t "$E2E_SESSION" -x 80 -y 25

# No cursor addressing: refused as an unknown terminal is.
for term in dumb no-such-terminal; do
  run_fylo "$1" TERM=$term
  wait_for "exit code 1"
  wait_for_row 0 "fylo: Fylo cannot drive this terminal (is TERM set?)"
done

# No alternate screen: Quit, SIGTERM and SIGHUP leave a cleared screen with
# the shell going on at the top.
for way in quit TERM HUP; do
  for term in linux vt100; do
    run_fylo "$1" TERM=$term
    wait_for "Press any key to continue."
    keys x
    wait_for_row 23 "Edit  Search  Print  Files  Utilities  Quit"
    if [[ $way == quit ]]; then
      keys q
      wait_for_row 23 "No  Yes"
      keys y
    else
      pkill -"$way" -P "$(tmux display-message -p -t "$E2E_SESSION" '#{pane_pid}')" || fail "no fylo to signal"
    fi
    wait_for_row 0 "exit code 0"
    wait_for_row 1 'e2e$'
    [[ -z "$(screen | sed -n '3,25p' | tr -d ' \n')" ]] || fail "$way with TERM=$term left the screen behind"
  done
done
echo "terminal: ok"
