# Convenience entry points; the build itself is CMake.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
# Warnings are errors in CI.
WERROR := $(if $(CI),ON,OFF)
JOBS ?= $(shell nproc)

# Each command installs what it needs itself (scripts/install-deps.sh, with
# the command's own set; configure and build take run's: nothing is
# inherited from a step it runs), then configures and builds what it needs
# (make deps only installs). Whether a build has the tests (CTest's
# BUILD_TESTING): `make test` turns them on; `make run` builds without them,
# but leaves them in a build folder that already has them.
TESTING ?= $(shell grep -q '^BUILD_TESTING:BOOL=ON' $(BUILD_DIR)/CMakeCache.txt 2>/dev/null && echo ON || echo OFF)
# The host's own Qt tools (for the Windows cross-build): where this machine
# keeps CMake's package files.
MULTIARCH = $$(gcc -print-multiarch)

# The time the builds record (in the resources, the packages' entries and
# their archives), so that the same source gives the same bytes whenever it
# is built: the caller's SOURCE_DATE_EPOCH, or else the last commit's time.
ifeq ($(SOURCE_DATE_EPOCH),)
SOURCE_DATE_EPOCH := $(shell git log -1 --format=%ct 2>/dev/null)
endif
ifneq ($(SOURCE_DATE_EPOCH),)
export SOURCE_DATE_EPOCH
endif

configure_build = cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DOSTRA_WERROR=$(WERROR) \
	  -DBUILD_TESTING=$(1) $(2) && cmake --build $(BUILD_DIR) --parallel $(JOBS)

.PHONY: deps configure build run test sanitize fuzz bench format-check package package-check test-on windows windows-test clean

# The packages of one command, or of several: make deps COMMANDS="test windows".
COMMANDS ?= run
deps:
	@sh scripts/install-deps.sh $(COMMANDS)

configure build:
	@sh scripts/install-deps.sh run
	$(call configure_build,$(TESTING))

run:
	@sh scripts/install-deps.sh run
	$(call configure_build,$(TESTING))
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)" >&2; \
	  exit 1; \
	fi
	$(BUILD_DIR)/app/ostra-varnik

test:
	@sh scripts/install-deps.sh test
	$(call configure_build,ON)
	ctest --test-dir $(BUILD_DIR) --output-on-failure --parallel $(JOBS)

# The tests again, built with the address (leaks included) and
# undefined-behaviour sanitizers; any report fails the run. All of them but
# the two a sanitizer build cannot run: valgrind's session and the hardening
# check (and the X11 session runs without strace).
SANITIZE_DIR ?= build-sanitize
sanitize:
	@sh scripts/install-deps.sh sanitize
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOSTRA_SANITIZE=ON -DOSTRA_WERROR=$(WERROR) \
	  -DBUILD_TESTING=ON
	cmake --build $(SANITIZE_DIR) --parallel $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
	  ctest --test-dir $(SANITIZE_DIR) --output-on-failure --parallel $(JOBS)

# The fuzz targets (Clang, libFuzzer, sanitizers), through
# tests/fuzz/run_fuzzers.sh (which has every setting of a run), each for
# FUZZ_SECONDS on a scratch copy of its seed corpus, then (the field rules
# and the read/format target) for FUZZ_LONG_SECONDS more with long inputs (a
# fifth of FUZZ_SECONDS, at least 5, by default), with executions and
# coverage printed.
FUZZ_SECONDS ?= 60
FUZZ_LONG_SECONDS ?=
# FUZZ_SEED=n makes a run try the inputs of the last run with that seed again,
# as far as both get in their time (CI sets it); without it every run
# explores afresh.
FUZZ_SEED ?=
fuzz:
	@sh scripts/install-deps.sh fuzz
	FUZZ_SEED=$(FUZZ_SEED) FUZZ_LONG_SECONDS=$(FUZZ_LONG_SECONDS) sh tests/fuzz/run_fuzzers.sh $(FUZZ_SECONDS)

