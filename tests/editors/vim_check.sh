#!/usr/bin/env bash
# The Vim syntax of editors/vim, loaded by a real Vim (vim -es, no user
# configuration) with editors/vim first in its runtimepath: each drawing of
# expectations.txt gets the filetype vorplex from ftdetect, and the
# highlight group at each listed place is the one listed.
#   tests/editors/vim_check.sh <source dir>
set -euo pipefail
source=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

status=0
files=$(grep -v '^#' "$here/expectations.txt" | awk 'NF { print $1 }' | sort -u)
for file in $files; do
  # One Vim per file: its filetype, then "line column group" for each place.
  grep -v '^#' "$here/expectations.txt" | awk -v f="$file" '$1 == f { print $2, $3 }' >"$tmp/places"
  vim -es -N -u NONE -i NONE --cmd "set rtp^=$source/editors/vim" \
    -c 'filetype on' -c 'syntax on' -c "edit $source/$file" \
    -c "let out = [&filetype]" \
    -c "for p in readfile('$tmp/places') | let [l, c] = split(p) | call add(out, p . ' ' . synIDattr(synID(l, c, 1), 'name')) | endfor" \
    -c "call writefile(out, '$tmp/found')" -c 'qall!' </dev/null
  filetype=$(head -n 1 "$tmp/found")
  [ "$filetype" = vorplex ] || { echo "FAIL: $file: filetype \"$filetype\"" >&2; status=1; }
  while read -r path line column group scope; do
    [ "$path" = "$file" ] || continue
    [ "$group" = - ] && group=
    found=$(awk -v l="$line" -v c="$column" '$1 == l && $2 == c { print $3 }' "$tmp/found")
    [ "$found" = "$group" ] ||
      { echo "FAIL: $file:$line:$column: Vim group \"$found\", expected \"$group\"" >&2; status=1; }
  done < <(grep -v '^#' "$here/expectations.txt")
done
[ $status -eq 0 ] && echo "vim: $(grep -cv '^#' "$here/expectations.txt") places in $(wc -w <<<"$files") drawings"
exit $status
