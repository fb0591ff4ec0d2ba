# A thin front over the CMake presets.
#   make demo   install what building and rendering need, build, render
#               examples/plan.vorplex
#   make test   install what is missing (the test tools too), fetch expat's
#               sources for the playground, build (the playground too), run
#               every test
#   make web    the playground page and its WebAssembly module on their own,
#               into build/web
#   make asan   the tests again under AddressSanitizer and UBSan
#   make fuzz   every fuzzer for a bounded time (VP_FUZZ_SECONDS, 60 s each)
#   make install              build, then install under PREFIX (/usr/local),
#                             the programs stripped
#   make install DESTDIR=dir  the same tree inside dir, for packaging
#   make uninstall            remove what the last make install installed
#                             (the same DESTDIR)
# deps, and so every target that builds, first installs the Debian packages
# of its set that are missing (DEPS: demo or test), with sudo apt-get when
# not root; scripts/install-deps prints their names before it does.

.PHONY: deps sources build web demo test install uninstall asan fuzz clean

PREFIX ?= /usr/local
DESTDIR ?=
DEPS ?= test

deps:
	scripts/install-deps $(DEPS)

# expat's Debian source package, which the playground's WebAssembly build
# compiles.
sources: deps
	scripts/fetch-sources expat

build: deps
	cmake --preset default
	cmake --build --preset default

web: sources
	cmake --preset web
	cmake --build --preset web

demo:
	$(MAKE) build DEPS=demo
	cd examples && ../build/default/vorplex/vorplex --file plan.vorplex

# The default build makes the playground once the sources are there.
test: sources
	$(MAKE) build
	ctest --preset default

install: sources
	$(MAKE) build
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

asan: sources
	cmake --workflow --preset asan

fuzz:
	scripts/install-deps ci
	scripts/run-fuzzers

clean:
	rm -rf build
