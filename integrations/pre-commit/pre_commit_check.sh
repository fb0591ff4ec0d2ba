#!/usr/bin/env bash
# The hooks of .pre-commit-hooks.yaml in Debian's pre-commit: `pre-commit
# try-repo` on a scratch repository, offline, with the built programs on
# PATH. The hooks are copied into a repository of their own first, so that
# the test needs no git checkout of the source.
#   integrations/pre-commit/pre_commit_check.sh <source dir> <dir of vorplex>
#     <dir of vorplex-lint> <dir of vorplex-render>
set -euo pipefail
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$tmp/bin"
ln -s "$(realpath "$2")/vorplex" "$(realpath "$3")/vorplex-lint" \
  "$(realpath "$4")/vorplex-render" "$tmp/bin/"
export PATH=$tmp/bin:$PATH PRE_COMMIT_HOME=$tmp/cache
export GIT_AUTHOR_NAME=test GIT_AUTHOR_EMAIL=test@example.org
export GIT_COMMITTER_NAME=test GIT_COMMITTER_EMAIL=test@example.org
export GIT_CONFIG_NOSYSTEM=1 HOME=$tmp

hooks=$tmp/hooks
mkdir -p "$hooks/integrations/pre-commit"
cp "$src/.pre-commit-hooks.yaml" "$hooks/"
cp "$src/integrations/pre-commit/svg-current" "$hooks/integrations/pre-commit/"
git -C "$hooks" init -q && git -C "$hooks" add -A && git -C "$hooks" commit -qm hooks

work=$tmp/work
mkdir -p "$work/plans"
git -C "$work" init -q
cd "$work"
good='VPFILE VERSION 2\nVPCIRCLE 50,50,20..0,0,200\n'
printf "$good" >plans/good.vorplex
printf 'VPFILE VERSION 2\nVPCIRCLE 50, 50,20\n' >plans/warned.vorplex
printf "$good" >'plans/a b.vorplex'
printf 'VPFILE VERSION 2\n' >plans/alone.vorplex  # no SVG beside it
printf 'VPFILE VERSION 2\nVPSQUARE 1,1,1\n' >plans/stale.vorplex
for d in good 'a b' stale; do
  (cd plans && vorplex --nojpg --file "$d.vorplex" >/dev/null)
done
printf 'VPFILE VERSION 2\nVPSQUARE 2,2,2\n' >plans/stale.vorplex  # changed after rendering
git add -A && git commit -qm drawings

# try <hook> <files...>: runs the hook on the files; sets $status and $out.
try() {
  local hook=$1
  shift
  status=0
  out=$(pre-commit try-repo "$hooks" "$hook" --files "$@" 2>&1) || status=$?
}

# hook | files | status | what the output holds
while IFS='|' read -r hook files want text; do
  eval "set -- $files"
  try "$hook" "$@"
  [ "$status" = "$want" ] || fail "$hook $files: status $status, not $want: $out"
  grep -qF -- "$text" <<<"$out" || fail "$hook $files: no \"$text\" in: $out"
done <<'CASES'
vorplex-lint|plans/good.vorplex 'plans/a b.vorplex'|0|vorplex-lint.............................................................Passed
vorplex-lint|plans/good.vorplex plans/warned.vorplex|1|plans/warned.vorplex:2:13: warning: ` 50`: a blank before the digits; y reads as 0 [read-as-zero]
vorplex-lint|plans/good.svg|0|Passed
vorplex-svg-current|plans/good.vorplex 'plans/a b.vorplex' plans/alone.vorplex|0|Passed
vorplex-svg-current|plans/good.svg|0|Passed
vorplex-svg-current|plans/good.vorplex plans/stale.vorplex|1|plans/stale.svg: not what plans/stale.vorplex renders to
vorplex-svg-current|plans/stale.svg|1|plans/stale.svg: not what plans/stale.vorplex renders to
CASES

# An SVG edited by hand is stale too.
printf '<!-- edited -->\n' >>plans/good.svg
try vorplex-svg-current plans/good.svg
[ "$status" = 1 ] || fail "an edited SVG passed: $out"
git checkout -q plans/good.svg

# A drawing that does not render fails with the renderer's message.
printf 'VPFILE VERSION 9\n' >plans/good.vorplex
try vorplex-svg-current plans/good.vorplex
[ "$status" = 1 ] && grep -qF 'plans/good.vorplex: does not render:' <<<"$out" &&
  grep -qF 'plans/good.vorplex:1:1: error: invalid header' <<<"$out" ||
  fail "a broken drawing: $status: $out"
git checkout -q plans/good.vorplex

# --fix writes the SVG anew, byte for byte the renderer's, and then passes.
cat >.pre-commit-config.yaml <<YAML
repos:
  - repo: $hooks
    rev: $(git -C "$hooks" rev-parse HEAD)
    hooks:
      - id: vorplex-svg-current
        args: [--fix]
YAML
status=0
out=$(pre-commit run vorplex-svg-current --files plans/stale.vorplex 2>&1) || status=$?
[ "$status" = 1 ] && grep -qF 'plans/stale.svg: written anew from plans/stale.vorplex' <<<"$out" ||
  fail "--fix: $status: $out"
mkdir "$tmp/render" && (cd "$tmp/render" && vorplex --nojpg --file "$work/plans/stale.vorplex" >/dev/null)
cmp "$tmp/render/stale.svg" plans/stale.svg || fail "--fix wrote other bytes"
pre-commit run vorplex-svg-current --files plans/stale.vorplex >/dev/null 2>&1 || fail "--fix: still stale"
echo "both hooks pass and fail where they should"
