#!/usr/bin/env bash
# fylotool on 1,000,000 records of 256 bytes: export, import into a new
# card file, and a search for a rare word, beside grep -c -i on the text.
#   bench/fylotool_bench.sh FYLOTOOL [RECORDS]
set -euo pipefail
FYLOTOOL="$(realpath "$1")"
RECORDS="${2:-1000000}"
WORK="$(mktemp -d /tmp/fylotool-bench.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
export LC_ALL=C.UTF-8

# seconds COMMAND...: runs it, printing the wall time.
seconds() {
  local start=$EPOCHREALTIME
  "$@"
  awk -v label="$LABEL" -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%-40s %6.2f s\n", label, b - a }'
}

printf 'Text\n' >header.csv
"$FYLOTOOL" import CARDS header.csv --size 256
# Words of three to nine letters, 255 bytes a record; one record in 100,000
# has the rare word.
perl -e '
  srand(18);
  my $n = shift;
  binmode STDOUT;
  for my $i (1 .. $n) {
    my $text = $i % 100000 == 0 ? "Zanzibar " : "";
    while (length($text) < 255) {
      $text .= join("", map { chr(97 + int(rand(26))) } 1 .. 3 + int(rand(7))) . " ";
    }
    print substr($text, 0, 255), "\0";
  }' "$RECORDS" >>CARDS.FYL
LABEL="reindex $RECORDS records" seconds "$FYLOTOOL" reindex CARDS
LABEL="export to CSV" seconds sh -c "'$FYLOTOOL' export CARDS > cards.csv"
LABEL="import CSV into a new file" seconds "$FYLOTOOL" import COPY cards.csv --size 256
LABEL="search zanzibar (indexed)" seconds sh -c "'$FYLOTOOL' search -c CARDS zanzibar > found"
LABEL="grep -c -i zanzibar on the CSV" seconds sh -c "grep -c -i zanzibar cards.csv > grepped"
echo "found: $(cat found), grep: $(cat grepped)"
cmp -s <("$FYLOTOOL" export COPY) cards.csv && echo "the copy exports the same bytes"
ls -l CARDS.FYL CARDS.MAP cards.csv | awk '{print $5, $9}'
