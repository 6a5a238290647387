#!/usr/bin/env bash
# fylotool on the sample card files: every subcommand's output and exit code
# against expected files, --help and --version of both programs.
source "$(dirname "$0")/lib.sh"
make_samples

# --version and --help; fylo takes no other argument.
run 0 --version
out_is "fylotool 1.0"
[[ "$("$FYLO" --version)" == "fylo 1.0" ]] || fail "fylo --version"
"$FYLO" --help | grep -q "^Usage: fylo" || fail "fylo --help"
code=0
"$FYLO" cards.fyl >out 2>err || code=$?
[[ $code == 2 && "$(wc -l <err)" == 1 ]] || fail "fylo with an argument: exit $code, $(cat err)"
grep -q "usage: fylo \[--help | --version\]" err || fail "fylo usage line: $(cat err)"
for command in info export import search check reindex print; do
  run 0 "$command" --help
  grep -q "^Usage: fylotool $command " out || fail "$command --help: $(head -3 out)"
done
run 2
run 2 frobnicate
run 2 export ADDRESS --format xml
err_is "fylotool: --format: xml not in {csv,tsv,json,rec,text}"

# info, read and for scripts; names are found without regard to case.
run 0 info ADDRESS.FYL recipes
same_as info.txt
run 0 info --json ADDRESS notes
same_as info.json

# export in every format, and a choice of fields and records.
for format in csv tsv json rec text; do
  run 0 export address --format "$format"
  same_as "address.$format"
done
run 0 export address --fields phone,1 --records 2-3
same_as address_chosen.csv
run 0 export address -o chosen.csv --fields 1
[[ "$(head -2 chosen.csv)" == $'Name\r\nJohn Smith\r' ]] || fail "export -o: $(head -2 chosen.csv)"
run 2 export address --fields Fax
err_is "fylotool: address: no field \"Fax\" (the fields are Name Street City Zip Phone)"
run 2 export address --records 5-2

# Characters beyond ASCII come back as they went in; the bold and underline
# codes are left out unless asked for, and a character that stands for a code
# is refused unless --keep-codes reads it as one.
run 0 import INTL "$EXPECTED/intl.csv"
run 0 export intl
same_as intl.csv
printf 'Text\nsome \xc3\xb2bold\xc3\xb3 and \xc3\xb9under\xc3\xba text\n' >codes.csv
run 1 import CODES codes.csv
err_is 'fylotool: codes.csv:2: "ò" (U+00F2) stands for a code in card-file text'
[[ ! -e CODES.FYL ]] || fail "a refused import left a file"
run 0 import --keep-codes CODES codes.csv
run 0 export codes --format text
out_is "some bold and under text"
run 0 export codes --format text --keep-codes
out_is "some òboldó and ùunderú text"

# search: grep's output and exit codes.
run 0 search address notes recipes 'smith|flour'
same_as search.txt
run 0 search -c address notes recipes 'smith|flour'
out_is $'address:2\nnotes:0\nrecipes:2'
run 0 search -l address notes recipes flour
out_is "recipes"
run 0 search --field City='*va' --field name=gr address --format json
same_as search_fields.json
run 0 search --full recipes -e 'salt&sugar'
same_as search_full.txt
# A count is the number of records a search prints, also where helpers
# count the records of a large file ahead of the search (where most pass the
# screen, and again after a stretch where few do).
awk 'BEGIN { for (n = 1; n <= 20000; n++) {
  few = n > 6000 && n <= 12000
  printf "%s number %d\n\n", (few ? n % 97 == 0 : n % 3 != 0) ? "smith" : "other", n * 37 } }' >large.txt
run 0 import --vlr --density 2 --from text large large.txt
for key in smith 'smith&number' 'numb?*7' other; do
  run 0 search large "$key"
  lines=$(wc -l <out)
  run 0 search -c large "$key"
  out_is "large:$lines"
done
run 1 search address notes zebra
[[ ! -s out ]] || fail "nothing found printed $(cat out)"
run 2 search address nosuch smith
grep -q "^address:1: John Smith$" out || fail "search went on past a missing file"
err_is "fylotool: nosuch: No such file or directory"
run 2 search address --field Fax=1
err_is 'fylotool: address: no field "Fax"'
run 2 search address "$(printf 'x%.0s' {1..65})"
err_is "fylotool: the key must have 1 to 64 characters"

# A line ending in a backslash would join the next in rec: a blank follows it.
printf 'Text\n"C:\\\nD:\\x"\n' >paths.csv
run 0 import PATHS paths.csv
run 0 export paths --format rec
out_is $'Text: C:\\ \n+ D:\\x'
err_is "fylotool: paths: 1 line ends in a backslash, which rec takes to join the next line: a blank follows each"

# A header name longer than a field name keeps its first 8 characters, and
# the same input goes on filling that field.
printf 'Name,Telephone\nAnn,555 0101\n' >long.csv
run 0 import LONGNAMES long.csv
err_is 'fylotool: LONGNAMES: the field name "Telephone" is kept as "Telephon"'
run 0 import LONGNAMES long.csv
run 0 search -c LONGNAMES --field telephon=0101
out_is "LONGNAMES:2"

# Fields past the 15 a header names go into a DEF file, as Fylo reads it.
(printf 'F%d,' $(seq 1 19); printf 'F20\r\n'; printf 'v%d,' $(seq 1 19); printf 'v20\r\n') >wide.csv
run 0 import WIDE wide.csv
[[ -f WIDE.DEF ]] || fail "no DEF file for 20 fields"
run 0 export WIDE
cmp -s wide.csv out || fail "20 fields do not come back: $(head -1 out)"
run 0 info WIDE.DEF
grep -q "records           20" out || fail "WIDE.DEF: $(cat out)"
run 2 search WIDE --field F18=v18
err_is "fylotool: WIDE: only fields 1 to 15 have key lines"

# Standard input is the default input; tsv comes back as it went.
printf 'Text\nfrom a pipe\n' | "$FYLOTOOL" import PIPED || fail "import from standard input"
run 0 export PIPED --format text
out_is "from a pipe"
run 0 import ADDRESS_TSV "$EXPECTED/address.tsv" --from tsv --size 256
run 0 export ADDRESS_TSV --format tsv
same_as address.tsv

# A VLR file without its index is read in file order.
cp RECIPES.FYL NOMAP.FYL
run 0 info NOMAP
grep -q "records           4" out || fail "NOMAP: $(cat out)"
run 0 export NOMAP --format rec
mv out nomap.rec
run 0 export RECIPES --format rec
cmp -s nomap.rec out || fail "NOMAP exports other records than RECIPES"
run 0 search -c NOMAP flour
out_is "NOMAP:2"
