#!/usr/bin/env bash
# The integrations' manual pages (section 7): groff formats each without a
# warning, as man(1) shows it, with the sections every page has, and every
# page its SEE ALSO names is one that man finds (ours in the same folder).
#   integrations/man_check.sh <page>...
set -euo pipefail
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
for page in "$@"; do
  for device in utf8 ascii; do
    warnings=$(groff -ww -z -man -T"$device" "$page" 2>&1) || fail "$page: groff -T$device failed"
    [ -z "$warnings" ] || fail "$page: groff -T$device warns:"$'\n'"$warnings"
  done
  for section in NAME SYNOPSIS DESCRIPTION EXAMPLES FILES "SEE ALSO"; do
    grep -qx "\.SH \"\{0,1\}$section\"\{0,1\}" "$page" || fail "$page: no section $section"
  done
  for ref in $(sed -n '/^\.SH "\{0,1\}SEE ALSO/,/^\.SH/s/^\.BR \([^ ]*\) (\([0-9]\)).*/\1.\2/p' "$page" |
      sed 's/\\-/-/g'); do
    [ -f "$(dirname "$page")/$ref" ] || man -w "${ref##*.}" "${ref%.*}" >/dev/null 2>&1 ||
      fail "$page: SEE ALSO names ${ref%.*}(${ref##*.}), which man does not find"
  done
done
[ "$status" = 0 ] && echo "$# pages format cleanly"
exit "$status"
