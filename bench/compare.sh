#!/usr/bin/env bash
# Fylo's search and index building side by side with grep -c -i, rg -c -i
# and an SQLite FTS5 trigram table, on records made of the sentences of the
# fortune files, one record a line of the text file.
#
#   bench/compare.sh [TOOL_DIR] [RECORDS...]
#
# TOOL_DIR holds search_tool and fylotool (build-bench): search_tool runs
# the Search command's automatic search with the top-line list (what the
# figures are read from), fylotool the batch search counting its records
# (fylotool search -c, as a script would run it). RECORDS defaults to 100000 and
# 1000000. ROUNDS (default 5) rounds run every program once per key in
# turn, and each figure is the median of its rounds. Output goes through a
# pipe, as a person reading the count would see it. The data lives in a
# temporary directory that is removed at the end; BENCH_DIR keeps it, and a
# later run with the same BENCH_DIR takes the text, card file and FTS5
# table from there (to time another build of Fylo on the same data).
# DENSITY (default 2) is the index density Fylo's index is built at: the
# records are of 60 to 480 bytes, for which the Build form suggests 1 or 2.
set -euo pipefail

tool_dir=${1:-build-bench}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100000 1000000)
rounds=${ROUNDS:-5}
density=${DENSITY:-2}
fortunes=${FORTUNES:-/usr/share/games/fortunes}
tool=$(cd "$tool_dir" && pwd)/search_tool
batch=$(cd "$tool_dir" && pwd)/fylotool
export LC_ALL=C
unit=$'\x1f'  # a byte no line holds: each line one column

for program in grep rg sqlite3; do
  command -v $program >/dev/null || { echo "compare.sh: $program is not installed" >&2; exit 1; }
done
for t in "$tool" "$batch"; do
  [ -x "$t" ] || { echo "compare.sh: no $t (make bench builds it)" >&2; exit 1; }
done
[ -d "$fortunes" ] || { echo "compare.sh: no fortune files in $fortunes" >&2; exit 1; }

if [ -n "${BENCH_DIR:-}" ]; then
  work=$BENCH_DIR
  mkdir -p "$work"
else
  work=$(mktemp -d /tmp/fylo-compare-XXXXXX)
  trap 'rm -rf "$work"' EXIT
fi

