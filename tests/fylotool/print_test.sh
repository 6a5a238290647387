#!/usr/bin/env bash
# fylotool print: the print engine's bytes for the standard listing and for
# a format of the samples, in file order and sorted; bad formats and sorts.
source "$(dirname "$0")/lib.sh"
make_samples

run 0 print ADDRESS --records 1-2
same_as print_listing.prn
run 0 print ADDRESS --format FORMATS:2 --sort city
same_as print_sorted.prn
# The letter format's header and footer come with every record.
run 0 print ADDRESS --format formats:3 --records 2-3
[[ "$(grep -c "Dear " out)" == 2 && "$(grep -c "The Fylo Card Company" out)" -ge 2 ]] || fail "letters: $(head -5 out)"

run 1 print ADDRESS --format FORMATS
err_is 'fylotool: --format takes FORMATFILE:RECORD, not "FORMATS"'
run 1 print ADDRESS --format FORMATS:9
err_is "fylotool: FORMATS: record 9 holds no printer format"
run 1 print ADDRESS --format NOSUCH:1
err_is "fylotool: NOSUCH: No such file or directory"
run 2 print NOTES --sort Text
err_is "fylotool: NOTES: --sort takes one or two fields of a file with fields"
run 2 print ADDRESS --sort Fax
"$FYLOTOOL" print ADDRESS >/dev/full 2>err && fail "print to a full disk succeeded"
err_is "fylotool: standard output: No space left on device"

# A sort holds at most 4000 records, as Fylo's does.
(echo Name; seq 4001 -1 1) >many.csv
run 0 import MANY many.csv --size 32
run 1 print MANY --sort Name
err_is "fylotool: MANY: a sort takes at most 4000 records: give a smaller --records range"
run 0 print MANY --sort Name --records 3999-
[[ "$(tr -d '\r' <out | grep -cE '^ +[0-9]+$')" == 3 ]] || fail "sorted tail: $(tr -d '\r' <out | head -12)"
