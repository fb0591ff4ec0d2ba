# A thin front over the CMake presets.
#   make demo   install what is missing, build, render examples/plan.vorplex
#   make test   install what is missing, build, run every test
#   make web    the playground page and its WebAssembly module, into build/web
#   make asan   the tests again under AddressSanitizer and UBSan
#   make fuzz   every fuzzer for a bounded time (VP_FUZZ_SECONDS, 60 s each)
#   make install              build, then install under PREFIX (/usr/local)
#   make install DESTDIR=dir  the same tree inside dir, for packaging

.PHONY: deps build web demo test install asan fuzz clean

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
	DESTDIR="$(DESTDIR)" cmake --install build/default --prefix "$(PREFIX)"

asan: deps web
	cmake --workflow --preset asan

fuzz:
	scripts/install-deps clang libclang-rt-14-dev
	scripts/run-fuzzers

clean:
	rm -rf build
