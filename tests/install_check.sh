#!/usr/bin/env bash
# Installs the build tree into a temporary DESTDIR, as `make install
# DESTDIR=...` does, and runs the installed programs on the bundled example.
#   tests/install_check.sh <cmake> <build dir> <source dir> playground|no-playground
set -euo pipefail
cmake=$1 build=$2 source=$3 playground=$4

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=/opt/vorplex-check
root=$tmp/root
DESTDIR=$root "$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" ||
  { cat "$tmp/install.log"; fail "cmake --install"; }

# Exactly the files of tests/install_files.txt, nothing outside the prefix.
expected=$(sed "s|^PREFIX/|${prefix#/}/|" "$source/tests/install_files.txt" | sort)
# The playground is installed only by a build that has it.
[ "$playground" = playground ] || expected=$(grep -v '/playground/' <<<"$expected")
# The CMake package's per-configuration file is named for the build type.
actual=$(cd "$root" && find . ! -type d | sed 's|^\./||' |
  sed 's|/vorplexTargets-[a-z]*\.cmake$|/vorplexTargets-CONFIG.cmake|' | sort)
[ "$actual" = "$expected" ] ||
  fail "installed files differ:"$'\n'"$(diff <(echo "$expected") <(echo "$actual"))"
for f in "$root$prefix"/bin/*; do
  [ -x "$f" ] || fail "$f is not executable"
done
for page in vorplex svg2vorplex vorplex-lint vorplex-render vorplex-import vorplex-lsp vorplex-serve; do
  cmp "$root$prefix/share/man/man1/$page.1" "$source/man/$page.1" ||
    fail "the installed manual page $page.1 differs from man/$page.1"
done
cmp "$root$prefix/share/doc/vorplex/README.md" "$source/doc/README.md" ||
  fail "the installed README is not the users' doc/README.md"

# Run from the installed tree only: a directory of its own, no converter on
# PATH, the build tree out of reach of the search path.
bin=$root$prefix/bin
run=$tmp/run
mkdir "$run" "$tmp/empty"
cd "$run"
out=$(PATH=$tmp/empty "$bin/vorplex" --file "$source/examples/plan.vorplex" --nojpg) ||
  fail "vorplex --nojpg: status $?"
[ "$out" = "Generated plan.svg successfully" ] || fail "vorplex printed: $out"
cmp plan.svg "$source/examples/plan.svg" || fail "plan.svg differs from examples/plan.svg"

out=$(PATH=$tmp/empty "$bin/svg2vorplex" --file plan.svg) ||
  fail "svg2vorplex: status $?"
[ "$out" = "Generated plan.vorplex successfully" ] || fail "svg2vorplex printed: $out"
mkdir "$tmp/built" && (cd "$tmp/built" &&
  "$build/svg2vorplex/svg2vorplex" --file "$run/plan.svg" >/dev/null)
cmp plan.vorplex "$tmp/built/plan.vorplex" ||
  fail "the installed svg2vorplex wrote another drawing than the built one"

# The shells find the installed completions by themselves, with the
# installed share/ as their data directory: bash-completion loads the
# command's file on first use, fish reads vendor_completions.d.
share=$root$prefix/share
for command in vorplex svg2vorplex vorplex-lint vorplex-render vorplex-import vorplex-lsp vorplex-serve; do
  registration=$(XDG_DATA_DIRS=$share bash --norc --noprofile -c \
    'source /usr/share/bash-completion/bash_completion; __load_completion "$1"; complete -p "$1"' \
    bash "$command" 2>&1) || true
  [[ $registration == "complete -F "* ]] || fail "bash does not load the installed completion of $command: $registration"
  # fish looks for the completion of a command it finds on PATH only.
  [ -x "$root$prefix/bin/$command" ] || continue
  found=$(HOME=$tmp XDG_CONFIG_HOME=$tmp/config XDG_DATA_DIRS=$share PATH=$root$prefix/bin:$PATH fish -c \
    'complete -C "$argv[1] --h"' "$command" 2>/dev/null | cut -f1 | tr '\n' ' ')
  expected="--help "
  [ "$command" = vorplex-serve ] && expected="--help --host "
  [ "$found" = "$expected" ] || fail "fish does not load the installed completion of $command: $found"
done

out=$(PATH=$tmp/empty "$bin/vorplex-lint" "$source/examples/plan.vorplex" 2>&1) ||
  fail "vorplex-lint on the example: status $?: $out"
[ "$out" = "$source/examples/plan.vorplex: no findings" ] ||
  fail "vorplex-lint printed: $out"
# The example's SVG does not come back whole through svg2vorplex (its
# polygon comes back open, among others): said, and with warnings allowed,
# status 0.
out=$(PATH=$tmp/empty "$bin/vorplex-lint" --fail-on=error plan.svg 2>&1) ||
  fail "vorplex-lint on the example's SVG: status $?: $out"
[[ $out == *"[polygon-ring]"* ]] || fail "vorplex-lint printed: $out"

# The filters, installed, give the programs' bytes through a pipe.
"$bin/vorplex-render" <"$source/examples/plan.vorplex" | cmp - "$source/examples/plan.svg" ||
  fail "the installed vorplex-render's SVG differs from examples/plan.svg"
"$bin/vorplex-import" - <plan.svg | cmp - plan.vorplex ||
  fail "the installed vorplex-import's drawing differs from svg2vorplex's"
# The installed preview finds the installed page by itself.
if grep -q '^VP_PLAYGROUND:BOOL=ON' "$build/CMakeCache.txt"; then
  "$bin/vorplex-serve" "$source/examples/plan.vorplex" >"$tmp/serve.out" 2>&1 &
  serve=$!
  for _ in $(seq 100); do grep -q ' at http' "$tmp/serve.out" && break; sleep 0.05; done
  url=$(sed -n 's/.* at \(http:.*\)$/\1/p' "$tmp/serve.out")
  page=$(curl -sf "$url" | sed "s/connect-src 'self'/connect-src 'none'/") || true
  kill "$serve"
  [ "$page" = "$(cat "$root$prefix/share/doc/vorplex/playground/index.html")" ] ||
    fail "the installed vorplex-serve does not serve the installed page: $(cat "$tmp/serve.out")"
fi

echo "installed and ran: $(cd "$root" && find . -type f | wc -l) files"
