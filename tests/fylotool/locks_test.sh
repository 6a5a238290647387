#!/usr/bin/env bash
# A card file another program holds: writing commands refuse it, reading ones
# share it with other readers. flock(1) holds the lock as Fylo does.
source "$(dirname "$0")/lib.sh"
make_samples
run 0 export ADDRESS
mv out address.csv

holder=""
# hold KIND FILE: a lock held by another process until release.
hold() {
  # The process that holds the descriptor becomes the sleep, so that killing
  # it lets the lock go.
  (exec 9<>"$2" && flock "$1" 9 && exec sleep 60) &
  holder=$!
  for _ in $(seq 50); do
    flock -n -x "$2" true 2>/dev/null || return 0
    sleep 0.1
  done
  fail "no lock appeared on $2"
}
release() {
  if [[ -n "$holder" ]]; then
    kill "$holder"
    wait "$holder" 2>/dev/null || true
  fi
  holder=""
}
trap 'release; rm -rf "$WORK"' EXIT

hold -x ADDRESS.FYL
run 1 import ADDRESS address.csv
err_is "fylotool: ADDRESS: in use: Fylo or another program has it open"
run 1 export ADDRESS
err_is "fylotool: ADDRESS: in use: Fylo or another program is writing it"
run 1 reindex ADDRESS
run 2 check --repair ADDRESS
run 2 search ADDRESS smith
release

hold -s ADDRESS.FYL
run 0 export ADDRESS
run 0 search -c ADDRESS smith
out_is "ADDRESS:2"
run 0 check ADDRESS
run 1 import ADDRESS address.csv
err_is "fylotool: ADDRESS: in use: Fylo or another program has it open"
release

run 0 import ADDRESS address.csv
run 0 search -c ADDRESS smith
out_is "ADDRESS:4"

# A card file whose permissions allow no writing is read, never written.
chmod a-w ADDRESS.FYL
run 0 export ADDRESS
run 1 import ADDRESS address.csv
err_is "fylotool: ADDRESS: can only be read: the file's permissions allow no writing"
run 1 reindex ADDRESS
