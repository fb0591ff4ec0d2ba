#!/usr/bin/env bash
# The batch commands of doc/README.md, run as they stand (the fenced blocks
# tagged batch-*) on a tree of drawings, with the built vorplex first on
# PATH: every drawing's SVG is the one a single run makes; two drawings of
# one base name in different folders collide in a flat output folder, as
# the README says, and do not in the mirrored one; make renders again only
# what changed, through the program and through the filter; a genrule's
# command runs as Bazel runs it; the several-machines form of GNU parallel runs with this
# machine alone (-S :).
#   tests/batch_check.sh <source dir> <directory of the built vorplex>
#                        <directory of the built filters>
set -euo pipefail
source=$(cd "$1" && pwd)
export PATH=$(cd "$2" && pwd):$(cd "$3" && pwd):$PATH
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# The fenced block of doc/README.md whose info string ends in the tag.
block() {
  awk -v tag="$1" '
    /^```/ && inside { exit }
    inside { print }
    /^```/ && $NF == tag { inside = 1 }' "$source/doc/README.md"
}

# A tree of drawings: some directly in drawings/, two of one base name in
# folders of their own, one with a blank in its name.
tree=$tmp/tree
mkdir -p "$tree/drawings/2025" "$tree/drawings/2026" "$tree/drawings/misc"
for i in $(seq 1 12); do
  sed "s/^VPRESDEFINEX 640$/VPRESDEFINEX $((600 + i))/" "$source/examples/plan.vorplex" \
    >"$tree/drawings/plan$i.vorplex"
done
cp "$source/examples/house.vorplex" "$tree/drawings/house.vorplex"
cp "$source/examples/plan.vorplex" "$tree/drawings/2025/plan.vorplex"
cp "$source/examples/house.vorplex" "$tree/drawings/2026/plan.vorplex"
cp "$source/examples/plan.vorplex" "$tree/drawings/misc/with blank.vorplex"

# The SVG of each drawing from a run of its own, at ref/<its path>.svg.
(cd "$tree" && find drawings -name '*.vorplex') | while IFS= read -r d; do
  mkdir -p "$tmp/ref/$d" && (cd "$tmp/ref/$d" && vorplex --nojpg --file "$tree/$d" >/dev/null)
