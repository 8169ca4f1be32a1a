#!/bin/sh
# Builds the fuzz targets (Clang, libFuzzer, address and undefined-behaviour
# sanitizers) in build-fuzz/ and runs each for SECONDS on a scratch copy of
# its seed corpus. Prints, per target, the inputs run, the speed, and the
# coverage libFuzzer reached; a crash leaves its input in
# build-fuzz/fuzz-runs/<target>/ and makes the script fail.
#
#   sh tests/fuzz/run_fuzzers.sh SECONDS [TARGET...]
#
# FUZZ_SEED=n in the environment gives libFuzzer that seed, so that a run
# repeats the inputs of the last one with the same seed.
set -eu

usage="usage: $0 SECONDS [fuzz_field_rules|fuzz_read_format|fuzz_region ...]"
[ $# -ge 1 ] || { echo "$usage" >&2; exit 2; }
seconds=$1
shift
case "$seconds" in
    '' | *[!0-9]*) echo "$usage" >&2; exit 2 ;;
esac
targets=${*:-fuzz_field_rules fuzz_read_format fuzz_region}

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build-fuzz

command -v clang++ >/dev/null 2>&1 || {
    echo "clang++ not found: install the Debian packages clang and libclang-rt-14-dev" >&2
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

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

failed=""
summary=""
for target in $targets; do
    work=$build/fuzz-runs/$target
    rm -rf "$work"
    mkdir -p "$work/artifacts"
    cp -R "$root/tests/fuzz/corpus/$target" "$work/corpus"

    echo "== $target: $seconds s${FUZZ_SEED:+, seed $FUZZ_SEED}"
    status=0
    # shellcheck disable=SC2086
    "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 ${FUZZ_SEED:+-seed=$FUZZ_SEED} \
        -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" \
        >"$work/log" 2>&1 || status=$?

    executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log" | tail -n 1)
    coverage=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' "$work/log" | tail -n 1)
    features=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' "$work/log" | tail -n 1)
    units=$(find "$work/corpus" -type f | wc -l)
    line="$target: executions ${executed:-?}, ${speed:-?}/s, cov ${coverage:-?}, ft ${features:-?}, corpus $units"
    if [ "$status" -ne 0 ]; then
        line="$line — FAILED (exit $status)"
        failed="$failed $target"
        grep -m 1 -E 'invariant broken|ERROR: |runtime error' "$work/log" >&2 || true
        for artifact in "$work"/artifacts/*; do
            [ -e "$artifact" ] && echo "    reproducer: $artifact (run: $build/tests/fuzz/$target $artifact)" >&2
        done
        echo "    log: $work/log" >&2
    fi
    echo "$line"
    summary="$summary$line
"
done

echo
echo "Summary after $seconds s per target:"
printf '%s' "$summary"
if [ -n "$failed" ]; then
    echo "failed:$failed" >&2
    exit 1
fi
