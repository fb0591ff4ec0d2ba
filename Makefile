# A thin front over the CMake presets.
#   make demo   install what is missing, build, render examples/plan.vorplex
#   make test   install what is missing, build, run every test
#   make web    the playground page and its WebAssembly module, into build/web
#   make asan   the tests again under AddressSanitizer and UBSan
#   make fuzz   every fuzzer for a bounded time (VP_FUZZ_SECONDS, 60 s each)
#   make install              build, then install under PREFIX (/usr/local),
#                             the programs stripped
#   make install DESTDIR=dir  the same tree inside dir, for packaging
#   make uninstall            remove what the last make install installed
#                             (the same DESTDIR)
# deps, and so every target that builds, first installs the Debian packages
# that are missing, with sudo apt-get when not root; scripts/install-deps
# prints their names before it does.

.PHONY: deps build web demo test install uninstall asan fuzz clean

PREFIX ?= /usr/local
DESTDIR ?=

deps:
	scripts/install-deps

build: deps
	cmake --preset default
	cmake --build --preset default

web: deps
	scripts/fetch-sources expat
	cmake --preset web
	cmake --build --preset web

demo: build
	cd examples && ../build/default/vorplex/vorplex --file plan.vorplex

test: build web
	ctest --preset default

install: build web
	DESTDIR="$(DESTDIR)" cmake --install build/default --prefix "$(PREFIX)" --strip

# cmake --install lists what it installed in install_manifest.txt (without
# DESTDIR); the package's own folders go too once they are empty.
manifest := build/default/install_manifest.txt
uninstall:
	@test -f $(manifest) || { echo "make uninstall: no $(manifest): nothing installed from this tree"; exit 1; }
	sed 's|^|$(DESTDIR)|' $(manifest) | xargs -d '\n' rm -f --
	sed 's|^|$(DESTDIR)|; s|/[^/]*$$||' $(manifest) | grep -E '/(doc/vorplex(/examples)?|share/vorplex)$$' | \
	  sort -ru | xargs -d '\n' -r rmdir --ignore-fail-on-non-empty --
	rm -f $(manifest)

asan: deps web
	cmake --workflow --preset asan

fuzz:
	scripts/install-deps clang libclang-rt-14-dev
	scripts/run-fuzzers

clean:
	rm -rf build
