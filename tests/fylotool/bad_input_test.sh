#!/usr/bin/env bash
# Bad input gives one clear line and a non-zero exit, and never a partly
# written card file: a new file is not made, an existing one is unchanged.
source "$(dirname "$0")/lib.sh"
make_samples

# import_fails INPUT MESSAGE [OPTIONS...]: into a new file and into ADDRESS.
import_fails() {
  local input="$1" message="$2"
  shift 2
  run 1 import NEW "$input" "$@"
  err_is "$message"
  [[ ! -e NEW.FYL && ! -e NEW.MAP ]] || fail "a refused import made NEW"
  cp ADDRESS.FYL before.fyl
  cp ADDRESS.MAP before.map
  run 1 import ADDRESS "$input" "$@"
  cmp -s ADDRESS.FYL before.fyl && cmp -s ADDRESS.MAP before.map || fail "a refused import changed ADDRESS"
}

good='Name,Street,City,Zip,Phone'
printf '%s\r\nAnn,1 Road,Bath,1,2\r\n"Bo,2 Lane,Ayr,3,4\r\n' "$good" >unclosed.csv
import_fails unclosed.csv "fylotool: unclosed.csv:3: a quoted value is never closed"
printf '%s\nAnn,1 Road,Bath,1,2\nBo,2 Lane,Ayr\n' "$good" >ragged.csv
import_fails ragged.csv "fylotool: ragged.csv:3: 3 values where the header has 5 names"
printf '%s\nAnn,1 Road,Bath,1,2\nBo,2 \xff Lane,Ayr,3,4\n' "$good" >invalid.csv
import_fails invalid.csv "fylotool: invalid.csv:3: invalid UTF-8 in Street"
printf '%s\nAnn,1 Road,Bath,1,2\nBo,Cost \xe2\x82\xac5,Ayr,3,4\n' "$good" >euro.csv
import_fails euro.csv 'fylotool: euro.csv:3: "€" (U+20AC) has no code page 437 form in Street'
printf '%s\nAnn,%s,Bath,1,2\n' "$good" "$(printf 'x%.0s' {1..600})" >long.csv
import_fails long.csv "fylotool: long.csv:2: a record of 617 bytes is longer than the 512 the card file's records hold"
printf 'Name,Fax\nAnn,1\n' >unknown.csv
run 1 import ADDRESS unknown.csv
err_is 'fylotool: unknown.csv:2: the card file has no field "Fax" (its fields are Name Street City Zip Phone)'
printf 'A: 1\nB 2\n' >bad.rec
import_fails bad.rec 'fylotool: bad.rec:2: not a field: a line of a record begins with a name and ":"' --from rec

# --replace writes "?" for what code page 437 lacks.
run 0 import NEW euro.csv --replace
run 0 export NEW --fields Street
out_is $'Street\r\n1 Road\r\nCost ?5\r'

# A missing file, a directory, a file that is no card file, a damaged one.
run 1 export nosuch
err_is "fylotool: nosuch: No such file or directory"
mkdir folder
run 1 export folder
err_is "fylotool: folder: is a directory, not a card file"
run 1 import NEW2 folder
err_is "fylotool: folder: is a directory"
run 1 import NEW2 missing.csv
err_is "fylotool: missing.csv: No such file or directory"
run 1 export LETTER.TXT
err_is "fylotool: LETTER.TXT: not a card file (it does not begin with a Fylo source header)"
cp ADDRESS.FYL BROKEN.FYL
printf 'Fylo Sauce' | dd of=BROKEN.FYL conv=notrunc status=none
run 1 info broken
err_is "fylotool: broken: not a card file (it does not begin with a Fylo source header)"
: >EMPTY.FYL
run 1 export empty
err_is "fylotool: empty: not a card file (it does not begin with a Fylo source header)"

# An output that cannot be written: the reason, exit 1, no partial file.
"$FYLOTOOL" export ADDRESS >/dev/full 2>err && fail "export to a full disk succeeded"
err_is "fylotool: standard output: No space left on device"
run 1 export ADDRESS -o /dev/full
err_is "fylotool: /dev/full: No space left on device"
[[ -c /dev/full ]] || fail "/dev/full is gone"
run 1 export ADDRESS -o nosuchdir/out.csv
err_is "fylotool: nosuchdir/out.csv: No such file or directory"

# The options that shape a new file are refused for one that exists.
run 2 import ADDRESS euro.csv --vlr
err_is "fylotool: ADDRESS: the file exists: --vlr, --size and --density only shape a new card file"