# Nanoseconds from bash's own clock: a date process for each reading cost
# some 1.5 ms, as much as a whole search of a rare word.
now_ns() { local t=${EPOCHREALTIME/./}; echo $(( 10#$t * 1000 )); }
# The median of the numbers on standard input.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# Drops a file's pages from the page cache (only these files, not the machine's).
uncache() { for f in "$@"; do dd if="$f" iflag=nocache count=0 status=none 2>/dev/null || true; done; }
ms() { awk -v n="$1" 'BEGIN { printf "%.1f", n / 1e6 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b > 0) ? a / b : 0 }'; }

# The keys: a label, Fylo's key, the grep pipeline's patterns (a second one
# filters the lines of the first), and FTS5's WHERE clause.
labels=("rare word" "common word" "word in most records" "two words with &" "wildcard comp?*tion")
fylo_keys=("horoscopes" "with" "the" "love&people" "comp?*tion")
grep_first=("horoscopes" "with" "the" "love" "comp.+tion")
grep_then=("" "" "" "people" "")
fts_where=("t MATCH '\"horoscopes\"'" "t MATCH '\"with\"'" "t MATCH '\"the\"'"
           "t MATCH '\"love\" AND \"people\"'" "body LIKE '%comp_%tion%'")

# Fylo keeps its signature caches (its own files, made by the index build)
# here rather than in the user's cache directory.
export XDG_CACHE_HOME=$work/cache
# The signature cache of an index file, named after its device and inode.
signature_cache() { echo "$XDG_CACHE_HOME/fylo/$(stat -c %d-%i "$1").sig"; }

# One timed run: prints "nanoseconds count".
run_fylo() { local s=${EPOCHREALTIME/./} c; c=$("$tool" search "$card" "${fylo_keys[$1]}"); echo "$(( (10#${EPOCHREALTIME/./} - 10#$s) * 1000 )) $c"; }
run_batch() {
  local s=${EPOCHREALTIME/./} c
  c=$("$batch" search -c "$card" "${fylo_keys[$1]}" || true)
  echo "$(( (10#${EPOCHREALTIME/./} - 10#$s) * 1000 )) ${c##*:}"
}
run_grep() {
  local s=${EPOCHREALTIME/./} c
  if [ -n "${grep_then[$1]}" ]; then
    c=$(grep -i -E "${grep_first[$1]}" "$text" | grep -c -i -E "${grep_then[$1]}" || true)
  else
    c=$(grep -c -i -E "${grep_first[$1]}" "$text" || true)
  fi
  echo "$(( (10#${EPOCHREALTIME/./} - 10#$s) * 1000 )) $c"
}
run_rg() {
  local s=${EPOCHREALTIME/./} c
  if [ -n "${grep_then[$1]}" ]; then
    c=$(rg -i "${grep_first[$1]}" "$text" | rg -c -i "${grep_then[$1]}" || true)
  else
    c=$(rg -c -i "${grep_first[$1]}" "$text" || true)
  fi
  echo "$(( (10#${EPOCHREALTIME/./} - 10#$s) * 1000 )) $c"
}
run_fts() { local s=${EPOCHREALTIME/./} c; c=$(sqlite3 "$db" "SELECT count(*) FROM t WHERE ${fts_where[$1]};"); echo "$(( (10#${EPOCHREALTIME/./} - 10#$s) * 1000 )) $c"; }

for records in "${sizes[@]}"; do
  text=$work/T$records.TXT
  card=$work/C$records.FYL
  map=$work/C$records.MAP
  db=$work/F$records.db
  [ -s "$text" ] || "$tool" text "$fortunes" "$records" "$text"
  [ -s "$card" ] || "$tool" card "$text" "$card"

  # Index building: Fylo's Files Index against FTS5 table creation (made
  # once: it takes minutes at a million records).
  : >"$work/fylo_index"
  for ((r = 1; r <= 3; ++r)); do
    s=$(now_ns); "$tool" index "$card" "$density"; echo $(( $(now_ns) - s )) >>"$work/fylo_index"
  done
  if [ ! -s "$db" ] || [ ! -s "$work/fts_index.$records" ]; then
    rm -f "$db"
    s=$(now_ns)
    sqlite3 "$db" "PRAGMA journal_mode=OFF;" "PRAGMA synchronous=OFF;" \
      "CREATE VIRTUAL TABLE t USING fts5(body, tokenize='trigram');" \
      ".mode ascii" ".separator $unit \\n" ".import '$text' t" >/dev/null
    echo $(( $(now_ns) - s )) >"$work/fts_index.$records"
  fi
  cp "$work/fts_index.$records" "$work/fts_index"
  fylo_build=$(median <"$work/fylo_index")
  fts_build=$(median <"$work/fts_index")

  echo
  echo "## $records records ($(( $(stat -L -c %s "$text") / 1000000 )) MB of text), medians of $rounds rounds"
  echo
  echo "| key | found | Fylo ms | grep ms | rg ms | FTS5 ms | Fylo/grep | Fylo/rg | Fylo/FTS5 | fylotool ms | fylotool/grep |"
  echo "|---|---|---|---|---|---|---|---|---|---|---|"
  for k in "${!labels[@]}"; do
    for p in fylo batch grep rg fts; do : >"$work/$p.times"; done
    for ((r = 1; r <= rounds; ++r)); do
      for p in fylo batch grep rg fts; do
        read -r t c < <(run_$p "$k")
        echo "$t" >>"$work/$p.times"
        echo "$c" >"$work/$p.count"
      done
    done
    found=$(cat "$work/fylo.count")
    for p in batch grep rg fts; do
      [ "$(cat "$work/$p.count")" = "$found" ] || echo "note: $p counts $(cat "$work/$p.count") for ${labels[$k]}" >&2
    done
    f=$(median <"$work/fylo.times"); g=$(median <"$work/grep.times")
    rgt=$(median <"$work/rg.times"); q=$(median <"$work/fts.times"); b=$(median <"$work/batch.times")
    echo "| ${labels[$k]} | $found | $(ms $f) | $(ms $g) | $(ms $rgt) | $(ms $q) | $(ratio $f $g) | $(ratio $f $rgt) | $(ratio $f $q) | $(ms $b) | $(ratio $b $g) |"
  done

  # The rare word with the files out of the page cache before every run.
  for p in fylo grep; do : >"$work/$p.times"; done
  for ((r = 1; r <= rounds; ++r)); do
    uncache "$card" "$map" "$(signature_cache "$map")"; read -r t c < <(run_fylo 0); echo "$t" >>"$work/fylo.times"
    uncache "$text"; read -r t c < <(run_grep 0); echo "$t" >>"$work/grep.times"
  done
  f=$(median <"$work/fylo.times"); g=$(median <"$work/grep.times")
  echo "| rare word, cold cache | | $(ms $f) | $(ms $g) | | | $(ratio $f $g) | | | | |"

  peak=$( { /usr/bin/time -f %M "$tool" search "$card" the >/dev/null; } 2>&1 )
  echo
  echo "Index building (density $density): Fylo $(ms $fylo_build) ms, FTS5 $(ms $fts_build) ms (ratio $(ratio $fylo_build $fts_build));" \
       "index $(( $(stat -L -c %s "$map") / 1000 )) kB (its signature cache" \
       "$(( $(du -k "$(signature_cache "$map")" | cut -f1) )) kB on the disk), FTS5 database $(( $(stat -L -c %s "$db") / 1000 )) kB" \
       "(its text included), card file $(( $(stat -L -c %s "$card") / 1000 )) kB."
  peak_rare=$( { /usr/bin/time -f %M "$tool" search "$card" "${fylo_keys[0]}" >/dev/null; } 2>&1 )
  echo "Peak memory of a search finding most records: $peak kB; of the rare word: $peak_rare kB."
  [ -n "${BENCH_DIR:-}" ] || rm -f "$text" "$card" "$map" "$db"
done
