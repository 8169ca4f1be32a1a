#!/bin/sh
# The one driver of the fuzz targets (Clang, libFuzzer, address and
# undefined-behaviour sanitizers), for make fuzz and for the short runs in
# CTest alike. Runs each target on a scratch copy of its seed corpus (in
# BUILD/fuzz-runs/<target>/) for SECONDS. The field rules and the read/format
# targets take inputs of at most short_len bytes there (kLongInput, 48, read
# from fuzz_support.h), and then have LONG_SECONDS more with inputs of up to
# long_len (4096) bytes: only an input longer than kLongInput makes the runs
# of one character that give texts of thousands of digits, and they cost
# each execution hundreds of times a short input's, so
# the long inputs have a run of their own instead of slowing every execution
# of the main one. The region target, whose inputs are the region blocks
# themselves, has one run with inputs of up to long_len bytes. Prints, per
# target and run, the inputs run, the speed, and the coverage libFuzzer
# reached; a crash leaves its input in BUILD/fuzz-runs/<target>/artifacts/
# and makes the script fail.
#
#   sh tests/fuzz/run_fuzzers.sh SECONDS [TARGET...]
#       (make fuzz) configures and builds the targets in build-fuzz/ first.
#   sh tests/fuzz/run_fuzzers.sh --built BUILD SECONDS [TARGET...]
#       (the fuzz_*_short tests) runs the targets already built in BUILD.
#
# FUZZ_SEED=n in the environment gives libFuzzer that seed, so that a run
# repeats the inputs of the last one with the same seed; FUZZ_LONG_SECONDS=n
# sets LONG_SECONDS (a fifth of SECONDS by default, at least 5).
set -eu

usage="usage: $0 [--built BUILD] SECONDS [fuzz_field_rules|fuzz_read_format|fuzz_region ...]"
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build-fuzz
built=false
if [ "${1:-}" = --built ]; then
    [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
    build=$(cd "$2" && pwd)
    built=true
    shift 2
fi
[ $# -ge 1 ] || { echo "$usage" >&2; exit 2; }
seconds=$1
shift
case "$seconds" in
    '' | *[!0-9]*) echo "$usage" >&2; exit 2 ;;
esac
targets=${*:-fuzz_field_rules fuzz_read_format fuzz_region}
long_seconds=${FUZZ_LONG_SECONDS:-$((seconds / 5 > 5 ? seconds / 5 : 5))}
case "$long_seconds" in
    '' | *[!0-9]*) echo "FUZZ_LONG_SECONDS must be a number of seconds" >&2; exit 2 ;;
esac
short_len=$(sed -n 's/^inline constexpr std::size_t kLongInput = \([0-9][0-9]*\);$/\1/p' \
    "$root/tests/fuzz/fuzz_support.h")
[ -n "$short_len" ] || { echo "$0: no kLongInput in tests/fuzz/fuzz_support.h" >&2; exit 1; }
long_len=4096

if ! $built; then
    command -v clang++ >/dev/null 2>&1 || {
        echo "clang++ not found: install the Debian packages clang and libclang-rt-dev" >&2
        exit 1
    }
    configure() {
        CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTRA_FUZZ=ON -DBUILD_TESTING=OFF
    }
    if [ ! -f "$build/CMakeCache.txt" ]; then
        configure
    elif ! grep -q '^CMAKE_CXX_COMPILER:.*clang' "$build/CMakeCache.txt"; then
        echo "$build was configured with another compiler; remove it and run again" >&2
        exit 1
    elif ! grep -q '^OSTRA_FUZZ:BOOL=ON' "$build/CMakeCache.txt" ||
         ! grep -q '^BUILD_TESTING:BOOL=OFF' "$build/CMakeCache.txt"; then
        configure
    fi
    # shellcheck disable=SC2086
    cmake --build "$build" --target $targets
fi

# A freed block stays poisoned until 16 MB more have been freed after it:
# one execution frees far less, so a use after free is still caught, while
# the default quarantine (256 MB) keeps touching fresh pages (measured here:
# the field rules at about 3,700 executions a CPU second instead of 4,300).
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:quarantine_size_mb=16}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

failed=""
summary=""
# fuzz TARGET NAME SECONDS MAX_LEN CORPUS...: one run, its figures added to
# the summary; the first corpus folder takes what the run finds.
fuzz() {
    target=$1 name=$2 run_seconds=$3 run_max_len=$4
    shift 4
    log=$work/$name.log
    echo "== $name: $run_seconds s, inputs up to $run_max_len bytes${FUZZ_SEED:+, seed $FUZZ_SEED}"
    status=0
    # shellcheck disable=SC2086
    "$build/tests/fuzz/$target" -max_total_time="$run_seconds" -max_len="$run_max_len" -timeout=10 \
        -rss_limit_mb=2048 ${FUZZ_SEED:+-seed=$FUZZ_SEED} -print_final_stats=1 \
        -artifact_prefix="$work/artifacts/" "$@" >"$log" 2>&1 || status=$?

    executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
    coverage=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' "$log" | tail -n 1)
    features=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' "$log" | tail -n 1)
    units=$(find "$1" -type f | wc -l)
    line="$name: executions ${executed:-?}, ${speed:-?}/s, cov ${coverage:-?}, ft ${features:-?}, corpus $units"
    if [ "$status" -ne 0 ]; then
        line="$line — FAILED (exit $status)"
        failed="$failed $name"
        grep -m 1 -E 'invariant broken|ERROR: |runtime error' "$log" >&2 || true
        for artifact in "$work"/artifacts/*; do
            [ -e "$artifact" ] && echo "    reproducer: $artifact (run: $build/tests/fuzz/$target $artifact)" >&2
        done
        echo "    log: $log" >&2
    fi
    echo "$line"
    summary="$summary$line
"
}

for target in $targets; do
    work=$build/fuzz-runs/$target
    rm -rf "$work"
    mkdir -p "$work/artifacts"
    cp -R "$root/tests/fuzz/corpus/$target" "$work/corpus"
    if [ "$target" = fuzz_region ]; then
        fuzz "$target" "$target" "$seconds" "$long_len" "$work/corpus"
        continue
    fi
    # The seeds again, whole: the main run reads only their first short_len
    # bytes, and the long inputs start from them and from what it found.
    cp -R "$root/tests/fuzz/corpus/$target" "$work/corpus-long"
    fuzz "$target" "$target" "$seconds" "$short_len" "$work/corpus"
    fuzz "$target" "$target (long inputs)" "$long_seconds" "$long_len" "$work/corpus-long" "$work/corpus"
done

echo
echo "Summary after $seconds s per target ($long_seconds s more with long inputs for those that have them):"
printf '%s' "$summary"
if [ -n "$failed" ]; then
    echo "failed:$failed" >&2
    exit 1
fi
