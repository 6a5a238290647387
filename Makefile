# Two commands do all the set-up: `make run` and `make test`.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

FUZZ_SECONDS ?= 300

.PHONY: all build run test bench fuzz examples install clean

all: build

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DFYLO_TESTS=OFF $(CMAKE_FLAGS) >/dev/null
	cmake --build build -j $(JOBS)

# The sample card files are made from examples/source each time.
examples: build
	./build/make_examples examples/source examples

run: examples
	cd examples && ../build/fylo

# The unit and scenario tests run under AddressSanitizer and UBSan; the tmux
# tests drive both the sanitized fylo and the optimised build/fylo that
# `make run` starts. Warnings fail this build, and the benchmarks are built
# (not run) so that they keep compiling.
test: build
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DFYLO_SANITIZE=ON -DFYLO_WERROR=ON \
	      -DFYLO_BENCH=ON -DFYLO_E2E_BINARY=$(CURDIR)/build/fylo $(CMAKE_FLAGS) >/dev/null
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS)

# The micro-benchmarks, then Fylo's search side by side with grep, rg and
# SQLite FTS5 at 100,000 and 1,000,000 records (bench/compare.sh).
bench:
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DFYLO_TESTS=OFF -DFYLO_BENCH=ON >/dev/null
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/*_bench; do echo "== $$b"; $$b; done
	bench/compare.sh build-bench
	@echo "== bench/fylotool_bench.sh"; bash bench/fylotool_bench.sh build-bench/fylotool

# Installs fylo, fylotool and their manual pages under PREFIX; DESTDIR, when
# set, is put in front of every path (for packaging).
PREFIX ?= /usr/local
install: build
	DESTDIR=$(DESTDIR) cmake --install build --prefix $(PREFIX)

# The fuzz targets of tests/fuzz, built with clang and libFuzzer, each run
# for FUZZ_SECONDS from its seeds and the corpus it grew in earlier runs.
fuzz:
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFYLO_FUZZ=ON \
	      -DFYLO_TESTS=OFF $(CMAKE_FLAGS) >/dev/null
	cmake --build build-fuzz -j $(JOBS)
	TMPDIR=/dev/shm tests/fuzz/run_fuzzers.sh build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build build-test build-bench build-fuzz
