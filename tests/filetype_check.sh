#!/usr/bin/env bash
# The file type of drawings:
# - shared-mime-info: mime/vorplex.xml in a temporary XDG data directory,
#   update-mime-database run on it, and the type that desktop programs see
#   asked through xdg-mime (in its GNOME mode, which asks gio) and gio itself;
#   before the entry is there, a drawing is plain text;
# - file(1): the magic fragment mime/vorplex.magic through `file -m`.
#   tests/filetype_check.sh <source dir>
set -euo pipefail
source=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# name | content (printf format) | desktop type | file -m description
cases=(
  'plan.vorplex|VPFILE VERSION 2\n1,2,3,4\n|text/x-vorplex|vorplex drawing, VERSION 2'
  'drawing|VPFILE VERSION 2\nVPEXIT|text/x-vorplex|vorplex drawing, VERSION 2'
  'crlf|VPFILE VERSION 2\r\n1,2,3,4\r\n|text/x-vorplex|vorplex drawing, VERSION 2, with CRLF line terminators'
  'old|VORPLEX FILE FORMAT V1\n1,2,3,4\n|text/x-vorplex|vorplex drawing, VERSION 1'
  'old-crlf|VORPLEX FILE FORMAT V1\r\n|text/x-vorplex|vorplex drawing, VERSION 1, with CRLF line terminators'
  'header.vorplex|VPFILE VERSION 2|text/x-vorplex|ASCII text, with no line terminators'
  'version20|VPFILE VERSION 20\n|text/plain|ASCII text'
  'indented| VPFILE VERSION 2\n|text/plain|ASCII text'
  'lower|vpfile version 2\n|text/plain|ASCII text'
  'bom|\xef\xbb\xbfVPFILE VERSION 2\n|text/plain|Unicode text, UTF-8 (with BOM) text'
)

mkdir "$tmp/files" "$tmp/data"
for case in "${cases[@]}"; do
  IFS='|' read -r name content _ _ <<<"$case"
  printf "$content" >"$tmp/files/$name"
done
cd "$tmp/files"
desktop_type() {
  XDG_DATA_HOME=$tmp/data XDG_DATA_DIRS=/usr/share XDG_CURRENT_DESKTOP=GNOME \
    xdg-mime query filetype "$1"
}
gio_type() {
  XDG_DATA_HOME=$tmp/data XDG_DATA_DIRS=/usr/share \
    gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'
}

[ "$(desktop_type drawing)" = text/plain ] ||
  fail "without the entry a drawing is $(desktop_type drawing), not text/plain"

mkdir -p "$tmp/data/mime/packages"
cp "$source/mime/vorplex.xml" "$tmp/data/mime/packages/"
update-mime-database "$tmp/data/mime" 2>/dev/null
for case in "${cases[@]}"; do
  IFS='|' read -r name _ type description <<<"$case"
  found=$(desktop_type "$name")
  [ "$found" = "$type" ] || fail "xdg-mime: $name is $found, expected $type"
  found=$(gio_type "$name")
  [ "$found" = "$type" ] || fail "gio: $name is $found, expected $type"
  found=$(file -b -m "$source/mime/vorplex.magic" "$name")
  [ "$found" = "$description" ] || fail "file -m: $name is \"$found\", expected \"$description\""
  if [[ $description == vorplex* ]]; then
    found=$(file -b --mime-type -m "$source/mime/vorplex.magic" "$name")
    [ "$found" = text/x-vorplex ] || fail "file --mime-type -m: $name is $found"
  fi
done
[ $status -eq 0 ] && echo "file type: ${#cases[@]} files"
exit $status