# The code's style (.clang-format): fails, naming the places, where
# clang-format would change a C++ file of the tree. Debian 12's clang-format
# (14) is the one the tree is formatted with; CI runs this there.
format-check:
	@sh scripts/install-deps.sh format
	git ls-files -z '*.cpp' '*.h' '*.hpp' | xargs -0 clang-format --dry-run -Werror

# Start-up, memory and keystroke figures against a bare Qt window, from a
# Release build in build-bench/ (BENCH_RUNS=n for more runs).
bench:
	@sh scripts/install-deps.sh bench
	sh bench/run_bench.sh

# The Debian source and binary packages, built by dpkg-buildpackage from
# debian/ (without the tests, which make test runs) in $(BUILD_DIR)/package.
PACKAGE_DIR ?= $(BUILD_DIR)/package
package:
	@sh scripts/install-deps.sh package
	JOBS=$(JOBS) sh scripts/debian-package.sh $(PACKAGE_DIR)

# The Windows program, cross-built with MinGW-w64 in build-windows/, against
# a small Qt built once from Debian's own source into a cache outside the
# tree (scripts/windows-qt.sh; 35 to 60 minutes the first time): the .exe,
# its installer and a zip of the program with what it needs beside it.
WINDOWS_DIR ?= build-windows
# The facts of the program its tests read, which a cross-build cannot write
# itself: written by a native build of the facts writer alone.
WINDOWS_FACTS_DIR ?= $(WINDOWS_DIR)-facts
windows:
	@sh scripts/install-deps.sh windows
	qt=$$(sh scripts/windows-qt.sh) && \
	cmake -S . -B $(WINDOWS_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTRA_WERROR=$(WERROR) \
	  -DCMAKE_TOOLCHAIN_FILE=$$qt/toolchain.cmake -DCMAKE_PREFIX_PATH=$$qt \
	  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$(MULTIARCH)/cmake -DBUILD_TESTING=ON \
	  -DOSTRA_HARNESS_FACTS_DIR=$(CURDIR)/$(WINDOWS_FACTS_DIR)/harness-facts
	cmake --build $(WINDOWS_DIR) --parallel $(JOBS)
	cd $(WINDOWS_DIR) && cpack

# The Windows program under Wine, on an X server of its own: the windows,
# the keys, the regional format, the installer and the uninstaller.
windows-test:
	@sh scripts/install-deps.sh windows-test
	@$(MAKE) --no-print-directory windows
	cmake -S . -B $(WINDOWS_FACTS_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DBUILD_TESTING=OFF \
	  -DOSTRA_HARNESS_FACTS=ON && cmake --build $(WINDOWS_FACTS_DIR) --parallel $(JOBS) --target harness_facts_files
	ctest --test-dir $(WINDOWS_DIR) --output-on-failure --parallel $(JOBS) -L windows

# That package on a minimal Debian 12 root made from this machine's apt
# sources: installed with apt, its window compared with the build tree's,
# then purged (needs root).
package-check:
	@sh scripts/install-deps.sh package-check
	@$(MAKE) --no-print-directory package
	$(call configure_build,$(TESTING),-DOSTRA_HARNESS_FACTS=ON)
	sh tests/packaging/package_check.sh $(PACKAGE_DIR) $(BUILD_DIR)

# README commands on a fresh root of another Debian release, made from this
# machine's apt sources (needs root): make test-on SUITE=sid, or with the
# commands to run there, COMMANDS="run test package package-check bench".
# Each command installs its own packages in the root; the root is removed
# at the end.
SUITE ?=
test-on:
	@if [ -z "$(SUITE)" ]; then echo "make test-on: name the release, e.g. SUITE=trixie or SUITE=sid" >&2; exit 2; fi
	@sh scripts/install-deps.sh fresh-root
	sh .ci/fresh_root.sh --suite $(SUITE) $(if $(filter command line environment,$(origin COMMANDS)),$(COMMANDS),test)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) build-fuzz build-bench
