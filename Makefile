# Convenience entry points; the build itself is CMake.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
# Warnings are errors in CI.
WERROR := $(if $(CI),ON,OFF)
JOBS ?= $(shell nproc)

# What each command needs installed (scripts/install-deps.sh), and whether
# its build has the tests (CTest's BUILD_TESTING); a command's setting holds
# for the steps it depends on. `make run` and `make package` build without
# the tests, but leave them in a build folder that already has them.
DEPS_FOR ?= run
TESTING ?= $(shell grep -q '^BUILD_TESTING:BOOL=ON' $(BUILD_DIR)/CMakeCache.txt 2>/dev/null && echo ON || echo OFF)
test: DEPS_FOR = test
test: TESTING = ON
package: DEPS_FOR = package

.PHONY: deps configure build run test sanitize fuzz bench package package-check windows windows-test clean

deps:
	@sh scripts/install-deps.sh $(DEPS_FOR)

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DOSTRA_WERROR=$(WERROR) \
	  -DBUILD_TESTING=$(TESTING)

build: configure
	cmake --build $(BUILD_DIR) --parallel $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)" >&2; \
	  exit 1; \
	fi
	$(BUILD_DIR)/app/ostra-varnik

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure --parallel $(JOBS)

# Every test again, built with the address (leaks included) and
# undefined-behaviour sanitizers; any report fails the run.
SANITIZE_DIR ?= build-sanitize
sanitize: DEPS_FOR = sanitize
sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOSTRA_SANITIZE=ON -DOSTRA_WERROR=$(WERROR) \
	  -DBUILD_TESTING=ON
	cmake --build $(SANITIZE_DIR) --parallel $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
	  ctest --test-dir $(SANITIZE_DIR) --output-on-failure --parallel $(JOBS)

# The fuzz targets (Clang, libFuzzer, sanitizers), each for FUZZ_SECONDS on a
# scratch copy of its seed corpus, then (the field rules and the read/format
# target) for FUZZ_LONG_SECONDS more with long inputs (a fifth of
# FUZZ_SECONDS, at least 5, by default), with executions and coverage printed.
FUZZ_SECONDS ?= 60
FUZZ_LONG_SECONDS ?=
# FUZZ_SEED=n makes the runs repeat the same inputs (CI sets it); without it
# every run explores afresh.
FUZZ_SEED ?=
fuzz: DEPS_FOR = fuzz
fuzz: deps
	FUZZ_SEED=$(FUZZ_SEED) FUZZ_LONG_SECONDS=$(FUZZ_LONG_SECONDS) sh tests/fuzz/run_fuzzers.sh $(FUZZ_SECONDS)

# Start-up, memory and keystroke figures against a bare Qt window, from a
# Release build in build-bench/ (BENCH_RUNS=n for more runs).
bench: DEPS_FOR = bench
bench: deps
	sh bench/run_bench.sh

# A Debian package of the program, in the build folder.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

# The Windows program, cross-built with MinGW-w64 in build-windows/, against
# a small Qt built once from Debian's own source into a cache outside the
# tree (scripts/windows-qt.sh; 35 to 50 minutes the first time): the .exe,
# its installer and a zip of the program with what it needs beside it.
WINDOWS_DIR ?= build-windows
windows: DEPS_FOR = windows
windows: deps
	qt=$$(sh scripts/windows-qt.sh) && \
	cmake -S . -B $(WINDOWS_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTRA_WERROR=$(WERROR) \
	  -DCMAKE_TOOLCHAIN_FILE=$$qt/toolchain.cmake -DCMAKE_PREFIX_PATH=$$qt \
	  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DBUILD_TESTING=ON
	cmake --build $(WINDOWS_DIR) --parallel $(JOBS)
	cd $(WINDOWS_DIR) && cpack

# The Windows program under Wine, on an X server of its own: the windows,
# the keys, the regional format, the installer and the uninstaller.
windows-test: windows
	ctest --test-dir $(WINDOWS_DIR) --output-on-failure --parallel $(JOBS) -L windows

# That package on a minimal Debian 12 root made from this machine's apt
# sources: installed with apt, its window compared with the build tree's,
# then purged (needs root).
package-check: DEPS_FOR = package-check
package-check: package
	sh tests/packaging/package_check.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) build-fuzz build-bench
