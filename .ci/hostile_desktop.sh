#!/bin/sh
# Runs the tests of a built suite that a desktop could disturb (the label
# desktop: those that start the program, a server or Qt widgets, or depend on
# the display, the bus, the locale or the scale factor; cmake/Testing.cmake)
# again from inside a desktop session that they must neither use nor
# disturb:
#
#     sh .ci/hostile_desktop.sh BUILD_DIR [CTEST_ARGUMENT...]
#
# The session has an X display of its own (a decoy: no test window may be
# created on it), a session bus, a runtime folder, a home and a temporary
# folder (all of which must stay empty), a Wayland display name that leads
# nowhere, a scale factor of 2, a German locale, and the Qt, input-method and
# GTK settings a desktop user may have. Fails when a test fails, when a
# window appears on the decoy display, or when anything is left in the
# session's folders.
set -eu

[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [CTEST_ARGUMENT...]" >&2; exit 2; }
build=$(cd "$1" && pwd)
# The program's name, as the build's facts of it give it.
. "$build/harness-facts/harness_facts.sh"
shift
support=$(cd "$(dirname "$0")/../tests/support" && pwd)
# shellcheck source=../tests/support/cleanup.sh
. "$support/cleanup.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/ostra-desktop.XXXXXX")
watcher=""
program=""
# The budget of every wait, in seconds.
wait_seconds=${OSTRA_WAIT_SECONDS:-60}
cleanup() {
    for process in $program $watcher; do
        kill "$process" 2>/dev/null && wait "$process" 2>/dev/null || true
    done
    /usr/bin/python3 "$support/xserver.py" stop "$work"
    rm -rf "$work"
}
cleanup_on_exit cleanup

mkdir "$work/home" "$work/tmp"
mkdir -m 0700 "$work/runtime"
# What the desktop's own bus keeps in the runtime folder.
mkdir -p "$work/runtime/dbus-1/services"
listing() {
    find "$work/home" "$work/tmp" "$work/runtime" -mindepth 1 | sort
}
listing >"$work/before"

# The desktop's display, and a watcher of every window made on it (and of
# the root window's properties, for the marks below).
display=$(/usr/bin/python3 "$support/xserver.py" start "$work" -screen 0 1280x800x24) ||
    { echo "hostile desktop: no X server for the desktop" >&2; exit 1; }
# Appended to, so that emptying the log below makes the watcher write from
# its new start (written at its old offset, the file would begin with NULs).
DISPLAY=$display xev -root -event substructure -event property >>"$work/windows.log" 2>&1 &
watcher=$!

# mark NAME: sets the root window's property NAME, again every fifth of a
# second, until the watcher's log shows it (within the budget). The watcher
# then watches, and has written down whatever the server did before.
mark() {
    deadline=$(($(date +%s) + wait_seconds))
    until grep -q "($1)" "$work/windows.log"; do
        if ! kill -0 "$watcher" 2>/dev/null || [ "$(date +%s)" -ge "$deadline" ]; then
            echo "hostile desktop: the watcher did not note $1 on the root window within $wait_seconds s" >&2
            exit 1
        fi
        DISPLAY=$display xprop -root -f "$1" 8s -set "$1" 1
        sleep 0.2
    done
}
mark _OSTRA_WATCHING

# The watcher must see a window when one is made: the program itself, until
# its window maps.
# It runs in folders of its own: the caller's temporary folder gets nothing
# (without a runtime folder Qt would make one there).
mkdir -p "$work/probe/home" "$work/probe/tmp"
mkdir -m 0700 "$work/probe/runtime"
env -i PATH="$PATH" HOME="$work/probe/home" TMPDIR="$work/probe/tmp" XDG_RUNTIME_DIR="$work/probe/runtime" \
    LANG=C.UTF-8 DISPLAY="$display" QT_QPA_PLATFORM=xcb "$build/app/$ostra_program" >/dev/null 2>&1 &
program=$!
deadline=$(($(date +%s) + wait_seconds))
until grep -q '^MapNotify' "$work/windows.log"; do
    if ! kill -0 "$program" 2>/dev/null || [ "$(date +%s)" -ge "$deadline" ]; then
        echo "hostile desktop: the watcher saw no window even from the program itself" >&2
        exit 1
    fi
    sleep 0.1
done
kill "$program"
wait "$program" 2>/dev/null || true
program=""
mark _OSTRA_PROBED
: >"$work/windows.log"

echo "== the desktop's tests again, from a desktop session on $display (scale 2, German)"
status=0
env -i PATH="$PATH" USER="${USER:-$(id -un)}" LOGNAME="${USER:-$(id -un)}" \
    HOME="$work/home" TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/runtime" \
    XDG_CACHE_HOME="$work/home/.cache" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_DATA_HOME="$work/home/.local/share" XDG_SESSION_TYPE=x11 XDG_CURRENT_DESKTOP=GNOME \
    DISPLAY="$display" WAYLAND_DISPLAY=wayland-desktop \
    LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 LC_NUMERIC=de_DE.UTF-8 LANGUAGE=de_DE:de \
    QT_SCALE_FACTOR=2 QT_SCREEN_SCALE_FACTORS=2 QT_ENABLE_HIGHDPI_SCALING=1 QT_FONT_DPI=144 \
    QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=gtk3 QT_STYLE_OVERRIDE=fusion \
    QT_IM_MODULE=ibus XMODIFIERS=@im=ibus GTK_IM_MODULE=ibus GTK_THEME=Adwaita:dark \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    dbus-run-session -- ctest --test-dir "$build" --output-on-failure -L desktop "$@" || status=$?

mark _OSTRA_TESTED
if grep -qE '^(CreateNotify|MapNotify)' "$work/windows.log"; then
    echo "hostile desktop: a test made a window on the desktop's display:" >&2
    grep -E -A3 '^(CreateNotify|MapNotify)' "$work/windows.log" >&2
    status=1
fi
listing >"$work/after"
left=$(comm -13 "$work/before" "$work/after" | head -n 20)
if [ -n "$left" ]; then
    echo "hostile desktop: left in the session's home, runtime or temporary folder:" >&2
    echo "$left" >&2
    status=1
fi
[ "$status" -eq 0 ] && echo "hostile desktop: all passed; no window on $display; nothing left behind"
exit "$status"
