#!/usr/bin/env bash
# The README's Vim recipe in the real Vim: `:make` with makeprg set to the
# checker fills the quickfix list with each finding's file, line, column,
# type and text, with Vim's own errorformat and with the recipe's.
#   tests/vim_quickfix.sh <vorplex-lint>
set -euo pipefail
lint=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cd "$tmp"
mkdir bin
ln -s "$lint" bin/vorplex-lint
printf 'VPFILE VERSION 2\nVPCIRCLE 330, 240, 30\n1,2,3,4\nVPSQAURE 10,10,5\n1,2,3,4\nVPRESDEFINEY 9\n' >roof.vorplex

# Runs :make in Vim on roof.vorplex with the settings given, and writes
# each valid quickfix entry as "file:line:col:type:text" to qf.txt.
quickfix() {
  rm -f qf.txt
  PATH=$tmp/bin:$PATH vim -N -u NONE -i NONE -n -Es \
    -c 'set makeprg=vorplex-lint\ %' "$@" \
    -c 'silent make' \
    -c 'call writefile(map(filter(getqflist(), "v:val.valid"), "bufname(v:val.bufnr).\":\".v:val.lnum.\":\".v:val.col.\":\".v:val.type.\":\".v:val.text"), "qf.txt")' \
    -c 'qall!' roof.vorplex </dev/null >/dev/null 2>&1 || true
  [ -f qf.txt ] || fail "Vim wrote no quickfix list"
}

quickfix
want_default="roof.vorplex:2:14:: warning: \` 240\`: a blank before the digits; y reads as 0 [read-as-zero]"
grep -qxF "$want_default" qf.txt || fail "default errorformat: $(cat qf.txt)"
[ "$(wc -l <qf.txt)" = 4 ] || fail "default errorformat, not 4 entries: $(cat qf.txt)"

quickfix -c 'set errorformat=%f:%l:%c:\ %trror:\ %m,%f:%l:%c:\ %tarning:\ %m,%f:%l:%c:\ %tote:\ %m'
grep -qxF "roof.vorplex:4:1:w:\`VPSQAURE\`: did you mean \`VPSQUARE\`? The line is read as a segment line and passed over [unknown-keyword]" qf.txt ||
  fail "recipe's errorformat: $(cat qf.txt)"
grep -q '^roof.vorplex:6:1:n:the height becomes 9' qf.txt ||
  fail "recipe's errorformat, no note: $(cat qf.txt)"
# The brief report with source lines: the fold line, the source lines and
# their carets are no entries, and each finding keeps its place.
printf 'VPFILE VERSION 2\n1,2,3\n1,2,3\n1,2,3\nVPSQAURE 10,10,5\n' >roof.vorplex
for efm in default recipe; do
  args=(-c 'set makeprg=vorplex-lint\ --show-source\ --max-findings=2\ %')
  [ "$efm" = recipe ] &&
    args+=(-c 'set errorformat=%f:%l:%c:\ %trror:\ %m,%f:%l:%c:\ %tarning:\ %m,%f:%l:%c:\ %tote:\ %m')
  quickfix "${args[@]}"
  [ "$(cut -d: -f1-3 qf.txt | tr '\n' ' ')" = "roof.vorplex:2:1 roof.vorplex:3:1 roof.vorplex:5:1 " ] ||
    fail "$efm errorformat with --show-source: $(cat qf.txt)"
done

echo "Vim's quickfix list holds the findings"
