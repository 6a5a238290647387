# Helpers for driving the real fylo in a tmux session at 80x25.
# Usage: source lib.sh; e2e_start BINARY; keys ...; wait_for TEXT; e2e_finish

set -euo pipefail

E2E_SESSION="fylo-e2e-$$"
E2E_DIR="$(mktemp -d /tmp/fylo-e2e.XXXXXX)"
export TMUX_TMPDIR="$E2E_DIR"   # a tmux server of our own, never the user's
export XDG_CACHE_HOME="$E2E_DIR/.cache"  # signature caches of our own too

e2e_cleanup() {
  tmux kill-server 2>/dev/null || true
  rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "---- screen ----" >&2
  screen >&2 || true
  exit 1
}

screen() { tmux capture-pane -p -t "$E2E_SESSION"; }
keys() { tmux send-keys -t "$E2E_SESSION" "$@"; }

# Waits up to 10 s for TEXT to appear on the screen.
wait_for() {
  local text="$1"
  for _ in $(seq 100); do
    if screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.1
  done
  fail "did not see: $text"
}

# Waits up to 10 s for row ROW (0-based) to equal TEXT (trailing blanks ignored).
wait_for_row() {
  local row="$1" text="$2"
  for _ in $(seq 100); do
    if [[ "$(screen | sed -n "$((row + 1))p" | sed 's/ *$//')" == "$text" ]]; then return 0; fi
    sleep 0.1
  done
  fail "row $row is not: $text"
}

# Starts a shell in a fresh directory at COLUMNS x ROWS (80x25 if not given).
e2e_shell() {
  local columns="${1:-80}" rows="${2:-25}"
  mkdir -p "$E2E_DIR/work"
  tmux new-session -d -x "$columns" -y "$rows" -s "$E2E_SESSION" \
    "cd '$E2E_DIR/work' && PS1='e2e\$ ' bash --norc --noprofile"
  tmux set-option -t "$E2E_SESSION" status off >/dev/null
  wait_for 'e2e$'
}

# Runs BINARY in the shell, with the environment settings given after it
# (TERM=linux ...); the shell stays, so the terminal after the program ends
# can be checked.
run_fylo() {
  local binary="$1"
  shift
  keys "clear; $* '$binary'; echo \"exit code \$?\"" Enter
}

# A shell at 80x25 running BINARY.
e2e_start() {
  e2e_shell
  run_fylo "$1"
}

# From the title screen: Files > Open, a new card file NAME built with the
# form's defaults (a fixed-length record of SIZE characters when given);
# leaves the name prompt waiting for the next file.
open_new_card_file() {
  local name="$1" size="${2:-}"
  wait_for "Press any key to continue."
  keys x
  wait_for_row 23 "Edit  Search  Print  Files  Utilities  Quit"
  keys f o
  wait_for "Enter name of file to open"
  keys "$name" Enter
  wait_for "Do you want to build the file?"
  keys Enter
  wait_for "Is the file a Fylo file?"
  keys Enter
  wait_for "Variable length records?"
  keys Enter
  wait_for "Maximum Characters Per Record: (32 - 4800)   512"
  [[ -z "$size" ]] || keys "$size"
  keys F10
}

# After e2e_start: makes the sample files of examples/ with the make_examples
# beside BINARY and copies the named ones (such as ADDRESS.*) to the work
# directory.
use_samples() {
  local binary="$1"
  shift
  local source_dir
  source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../examples/source" && pwd)"
  mkdir -p "$E2E_DIR/samples"
  "$(dirname "$binary")/make_examples" "$source_dir" "$E2E_DIR/samples" >/dev/null || fail "samples not made"
  local name
  for name in "$@"; do cp "$E2E_DIR"/samples/$name "$E2E_DIR/work/"; done
}

# From the title screen: Files > Open of each named file, then back to the
# main menu.
open_files() {
  wait_for "Press any key to continue."
  keys x
  wait_for_row 23 "Edit  Search  Print  Files  Utilities  Quit"
  keys f o
  wait_for "Enter name of file to open"
  local name
  for name in "$@"; do
    keys "$name" Enter
    wait_for "${name^^}.FYL"
  done
  back_from_files_menu
}

# From the Files menu's name prompt or menu: back to the main menu.
back_from_files_menu() {
  keys Escape
  wait_for_row 23 "Open  Close  Records  List  Directory  Index  Fields  Memory  Status"
  keys Escape
  wait_for_row 23 "Edit  Search  Print  Files  Utilities  Quit"
}

# From the Files menu's name prompt or menu: back to the main menu, Quit.
quit_from_files_menu() {
  back_from_files_menu
  keys q y
  wait_for "exit code 0"
}
