#!/usr/bin/env bash
# The install step puts both programs and both manual pages under the prefix,
# below DESTDIR, and the pages read without a warning.
source "$(dirname "$0")/lib.sh"

DESTDIR="$WORK/stage" cmake --install "$BINARY_DIR" --prefix /opt/fylo >/dev/null
for f in bin/fylo bin/fylotool; do
  [[ -x "$WORK/stage/opt/fylo/$f" ]] || fail "$f not installed"
done
for page in fylo.1 fylotool.1; do
  installed="$WORK/stage/opt/fylo/share/man/man1/$page"
  [[ -f "$installed" ]] || fail "$page not installed"
  warnings=$(groff -man -Tutf8 -ww -z "$installed" 2>&1)
  [[ -z "$warnings" ]] || fail "$page: $warnings"
done
[[ "$("$WORK/stage/opt/fylo/bin/fylotool" --version)" == "fylotool 1.0" ]] || fail "installed fylotool"
