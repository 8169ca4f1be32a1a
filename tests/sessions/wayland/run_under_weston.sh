#!/bin/sh
# Runs a test program under a headless Weston of its own:
#
#     run_under_weston.sh TEST_PROGRAM [ARGUMENTS...]
#
# Weston gets a fresh runtime folder and socket, so it neither sees nor
# disturbs a desktop session; the program runs on Qt's wayland platform with
# no X display. Weston is stopped whatever happens, and the script exits with
# the program's status.
#
# OSTRA_QT_PLUGIN_DIR names Qt's plugin folder (the build passes it); without
# it, qtpaths6 is asked.
set -u

if [ $# -lt 1 ]; then
    echo "usage: $0 TEST_PROGRAM [ARGUMENTS...]" >&2
    exit 2
fi

if ! command -v weston >/dev/null 2>&1; then
    echo "$0: weston is not installed (Debian package: weston; 'sh scripts/install-deps.sh test' installs it)" >&2
    exit 1
fi

plugin_dir=${OSTRA_QT_PLUGIN_DIR:-}
if [ -z "$plugin_dir" ] && command -v qtpaths6 >/dev/null 2>&1; then
    plugin_dir=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null)
fi
# The plugin is libqwayland-generic.so in Qt 6.4 and 6.8, libqwayland.so in
# Qt 6.11.
if [ ! -e "$plugin_dir/platforms/libqwayland-generic.so" ] && [ ! -e "$plugin_dir/platforms/libqwayland.so" ]; then
    echo "$0: Qt's Wayland platform plugin is not installed" \
         "(neither libqwayland-generic.so nor libqwayland.so in ${plugin_dir:-<Qt plugin folder>}/platforms;" \
         "Debian package: qt6-wayland; 'sh scripts/install-deps.sh test' installs it)" >&2
    exit 1
fi

# The compositor's socket goes in a runtime folder of its own: below the
# private one the test was given, or a new one. (A socket's path may not be
# longer than 107 bytes, so the names are short.)
runtime_dir=$(mktemp -d "${XDG_RUNTIME_DIR:-${TMPDIR:-/tmp}}/w.XXXXXX") || exit 1
chmod 0700 "$runtime_dir"
socket="wl-$$"
log="$runtime_dir/weston.log"
weston_pid=""
test_pid=""

stop() {
    if [ -n "$test_pid" ] && kill -0 "$test_pid" 2>/dev/null; then
        kill "$test_pid" 2>/dev/null
        wait "$test_pid" 2>/dev/null
    fi
    if [ -n "$weston_pid" ] && kill -0 "$weston_pid" 2>/dev/null; then
        kill "$weston_pid" 2>/dev/null
        # Weston takes its shell clients down with it; give it a moment,
        # then no more.
        i=0
        while kill -0 "$weston_pid" 2>/dev/null && [ "$i" -lt 50 ]; do
            sleep 0.1
            i=$((i + 1))
        done
        kill -9 "$weston_pid" 2>/dev/null
        wait "$weston_pid" 2>/dev/null
    fi
    if [ "$status" -ne 0 ] && [ -s "$log" ]; then
        echo "--- weston's log (without the protocol dump) ---" >&2
        grep -v '\]\[proto\] ' "$log" >&2
    fi
    rm -rf "$runtime_dir"
}
# shellcheck source=../../support/cleanup.sh
. "$(dirname "$0")/../../support/cleanup.sh"
cleanup_on_exit stop

# "proto" logs every request and event, which lets the test see what the
# program told the compositor. The pixman renderer draws the output, and the
# debug protocols let the test take screenshots of it; no panel (its clock
# would change the pictures), no fading in.
config="$runtime_dir/weston.ini"
printf '[shell]\npanel-position=none\nstartup-animation=none\nanimation=none\n' > "$config"
env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET XDG_RUNTIME_DIR="$runtime_dir" \
    weston --backend=headless-backend.so --use-pixman --debug --socket="$socket" --idle-time=0 \
           --config="$config" --log="$log" --logger-scopes=log,proto &
weston_pid=$!

# Within the budget of every wait of the tests.
within=${OSTRA_WAIT_SECONDS:-60}
deadline=$(($(date +%s) + within))
while [ ! -S "$runtime_dir/$socket" ]; do
    if ! kill -0 "$weston_pid" 2>/dev/null; then
        echo "$0: weston ended before it opened its socket" >&2
        exit 1
    fi
    if [ "$(date +%s)" -ge "$deadline" ]; then
        echo "$0: weston did not open its socket within $within s" >&2
        exit 1
    fi
    sleep 0.1
done

env -u DISPLAY -u WAYLAND_SOCKET XDG_RUNTIME_DIR="$runtime_dir" WAYLAND_DISPLAY="$socket" \
    QT_QPA_PLATFORM=wayland OSTRA_WESTON_LOG="$log" "$@" &
test_pid=$!
# Waiting in the background lets a signal to this script stop everything at
# once.
wait "$test_pid"
status=$?
test_pid=""
exit "$status"
