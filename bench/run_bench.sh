#!/bin/sh
# Start-up, memory and keystroke figures of the real program, side by side
# with a bare Qt window, from a Release build in build-bench/.
#
#   sh bench/run_bench.sh            (or: make bench)
#   BENCH_RUNS=40 sh bench/run_bench.sh
#   BENCH_LOCALE=de_DE.UTF-8 sh bench/run_bench.sh     (a German session)
#
# Start-up is timed from outside, over X11 and on Wayland: a private Xvfb
# without a window manager (it never resets between runs), a private
# headless Weston (pixman, shared memory only) and a private headless mutter
# (GNOME's compositor), inside a D-Bus session as on a desktop. The two
# programs on the three displays take turns, after a few warm-up runs each,
# in one run of startup-watch.
# Instructions to the first frame come from callgrind, which counts until
# the program is ended at its first frame (plus the settle time, in which it
# sleeps).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD_DIR:-$root/build-bench}
runs=${BENCH_RUNS:-25}
warmup=${BENCH_WARMUP:-3}
settle_ms=${BENCH_SETTLE_MS:-300}
# The session's locale, for figures in another language: BENCH_LOCALE=de_DE.UTF-8.
locale=${BENCH_LOCALE:-C.UTF-8}

if [ -z "${OSTRA_BENCH_IN_SESSION:-}" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DOSTRA_BENCH=ON >/dev/null
    # The program's name first, from what it gives the build of itself.
    cmake --build "$build" --target harness_facts_files >/dev/null
    . "$build/harness-facts/harness_facts.sh"
    cmake --build "$build" --target "$ostra_program" bare-window startup-watch keystroke-bench
    # The figures must not depend on the caller's desktop: its scale
    # factor, locale, theme or bus never reach the programs timed.
    OSTRA_BENCH_IN_SESSION=1 exec env -i PATH="$PATH" HOME="$HOME" TMPDIR="${TMPDIR:-/tmp}" \
        BENCH_BUILD_DIR="$build" BENCH_RUNS="$runs" BENCH_WARMUP="$warmup" BENCH_SETTLE_MS="$settle_ms" BENCH_LOCALE="$locale" \
        OSTRA_BENCH_IN_SESSION=1 dbus-run-session -- sh "$0" "$@"
fi

. "$build/harness-facts/harness_facts.sh"
ours=$build/app/$ostra_program
bare=$build/bench/bare-window
watch=$build/bench/startup-watch
# shellcheck source=../tests/support/cleanup.sh
. "$root/tests/support/cleanup.sh"
work=$(mktemp -d)
compositors=$root/tests/support/compositors.py
cleanup() {
    for compositor in weston mutter; do
        /usr/bin/python3 "$compositors" stop "$work/$compositor"
    done
    /usr/bin/python3 "$root/tests/support/xserver.py" stop "$work"
    rm -rf "$work"
}
# Interrupted, the script stops there (the cleanup runs) instead of going
# on without its work folder.
cleanup_on_exit cleanup

# One server for every run.
display=$(/usr/bin/python3 "$root/tests/support/xserver.py" start "$work" -screen 0 1024x768x24) ||
    { echo "run_bench.sh: no X server to time on" >&2; exit 1; }
export DISPLAY="$display" QT_QPA_PLATFORM=xcb LC_ALL="$locale" LANG="$locale"
unset WAYLAND_DISPLAY || true
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

# One compositor for every run, and GNOME's too, headless with one virtual
# monitor (its screen is never looked at, so no PipeWire), on the same bus:
# each from the tests' starter, in a runtime folder of its own (the
# programs find its socket by its whole path). A compositor that does not
# come up says why, and the bench ends.
mkdir -m 700 "$work/weston" "$work/mutter"
weston=$work/weston/$(/usr/bin/python3 "$compositors" start weston "$work/weston") ||
    { echo "run_bench.sh: no Weston to time on" >&2; exit 1; }
mutter=$work/mutter/$(/usr/bin/python3 "$compositors" start mutter "$work/mutter" --size 1024x768) ||
    { echo "run_bench.sh: no mutter to time on" >&2; exit 1; }

echo "== start-up over X11 ($DISPLAY), on Weston and on mutter: $runs runs each after $warmup warm-up runs, settle $settle_ms ms"
"$watch" "$runs" "$warmup" "$settle_ms" -- ours "$ours" -- bare "$bare" \
    -- weston-ours --wayland="$weston" "$ours" -- weston-bare --wayland="$weston" "$bare" \
    -- mutter-ours --wayland="$mutter" "$ours" -- mutter-bare --wayland="$mutter" "$bare" >"$work/startup.txt"
grep '^summary' "$work/startup.txt"

echo "== instructions to the first frame (callgrind)"
for name in ours bare; do
    program=$ours
    [ "$name" = bare ] && program=$bare
    "$watch" 1 0 "$settle_ms" -- "$name" valgrind --tool=callgrind --callgrind-out-file="$work/$name.callgrind" \
        "$program" >/dev/null 2>"$work/$name.valgrind.log"
    instructions=$(sed -n 's/^totals: *//p' "$work/$name.callgrind")
    echo "callgrind $name $instructions"
done >"$work/callgrind.txt"
cat "$work/callgrind.txt"

# X11 and Weston side by side; on Wayland a window shows from its first
# committed frame, which is its map too. The last column sets ours on
# Weston against ours on X11.
LC_ALL=C awk '
    /^summary/ { map[$2] = $4; frame[$2] = $8; rss[$2] = $12 }
    /^callgrind/ { ir[$2] = $3 }
    function row(label, scale, format, o, b, wo, wb, wx, go, gb) {
        printf "%-28s " format " " format " %9.3f | " format " " format " %9.3f %9.3f | " format " " format \
            " %9.3f %9.3f\n", label, o / scale, b / scale, o / b, wo / scale, wb / scale, wo / wb, wo / wx,
            go / scale, gb / scale, go / gb, go / wx
    }
    END {
        printf "\n%-28s %10s %10s %9s | %10s %10s %9s %9s | %10s %10s %9s %9s\n", "", "X11 ours", "X11 bare",
            "ours/bare", "Wl ours", "Wl bare", "ours/bare", "Wl/X11", "GNOME ours", "GNOME bare", "ours/bare", "GNOME/X11"
        row("first map, median ms", 1, "%10.2f", map["ours"], map["bare"], map["weston-ours"], map["weston-bare"],
            map["ours"], map["mutter-ours"], map["mutter-bare"])
        row("first frame, median ms", 1, "%10.2f", frame["ours"], frame["bare"], frame["weston-ours"],
            frame["weston-bare"], map["ours"], frame["mutter-ours"], frame["mutter-bare"])
        row("peak RSS, median MiB", 1024, "%10.1f", rss["ours"], rss["bare"], rss["weston-ours"], rss["weston-bare"],
            rss["ours"], rss["mutter-ours"], rss["mutter-bare"])
        printf "%-28s %10d %10d %9.3f |\n", "instructions to first frame", ir["ours"], ir["bare"], ir["ours"] / ir["bare"]
        printf "(Wl: a private headless Weston, pixman; GNOME: a private headless mutter; Wl/X11 and GNOME/X11: ours there\n"
        printf " over ours on X11, the frame row over the X11 map)\n"
    }' "$work/startup.txt" "$work/callgrind.txt"

echo
echo "== keystroke path (in the process, offscreen)"
env -u DISPLAY QT_QPA_PLATFORM=offscreen "$build/bench/keystroke-bench" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '^(Benchmark|-|.*_median)'
