#!/usr/bin/env bash
# SIGTERM and SIGHUP end the real program as Quit does: exit code 0 and a
# terminal that works afterwards.
source "$(dirname "$0")/lib.sh"
e2e_start "$1"

for signal in TERM HUP; do
  wait_for "Press any key to continue."
  keys x
  wait_for_row 23 "Edit  Search  Print  Files  Utilities  Quit"
  # Only the fylo that this test's shell started.
  shell_pid="$(tmux display-message -p -t "$E2E_SESSION" '#{pane_pid}')"
  pkill -"$signal" -P "$shell_pid" || fail "no fylo to signal"
  wait_for "exit code 0"
  # The quotes keep the typed command line from showing the text waited for.
  keys "clear; stty -a | grep -o ' echo ' ; echo shell-$signal-'ok'" Enter
  wait_for "shell-$signal-ok"
  screen | grep -qx ' echo *' || fail "echo is off after SIG$signal"
  keys "clear; '$1'; echo \"exit code \$?\"" Enter
done
echo "signals: ok"
