#!/usr/bin/env bash
# vorplex-lsp in a real client: Neovim's built-in one, headless, on a
# faulty drawing; the findings it shows (vim.diagnostic.get()) before and
# after a line is fixed in the buffer, and with a rule turned off.
#   tests/lsp/nvim_check.sh <vorplex-lsp>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/faulty.vorplex" "$work/"
cd "$work"
# A home of its own: no user's configuration or plug-ins.
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state
export VORPLEX_LSP=$1 OUT=$work/found.txt
timeout 60 nvim --headless --clean -n faulty.vorplex -c "luafile $here/nvim_check.lua" </dev/null >/dev/null 2>&1 || true

expected='opened
1:0-8 2 vorplex-lint: `VPSQAURE`: did you mean `VPSQUARE`? The line is read as a segment line and passed over
2:17-21 2 vorplex-lint: `20px`: a unit after the digits; the radius reads as 0
fixed
2:17-21 2 vorplex-lint: `20px`: a unit after the digits; the radius reads as 0
read-as-zero turned off'
actual=$(cat found.txt 2>/dev/null || echo "(Neovim wrote nothing)")
if [ "$actual" != "$expected" ]; then
  echo "FAIL: Neovim shows"
  echo "$actual"
  echo "expected"
  echo "$expected"
  exit 1
fi
echo "ok: Neovim shows the findings and follows the fix"
