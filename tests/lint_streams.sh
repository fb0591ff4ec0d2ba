#!/usr/bin/env bash
# The checker as a filter in a shell: standard input read as `-`, standard
# output that cannot be written (a full device, a closed descriptor) an
# error, and names it must not read (a FIFO with no writer, a device)
# refused at once rather than waited on.
#   tests/lint_streams.sh <vorplex-lint>
set -euo pipefail
lint=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; status=1; }
status=0
cd "$tmp"

printf 'VPFILE VERSION 2\nVPCIRCLE 330, 240, 30\n' >roof.vorplex
printf '<svg>\n<a></b>' >pic.svg
finding='roof.vorplex:2:14: warning: ` 240`: a blank before the digits; y reads as 0 [read-as-zero]'

# Standard input: under "-", or under the name given, which also chooses
# how it is read.
st=0; out=$("$lint" - <roof.vorplex 2>err) || st=$?
[ "$st" = 1 ] || fail "- : status $st"
[ "$(head -1 <<<"$out")" = "${finding/roof.vorplex/-}" ] || fail "- : $out"
[ "$(cat err)" = "-: 2 warnings" ] || fail "- : stderr $(cat err)"
out=$("$lint" --stdin-name=roof.vorplex - <roof.vorplex 2>/dev/null) || true
[ "$(head -1 <<<"$out")" = "$finding" ] || fail "--stdin-name: $out"
out=$(cat pic.svg | "$lint" --stdin-name=in/pic.svg - 2>/dev/null) || true
case $out in
  "in/pic.svg:2:6: error: XML error: mismatched tag"*) ;;
  *) fail "--stdin-name with .svg: $out" ;;
esac
# Source lines from standard input too, an SVG's ends at a lone CR as well.
out=$(printf '<svg>\r<a>\r\n</b>' | "$lint" --show-source --stdin-name=p.svg - 2>/dev/null) || true
[ "$out" = "p.svg:3:3: error: XML error: mismatched tag; svg2vorplex stops reading here and everything behind it is lost [xml-error]"$'\n'"</b>"$'\n'"  ^" ] ||
  fail "--show-source from standard input: $out"
# The same bytes from the file and from a pipe give the same findings.
[ "$("$lint" roof.vorplex 2>/dev/null)" = "$("$lint" --stdin-name=roof.vorplex - <roof.vorplex 2>/dev/null)" ] ||
  fail "the file and standard input differ"

# Standard output that cannot be written: status 2 with the system's reason,
# for findings and for notes alone (which would otherwise pass with 0).
printf 'VPFILE VERSION 2\n1,2,3,4\nVPRESDEFINEY 600\n' >noted.vorplex
for file in roof.vorplex noted.vorplex; do
  if [ -w /dev/full ]; then
    st=0; "$lint" "$file" >/dev/full 2>err || st=$?
    [ "$st" = 2 ] || fail "$file >/dev/full: status $st"
    grep -qx 'vorplex-lint: write standard output: No space left on device' err ||
      fail "$file >/dev/full: $(cat err)"
  fi
  st=0; "$lint" "$file" >&- 2>err || st=$?
  [ "$st" = 2 ] || fail "$file >&-: status $st"
  grep -qx 'vorplex-lint: write standard output: Bad file descriptor' err ||
    fail "$file >&-: $(cat err)"
done
st=0; "$lint" --list-rules >&- 2>/dev/null || st=$?
[ "$st" = 2 ] || fail "--list-rules >&-: status $st"

# A FIFO nobody writes and a device: refused, the other files still read.
mkfifo pipe.vorplex
st=0; timeout 10 "$lint" pipe.vorplex /dev/zero roof.vorplex >out 2>err || st=$?
[ "$st" = 2 ] || fail "FIFO and device: status $st"
grep -qx 'vorplex-lint: open pipe.vorplex: Not a regular file' err || fail "FIFO: $(cat err)"
grep -qx 'vorplex-lint: open /dev/zero: Not a regular file' err || fail "device: $(cat err)"
grep -qxF "$finding" out || fail "after the FIFO: $(cat out)"

[ "$status" = 0 ] && echo "the checker reads standard input and tells failed writes"
exit "$status"
