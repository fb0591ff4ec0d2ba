#!/usr/bin/env bash
# vorplex-lsp in Emacs through eglot, set up by the users' README's recipe
# (the same lines as in eglot_check.el): flymake's diagnostics of a faulty
# drawing.
#   tests/lsp/eglot_check.sh <vorplex-lsp> <source dir>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
server=$(cd "$(dirname "$1")" && pwd)
source=$2
fail() { printf 'FAIL: %s\n' "$*"; exit 1; }
recipe=$(sed -n '/^;; recipe$/,/^;; end of the recipe$/p' "$here/eglot_check.el" | sed '1d;$d')
readme=$(sed -n '/^    (define-derived-mode vorplex-mode/,/^    (add-hook .vorplex-mode-hook/p' \
  "$source/doc/README.md" | sed 's/^    //')
[ "$recipe" = "$readme" ] || fail "the recipe differs from doc/README.md's:"$'\n'"$readme"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/faulty.vorplex" "$work/"
cd "$work"
git init -q .  # a project for eglot
export HOME=$work OUT=$work/found.txt PATH=$server:$PATH
timeout 60 emacs --batch -l "$here/eglot_check.el" </dev/null >/dev/null 2>&1 || true

expected='2:0 eglot-warning vorplex-lint [unknown-keyword]: `VPSQAURE`: did you mean `VPSQUARE`? The line is read as a segment line and passed over
3:17 eglot-warning vorplex-lint [read-as-zero]: `20px`: a unit after the digits; the radius reads as 0'
actual=$(cat found.txt 2>/dev/null || echo "(Emacs wrote nothing)")
[ "$actual" = "$expected" ] || fail "eglot shows"$'\n'"$actual"$'\n'"expected"$'\n'"$expected"
echo "ok: eglot shows the findings"
