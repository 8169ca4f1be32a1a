#!/bin/sh
# The real program in valgrind's memcheck under an Xvfb of its own: a short
# typed session, the About box opened and closed, F3. Any memory error, and
# any definite leak, fails the run.
#
# Run it inside a session bus of its own, with a scratch home (CTest runs it
# through tests/support/run_isolated.py --bus): without a bus, libdbus would
# try to start one and the program would leak what that costs it. Every wait
# is bounded; a failed step ends the program and the server by their process
# ids before it is reported.
set -u
program=$1
suppressions=$(dirname "$0")/valgrind.supp
support=$(cd "$(dirname "$0")/../../support" && pwd)
# shellcheck source=../../support/cleanup.sh
. "$support/cleanup.sh"
work=$(mktemp -d)
log=$work/memcheck.log
pid=""
# The budget of every wait, in seconds; the program in memcheck has three
# times as much for its start and its end.
wait_seconds=${OSTRA_WAIT_SECONDS:-60}
slow_seconds=$((3 * wait_seconds))

stop() {
    for process in $pid; do
        kill "$process" 2>/dev/null && wait "$process" 2>/dev/null || true
    done
    /usr/bin/python3 "$support/xserver.py" stop "$work"
    rm -rf "$work"
}
cleanup_on_exit stop

fail() {
    [ -s "$log" ] && cat "$log"
    /usr/bin/python3 "$support/xserver.py" said "$work"
    echo "valgrind session: $*"
    exit 1
}

# The window driver of the sessions, one step a call, on the program in
# memcheck: drive STEP [ARGUMENT...]; a window it waited for is in
# $work/found. A wait has three times the budget; what it waited for, the
# program's end or the time's, and an X client that failed, are told apart
# on stderr. A signal ends the script in the middle of a wait.
drive() {
    cleanup_wait /usr/bin/python3 "$support/drive_window.py" "$display" "$pid" --within "$slow_seconds" "$@" \
        >"$work/found"
}

# The server does not reset when its last client leaves: the check that it
# answers is such a client, and the program, slow under memcheck, would come
# in the middle of the reset.
display=$(/usr/bin/python3 "$support/xserver.py" start "$work" -screen 0 1024x768x24) ||
    fail "no X server of our own answered"
export DISPLAY="$display" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8

valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite \
    --errors-for-leak-kinds=definite --error-exitcode=99 --suppressions="$suppressions" \
    --log-file="$log" "$program" &
pid=$!
# Each key is sent once the window it is for shows and has the focus: the
# converter's, the About box's, the converter's again.
drive window || fail "the window never appeared"
window=$(cat "$work/found")
drive pointer 300 200 && drive focus "$window" || fail "could not give the window the focus"
drive type --delay 150 20000 || fail "could not type 20000"
drive key --delay 150 Tab || fail "could not press Tab"
drive type --delay 150 -- -40.5 || fail "could not type -40.5"
drive key --delay 150 Tab KP_Decimal 5 F1 || fail "could not press Tab KP_Decimal 5 F1"
drive other "$window" || fail "F1 showed no About box"
box=$(cat "$work/found")
drive focused "$box" || fail "the About box never had the focus"
drive key Escape || fail "could not press Escape"
drive only "$window" || fail "Escape did not close the About box"
drive focused "$window" || fail "the converter never had the focus back"
drive key --delay 150 shift+Tab BackSpace Escape F3 || fail "could not press shift+Tab BackSpace Escape F3"

# Memcheck's leak search at exit takes a while.
drive ended || fail "the program did not end within $slow_seconds s of F3"
wait "$pid"
status=$?
pid=""
grep -E "ERROR SUMMARY|definitely lost" "$log"
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "memcheck: no errors, no definite leaks"
