#!/usr/bin/env bash
# The manual pages: groff formats them without a warning, as man(1) shows
# them, and they agree with the programs they describe (every option of the
# program's summary, its usage line).
#   tests/man_check.sh <man dir> <program>...
set -euo pipefail
dir=$1
shift

status=0
fail() { echo "FAIL: $*" >&2; status=1; }

for program in "$@"; do
  name=$(basename "$program")
  page=$dir/$name.1
  [ -f "$page" ] || { fail "no manual page $page"; continue; }

  for device in utf8 ascii; do
    warnings=$(groff -ww -z -man -T"$device" "$page" 2>&1) ||
      fail "$page: groff -T$device failed"
    [ -z "$warnings" ] || fail "$page: groff -T$device warns:"$'\n'"$warnings"
  done

  for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" DIAGNOSTICS \
      FILES EXAMPLES "SEE ALSO"; do
    grep -qx "\.SH \"\{0,1\}$section\"\{0,1\}" "$page" ||
      fail "$page: no section $section"
  done

  # The page's text with its escapes for hyphens undone.
  text=$(sed 's/\\-/-/g' "$page")
  options=$("$program" -h 2>&1 | sed -n 's/^  -\([a-z]*\).*/\1/p') || true
  [ -n "$options" ] || fail "$name -h lists no options"
  for option in $options; do
    grep -q -- "--$option\b" <<<"$text" || fail "$page: no option --$option"
  done
  # A documented option the program does not have (help aside).
  for option in $(grep -o '^\.[BI]*  *--[a-z]*' <<<"$text" | sed 's/.*--//' | sort -u); do
    grep -qx "$option" <<<"$options" || [ "$option" = help ] ||
      fail "$page: documents --$option, which $name does not take"
  done
  # Every page SEE ALSO names is one that man finds here (ours in man/).
  for ref in $(sed -n '/^\.SH "\{0,1\}SEE ALSO/,/^\.SH/s/^\.BR \([^ ]*\) (\([0-9]\)).*/\1.\2/p' "$page" |
      sed 's/\\-/-/g'); do
    [ -f "$dir/$ref" ] || man -w "${ref##*.}" "${ref%.*}" >/dev/null 2>&1 ||
      fail "$page: SEE ALSO names ${ref%.*}(${ref##*.}), which man does not find"
  done
  # SEE ALSO names the page of every other program checked here.
  see_also=$(sed -n '/^\.SH "\{0,1\}SEE ALSO/,/^\.SH/p' "$page" | sed 's/\\-/-/g')
  for other in "$@"; do
    other=$(basename "$other")
    [ "$other" = "$name" ] || grep -q "^\.BR $other (1)" <<<"$see_also" ||
      fail "$page: SEE ALSO does not name $other(1)"
  done
  # The usage line, on whichever stream the program prints it: without
  # arguments, or, for a filter, which then reads standard input, first
  # in its help.
  if usage=$("$program" 2>&1 </dev/null) && [[ $usage == Usage:* ]]; then
    fail "$name without arguments: status 0"
  fi
  [[ $usage == Usage:* ]] || usage=$("$program" -h 2>&1 | head -1)
  grep -qxF ".B $usage" <<<"$text" || fail "$page: no usage line \"$usage\""
done
exit $status
