#!/usr/bin/env bash
# Export, import into a new card file, export again: the same bytes, in CSV
# and in rec, for the sample files and for 10,000 generated records that use
# every byte record text may hold. sqlite3 and recutils read what is written.
source "$(dirname "$0")/lib.sh"
make_samples

# round_trip FILE FORMAT [IMPORT OPTIONS...]
round_trip() {
  local file="$1" format="$2"
  shift 2
  local copy="COPY_${file%%.*}_$format"
  run 0 export "$file" --format "$format"
  mv out first
  run 0 import "$copy" first --from "$format" "$@"
  run 0 export "$copy" --format "$format"
  cmp -s first out || fail "$file in $format does not come back the same"
  [[ -s first ]] || fail "$file exported nothing"
}

for format in csv rec; do
  round_trip ADDRESS "$format"
  round_trip NOTES "$format"
  round_trip RECIPES "$format" --vlr
done

# 10,000 records of 255 bytes, written straight into a fixed-length file of
# 256-byte records, as many an older program left them: every byte but the
# zero that ends a text, the line ends, the field separator and the four
# attribute codes, each record starting elsewhere in the cycle of them.
printf 'Text\n' >header.csv
run 0 import GEN header.csv --size 256
perl -e '
  my @bytes = grep { !($_ == 10 || $_ == 13 || $_ == 18 || $_ == 0x95 || $_ == 0xA2 || $_ == 0x97 || $_ == 0xA3) } 1 .. 255;
  binmode STDOUT;
  for my $i (0 .. 9999) {
    # R: no margin prefix; E: no backslash ends the line, which rec cannot hold.
    my $text = "R";
    $text .= chr($bytes[($i * 7 + $_) % @bytes]) for 1 .. 253;
    print $text, "E\0";
  }' >>GEN.FYL
run 0 reindex GEN
run 0 info --json GEN
grep -q '"records":10000' out || fail "generated file: $(cat out)"

round_trip GEN csv --size 256
cp first gen.csv
round_trip GEN rec --vlr
cp first gen.rec
# Every byte came out as a character of its own.
run 0 export GEN --records 1-1 --format text
[[ "$(cat out)" == "R☻♥♦♣♠•◘○"* ]] || fail "generated record: $(head -c 40 out)"

# The peers: sqlite3 loads the CSV, recutils accepts the rec.
sqlite3 :memory: '.import --csv gen.csv cards' 'select count(*) from cards;' >count
[[ "$(cat count)" == 10000 ]] || fail "sqlite3 read $(cat count) rows of gen.csv"
run 0 export ADDRESS
sqlite3 :memory: '.import --csv out cards' \
  "select count(*), max(Zip) from cards; select Phone from cards where Name = 'Ada Lovelace';" >rows
[[ "$(cat rows)" == $'6|90028\n+44 20 7946 0018' ]] || fail "sqlite3 read: $(cat rows)"
recfix --check gen.rec || fail "recfix refuses gen.rec"
[[ "$(recsel -c gen.rec)" == 10000 ]] || fail "recsel counts $(recsel -c gen.rec) records"
run 0 export ADDRESS --format rec
recfix --check out || fail "recfix refuses the address export"
[[ "$(recsel -e "City ~ 'VA'" -P Name out)" == $'Grace Hopper\n\nDorothy Vaughan' ]] || fail "recsel on the export"
