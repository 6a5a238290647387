#!/usr/bin/env bash
# check finds each damage of a table of damaged files, one line with the
# record number where there is one, and exits 1; --repair makes the index
# whole again and keeps the old one as NAME.MAP.bak.
source "$(dirname "$0")/lib.sh"
make_samples

run 0 export ADDRESS
mv out address.csv
run 0 export RECIPES --format rec
mv out recipes.rec
fixed() { run 0 import "$1" address.csv; }
vlr() { run 0 import "$1" recipes.rec --from rec --vlr; }
# put FILE OFFSET BYTES: writes the bytes (printf escapes) at the offset.
put() { printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }
# flip FILE OFFSET MASK: flips the bits of one byte.
flip() {
  local b
  b=$(od -An -tu1 -j "$2" -N1 "$1")
  put "$1" "$2" "\\x$(printf %02x $((b ^ $3)))"
}

run 0 check ADDRESS NOTES RECIPES
[[ ! -s out ]] || fail "sound files reported: $(cat out)"

fixed TRUNCATED
truncate -s -100 TRUNCATED.FYL
vlr PAST                        # block 1 holds offsets at 608, record 1 at 612
put PAST.MAP 612 '\xff\xff\x00\x00'
vlr OVERLAP                     # record 2 placed where record 1 is
dd if=OVERLAP.MAP of=OVERLAP.MAP bs=1 skip=612 seek=616 count=4 conv=notrunc status=none
fixed FLIPPED                   # record 1 is column 1: bit 1 of the words' high bytes
flip FLIPPED.MAP $((512 + 2 * 40 + 1)) 2
fixed OTHER
cp NOTES.MAP OTHER.MAP
fixed BADSIZE
put BADSIZE.FYL 30 '   12'
fixed SHORT
truncate -s 100 SHORT.FYL

# check_finds FILE LINE: check exits 1 and prints LINE.
check_finds() {
  run 1 check "$1"
  grep -qxF -- "$2" out || fail "check $1 did not say \"$2\" but: $(cat out)"
}
check_finds TRUNCATED "TRUNCATED: the record area ends in 412 bytes of a record cut short (records are 512 bytes)"
check_finds PAST "PAST: record 1: its place in the index (offset 65535, length 159) lies outside the record area of 873 bytes"
check_finds OVERLAP "OVERLAP: record 2: it overlaps record 1 in the source file"
check_finds OTHER "OTHER: the index file belongs to another card file: its header gives the number of fields 0, the card file's is 5"
check_finds BADSIZE "BADSIZE: the header's record size is not a number from 32 to 4800"
check_finds SHORT "SHORT: the header is cut short: 100 of its 256 bytes"
run 1 check FLIPPED
grep -qxF "FLIPPED: record 1: its signature strings in the index do not match its text" out || fail "flip: $(cat out)"

# Reading commands tell of a record they cannot read and go on with the rest.
run 1 export PAST --format rec
err_is "fylotool: PAST: record 1: Record's place in the index is damaged (fylotool check tells more)"
[[ "$(grep -c '^Text:' out)" == 3 ]] || fail "export of PAST: $(cat out)"
run 2 search -c PAST flour
out_is "PAST:1"

# Several files: each problem once, the worst exit.
run 1 check ADDRESS TRUNCATED
[[ "$(wc -l <out)" == 1 ]] || fail "check of two files: $(cat out)"
run 2 check ADDRESS nosuch
err_is "fylotool: nosuch: No such file or directory"

# --repair rebuilds the index, keeping the old one; the damage of the source
# file itself it cannot mend, and says so.
for f in PAST OVERLAP FLIPPED OTHER; do
  cp "$f.MAP" before.map
  run 0 check --repair "$f"
  grep -qxF "$f: the index was rebuilt; the old one is kept as $f.MAP.bak" out || fail "repair $f: $(cat out)"
  cmp -s before.map "$f.MAP.bak" || fail "$f.MAP.bak is not the old index"
  run 0 check "$f"
done
run 0 export OVERLAP --format rec
cmp -s out recipes.rec || fail "the repaired VLR file lost records"
run 0 search FLIPPED -e smith -c
out_is "FLIPPED:2"
run 1 check --repair TRUNCATED
