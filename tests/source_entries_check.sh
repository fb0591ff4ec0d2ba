#!/usr/bin/env bash
# scripts/source-entries on apt configurations as Debian 12, mmdebstrap and
# older systems lay them out: the source entries it writes, file by file.
#   tests/source_entries_check.sh <source dir>
set -euo pipefail
script=$1/scripts/source-entries
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

main='Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg'
security='Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg'
main_src=${main/Types: deb/Types: deb-src}
oneline='deb http://deb.debian.org/debian bookworm main
deb http://security.debian.org/debian-security bookworm-security main
# deb http://deb.debian.org/debian bookworm-backports main'

# name | the files of the apt directory (path=content, ";;" between them) |
# what it writes (file=content, ";;" between them; "fails" for an error)
cases=(
  "Debian 12|sources.list.d/debian.sources=$main"$'\n\n'"$security|debian-src.sources=$main_src"
  "mmdebstrap|sources.list.d/0000debian.sources=$main"$'\n\n'"$security|debian-src.sources=$main_src"
  "one-line list|sources.list=$oneline|debian-src.list=deb-src http://deb.debian.org/debian bookworm main"
  "a stanza switched off|sources.list.d/debian.sources=$main"$'\nEnabled: no'"|fails"
  "another archive only|sources.list.d/other.sources=Types: deb"$'\n'"URIs: http://example.org/apt|fails"
  "nothing|sources.list.d/.keep=|fails"
)

status=0
for case in "${cases[@]}"; do
  IFS='|' read -r -d '' name files expected <<<"$case" || true
  expected=${expected%$'\n'}
  dir=$tmp/$RANDOM
  mkdir -p "$dir/apt/sources.list.d" "$dir/out"
  while IFS= read -r -d '' entry; do
    mkdir -p "$(dirname "$dir/apt/${entry%%=*}")"
    printf '%s\n' "${entry#*=}" >"$dir/apt/${entry%%=*}"
  done < <(printf '%s' "$files" | sed 's/;;/\x0/g'; printf '\0')
  if made=$("$script" "$dir/apt" "$dir/out" 2>"$dir/err"); then
    actual=
    for f in $made; do
      actual+="${actual:+;;}$(basename "$f")=$(sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' "$f")"
    done
  else
    actual=fails
  fi
  if [ "$actual" != "$expected" ]; then
    echo "FAIL: $name: wrote"$'\n'"$actual"$'\n'"expected"$'\n'"$expected" >&2
    status=1
  fi
done
[ $status -eq 0 ] && echo "source entries: ${#cases[@]} apt layouts"
exit $status
