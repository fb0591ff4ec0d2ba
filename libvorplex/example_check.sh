#!/usr/bin/env bash
# The example program renders the bundled example to the very SVG that
# examples/ holds, and fails with the renderer's message.
#   libvorplex/example_check.sh <example program> <examples dir>
set -euo pipefail
example=$1 examples=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

"$example" <"$examples/plan.vorplex" | cmp - "$examples/plan.svg" ||
  fail "the example's SVG differs from examples/plan.svg"
status=0
err=$(printf 'not a drawing\n' | "$example" 2>&1 >/dev/null) || status=$?
[ "$status" = 1 ] || fail "a bad header gave status $status"
[ "$err" = "example: Invalid file header!" ] || fail "a bad header printed: $err"
echo "the example renders and fails as the renderer does"
