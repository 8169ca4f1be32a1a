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
# longer than 107 bytes, so the names are short.) Weston is the tests' and
# the bench's one starter's (tests/support/compositors.py).
compositors=$(cd "$(dirname "$0")/../../support" && pwd)/compositors.py
runtime_dir=$(mktemp -d "${XDG_RUNTIME_DIR:-${TMPDIR:-/tmp}}/w.XXXXXX") || exit 1
socket=""
test_pid=""

stop() {
    if [ -n "$test_pid" ] && kill -0 "$test_pid" 2>/dev/null; then
        kill "$test_pid" 2>/dev/null
        wait "$test_pid" 2>/dev/null
    fi
    # Weston takes its shell clients down with it; the starter gives it a
    # moment, then no more.
    /usr/bin/python3 "$compositors" stop "$runtime_dir"
    # (A start that failed has said it.)
    if [ "$status" -ne 0 ] && [ -n "$socket" ]; then
        echo "--- weston's log (without the protocol dump) ---" >&2
        /usr/bin/python3 "$compositors" said "$runtime_dir" >&2
    fi
    rm -rf "$runtime_dir"
}
# shellcheck source=../../support/cleanup.sh
. "$(dirname "$0")/../../support/cleanup.sh"
cleanup_on_exit stop

# Its log holds every request and event ("proto"), which lets the test see
# what the program told the compositor; the debug protocols let the test
# take screenshots of the output. The start waits within the budget of
# every wait of the tests, and says what weston said when it fails.
socket=$(/usr/bin/python3 "$compositors" start weston "$runtime_dir" --protocol-log) || exit 1

# The program's temporary files go in the runtime folder too, which goes
# with it even when the program is ended before it could remove them.
mkdir "$runtime_dir/tmp" || exit 1
env -u DISPLAY -u WAYLAND_SOCKET XDG_RUNTIME_DIR="$runtime_dir" WAYLAND_DISPLAY="$socket" TMPDIR="$runtime_dir/tmp" \
    QT_QPA_PLATFORM=wayland OSTRA_WESTON_LOG="$runtime_dir/weston.log" "$@" &
test_pid=$!
# Waiting in the background lets a signal to this script stop everything at
# once.
wait "$test_pid"
status=$?
test_pid=""
exit "$status"
