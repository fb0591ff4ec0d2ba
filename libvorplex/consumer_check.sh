#!/usr/bin/env bash
# Installs the build tree into a temporary DESTDIR and builds the example
# against that install twice, as another project would: with CMake's
# find_package(vorplex) and with pkg-config. Both programs, run on the
# installed library alone, render the bundled example.
#   libvorplex/consumer_check.sh <cmake> <build dir> <source dir>
set -euo pipefail
cmake=$1 build=$2 source=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=/opt/vorplex-consumer
root=$tmp/root
DESTDIR=$root "$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" ||
  { cat "$tmp/install.log"; fail "cmake --install"; }
libdir=$(dirname "$(find "$root$prefix" -name 'libvorplex.so.0' | head -1)")
[ -n "$libdir" ] || fail "no libvorplex.so.0 installed"

"$cmake" -S "$source/libvorplex/consumer" -B "$tmp/cmake-build" \
  -DCMAKE_PREFIX_PATH="$root$prefix" >"$tmp/configure.log" 2>&1 ||
  { cat "$tmp/configure.log"; fail "find_package(vorplex)"; }
"$cmake" --build "$tmp/cmake-build" >"$tmp/build.log" 2>&1 ||
  { cat "$tmp/build.log"; fail "building against the CMake package"; }

export PKG_CONFIG_PATH=$libdir/pkgconfig
flags=$(pkg-config --cflags --libs vorplex) || fail "pkg-config vorplex"
cc -std=c89 -pedantic -Werror -o "$tmp/pc-consumer" "$source/libvorplex/example.c" $flags ||
  fail "building against the pkg-config file: cc ... $flags"
[ "$(pkg-config --modversion vorplex)" = 0.1.0 ] || fail "pkg-config's version"

for program in "$tmp/cmake-build/consumer" "$tmp/pc-consumer"; do
  LD_LIBRARY_PATH=$libdir "$program" <"$source/examples/plan.vorplex" >"$tmp/plan.svg" ||
    fail "$program: status $?"
  cmp "$tmp/plan.svg" "$source/examples/plan.svg" || fail "$program: the SVG differs"
  LD_LIBRARY_PATH=$libdir ldd "$program" | grep -q "libvorplex.so.0 => $libdir/" ||
    fail "$program does not load the installed library"
done
echo "built and ran against the install: find_package and pkg-config"
