#!/usr/bin/env bash
# libvorplex exports exactly the calls its header declares, under the
# soname libvorplex.so.0.
#   libvorplex/symbols_check.sh <libvorplex.so> <vorplex.h>
set -euo pipefail
library=$1 header=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

declared=$(grep -o '^VORPLEX_API [^(]*(' "$header" | sed 's/.*[ *]\(vorplex_[a-z_]*\)($/\1/' | sort)
[ -n "$declared" ] || fail "no call found in $header"
exported=$(nm -D --defined-only "$library" | awk '{print $3}' | sed 's/@.*//' |
  grep -v '^VORPLEX_0$' | sort)
[ "$exported" = "$declared" ] ||
  fail "exported symbols differ from the header's calls:"$'\n'"$(diff <(echo "$declared") <(echo "$exported"))"
soname=$(objdump -p "$library" | awk '$1 == "SONAME" {print $2}')
[ "$soname" = libvorplex.so.0 ] || fail "soname is '$soname'"
echo "exports: $(echo $exported)"
