#!/usr/bin/env bash
# The compiler plugin editors/vim/compiler/vorplex.vim in the real Vim:
# `:compiler vorplex` and `:make` fill the quickfix list with every line
# vorplex-lint prints, each with its file, line, column, type and text, and
# nothing else (the summary line is left out). Also for a name with blanks.
#   tests/vim_compiler.sh <source dir> <vorplex-lint>
set -euo pipefail
src=$1
lint=$(realpath "$2")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cd "$tmp"
mkdir bin
ln -s "$lint" bin/vorplex-lint
printf 'VPFILE VERSION 2\nVPCIRCLE 330, 240, 30\n1,2,3,4\nVPSQAURE 10,10,5\n1,2,3,4\nVPRESDEFINEY 9\n' >'roof top.vorplex'
printf 'VPFILE VERSION 7\n' >bad.vorplex
printf '<svg width="10pt" height="10"><line x1="1" y1="2" x2="3" y2="4" stroke="navy"/></svg>\n' >pic.svg

for file in 'roof top.vorplex' bad.vorplex pic.svg; do
  # What the quickfix list must hold: each finding as file:line:col:type:text,
  # the type the severity's first letter.
  PATH=$tmp/bin:$PATH vorplex-lint "$file" 2>/dev/null |
    sed -E 's/^(.*):([0-9]+):([0-9]+): (error|warning|note): (.*)$/\1:\2:\3:\4:\5/' |
    awk -F: -v OFS=: '{ $4 = substr($4, 1, 1); print }' >want.txt || true
  [ -s want.txt ] || fail "$file: vorplex-lint found nothing to test with"
  rm -f qf.txt
  PATH=$tmp/bin:$PATH vim -N -u NONE -i NONE -n -Es \
    -c "set runtimepath^=$src/editors/vim" \
    -c 'compiler vorplex' \
    -c 'silent make' \
    -c 'call writefile(map(getqflist(), "(v:val.valid ? \"\" : \"INVALID \").bufname(v:val.bufnr).\":\".v:val.lnum.\":\".v:val.col.\":\".v:val.type.\":\".v:val.text"), "qf.txt")' \
    -c 'qall!' "$file" </dev/null >/dev/null 2>&1 || true
  [ -f qf.txt ] || fail "$file: Vim wrote no quickfix list"
  diff want.txt qf.txt >/dev/null || fail "$file: quickfix list differs:
$(diff want.txt qf.txt)"
done
echo ":compiler vorplex puts every finding in the quickfix list"
