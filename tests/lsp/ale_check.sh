#!/usr/bin/env bash
# vorplex-lsp in Vim through ALE, set up as the users' README says: the
# findings of a faulty drawing in the location list.
#   tests/lsp/ale_check.sh <vorplex-lsp> <source dir>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
server=$(cd "$(dirname "$1")" && pwd)
source=$2
recipe=$(sed -n '/^call ale#linter#Define/,/^\\})$/p' "$here/ale_check.vim")
readme=$(sed -n '/^    call ale#linter#Define/,/^    \\})$/p' "$source/doc/README.md" | sed 's/^    //')
if [ -z "$recipe" ] || [ "$recipe" != "$readme" ]; then
  printf 'FAIL: the recipe differs from doc/README.md'"'"'s:\n%s\n' "$readme"
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/faulty.vorplex" "$work/"
cd "$work"
export HOME=$work OUT=$work/found.txt PATH=$server:$PATH
timeout 60 vim -N -u NONE -i NONE -es -S "$here/ale_check.vim" </dev/null || true

expected='2:1 W unknown-keyword: `VPSQAURE`: did you mean `VPSQUARE`? The line is read as a segment line and passed over
3:18 W read-as-zero: `20px`: a unit after the digits; the radius reads as 0'
actual=$(cat found.txt 2>/dev/null || echo "(Vim wrote nothing)")
if [ "$actual" != "$expected" ]; then
  printf 'FAIL: ALE lists\n%s\nexpected\n%s\n' "$actual" "$expected"
  exit 1
fi
echo "ok: ALE lists the findings"