done
ref() {  # ref <drawing path relative to the tree>
  local base=${1##*/}
  echo "$tmp/ref/$1/${base%.vorplex}.svg"
}

# Runs a block in a fresh copy of the tree; its folder is printed.
run() {  # run <tag> [sed expression applied to the block]
  local dir=$tmp/run-$1
  cp -r "$tree" "$dir"
  block "$1" | sed "${2:-}" >"$dir/commands.sh"
  [ -s "$dir/commands.sh" ] || { fail "doc/README.md has no block $1"; return 1; }
  (cd "$dir" && bash -e commands.sh >"$dir/stdout" 2>"$dir/stderr") ||
    fail "$1: status $?: $(cat "$dir/stderr")"
  echo "$dir"
}

# A flat out/ of the whole tree: one SVG per base name, the colliding name
# holding one of its two drawings.
check_flat() {  # check_flat <tag> <folder>
  local names expected d
  names=$(cd "$2/out" && ls | LC_ALL=C sort | tr '\n' ' ')
  expected=$( (cd "$tree" && find drawings -name '*.vorplex' -exec basename {} .vorplex \;) |
    sed 's/$/.svg/' | LC_ALL=C sort -u | tr '\n' ' ')
  [ "$names" = "$expected" ] || fail "$1: out/ holds $names, expected $expected"
  for d in $(cd "$tree" && find drawings -maxdepth 1 -name '*.vorplex'); do
    cmp -s "$2/out/$(basename "$d" .vorplex).svg" "$(ref "$d")" || fail "$1: ${d##*/} differs"
  done
  cmp -s "$2/out/with blank.svg" "$(ref "drawings/misc/with blank.vorplex")" ||
    fail "$1: with blank.svg differs"
  cmp -s "$2/out/plan.svg" "$(ref drawings/2025/plan.vorplex)" ||
    cmp -s "$2/out/plan.svg" "$(ref drawings/2026/plan.vorplex)" ||
    fail "$1: out/plan.svg is neither plan.vorplex"
}

dir=$(run batch-xargs) && check_flat xargs "$dir"
dir=$(run batch-parallel) && check_flat parallel "$dir"
dir=$(run batch-parallel-machines 's/-S [^ ]*/-S :/') && check_flat "parallel -S" "$dir"

dir=$(run batch-parallel-tree) && {
  found=$(cd "$dir/out" && find . -type f | LC_ALL=C sort | tr '\n' ' ')
  expected=$(cd "$tree" && find . -name '*.vorplex' | sed 's/\.vorplex$/.svg/' | LC_ALL=C sort | tr '\n' ' ')
  [ "$found" = "$expected" ] || fail "tree: out/ holds $found, expected $expected"
  for d in $(cd "$tree" && find drawings -name '*.vorplex' ! -name '* *'); do
    cmp -s "$dir/out/${d%.vorplex}.svg" "$(ref "$d")" || fail "tree: $d differs"
  done
}

# make: SVG and JPG of the drawings directly in drawings/; once made, up to
# date; a changed drawing alone is made again.
dir=$tmp/run-make
cp -r "$tree" "$dir"
block batch-makefile >"$dir/render.mk"
block batch-make >"$dir/commands.sh"
(cd "$dir" && bash -e commands.sh >"$dir/stdout" 2>"$dir/stderr") || fail "make: $(cat "$dir/stderr")"
for d in $(cd "$tree" && find drawings -maxdepth 1 -name '*.vorplex'); do
  name=$(basename "$d" .vorplex)
  cmp -s "$dir/out/$name.svg" "$(ref "$d")" || fail "make: $name.svg differs"
  [ "$(head -c 3 "$dir/out/$name.jpg" | od -An -tx1 | tr -d ' ')" = ffd8ff ] ||
    fail "make: $name.jpg is no JPEG"
done
(cd "$dir" && make -q -f render.mk) || fail "make: not up to date after a run"
touch "$dir/drawings/plan3.vorplex"
remade=$(cd "$dir" && make -f render.mk | grep -c '^Generated .*\.svg')
[ "$remade" = 1 ] || fail "make: $remade drawings made again after one changed"

# make -j through the filter: every SVG as a run makes it, up to date once
# made, a changed drawing alone made again, and a drawing with a warning
# stops the build with the checker's line and no SVG of its own.
dir=$tmp/run-filter-make
cp -r "$tree" "$dir"
block batch-filter-makefile >"$dir/filter.mk"
block batch-filter-make >"$dir/commands.sh"
[ -s "$dir/filter.mk" ] && [ -s "$dir/commands.sh" ] || fail "doc/README.md has no filter make blocks"
(cd "$dir" && bash -e commands.sh >"$dir/stdout" 2>"$dir/stderr") ||
  fail "filter make: $(cat "$dir/stderr")"
for d in $(cd "$tree" && find drawings -maxdepth 1 -name '*.vorplex' ! -name '* *'); do
  name=$(basename "$d" .vorplex)
  cmp -s "$dir/out/$name.svg" "$(ref "$d")" || fail "filter make: $name.svg differs"
done
(cd "$dir" && make -q -f filter.mk) || fail "filter make: not up to date after a run"
touch "$dir/drawings/plan3.vorplex"
remade=$(cd "$dir" && make -f filter.mk | grep -c '^vorplex-render ')
[ "$remade" = 1 ] || fail "filter make: $remade drawings made again after one changed"
printf 'VPFILE VERSION 2\nVPCIRCLE 330, 240, 30\n' >"$dir/drawings/warned.vorplex"
if (cd "$dir" && make -f filter.mk >/dev/null 2>"$dir/stderr"); then
  fail "filter make: a drawing with a warning did not stop the build"
fi
grep -q '^drawings/warned.vorplex:2:14: warning: ' "$dir/stderr" ||
  fail "filter make: no finding for the drawing with a warning: $(cat "$dir/stderr")"
[ ! -e "$dir/out/warned.svg" ] || fail "filter make: warned.svg was written"

# The genrule: its command with the substitutions Bazel makes ($< the
# source, $@ the output), run as Bazel runs it (bash, -e, pipefail), for
# each name of the rule's list.
dir=$tmp/run-genrule
cp -r "$tree" "$dir"
rule=$(block batch-genrule)
cmd=$(sed -n 's/^ *cmd = "\(.*\)",$/\1/p' <<<"$rule")
names=$(sed -n 's/.*for name in \[\(.*\)\]\]$/\1/p' <<<"$rule" | tr -d '",')
[ -n "$cmd" ] && [ -n "$names" ] || fail "doc/README.md has no genrule with a cmd and names"
mkdir -p "$dir/bazel-bin"
for name in $names; do
  line=${cmd//'$<'/drawings/$name.vorplex}
  line=${line//'$@'/bazel-bin/$name.svg}
  (cd "$dir" && bash -c "set -e -o pipefail; $line") || fail "genrule $name: status $?"
  cmp -s "$dir/bazel-bin/$name.svg" "$(ref "drawings/$name.vorplex")" ||
    fail "genrule: $name.svg differs"
done

[ $status -eq 0 ] && echo "batch: xargs, make, parallel (one machine, and mirrored folders), make and a genrule through the filter"
exit $status
