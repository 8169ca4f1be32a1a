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

# xdotool, never waiting long on a server that has gone.
x() {
    timeout "$wait_seconds" xdotool "$@" || fail "xdotool $* failed"
}

# until_within SECONDS COMMAND...: runs the command every tenth of a second
# until it succeeds (0), the program ends (1) or the time is up (2).
until_within() {
    deadline=$(($(date +%s) + $1))
    shift
    until "$@"; do
        kill -0 "$pid" 2>/dev/null || return 1
        [ "$(date +%s)" -lt "$deadline" ] || return 2
        sleep 0.1
    done
}

# The program's windows that the server shows, one id a line; none when
# the search failed or took too long.
visible() {
    timeout "$wait_seconds" xdotool search --onlyvisible --classname ostra-varnik 2>/dev/null
}

# Whether the converter's window shows; its id in window.
converter_shown() {
    window=$(visible | tail -1)
    [ -n "$window" ]
}

# Whether another window of the program (the About box) shows; its id in
# box.
box_shown() {
    box=$(visible | grep -vx "$window" | tail -1)
    [ -n "$box" ]
}

# Whether the converter's window is the only one that shows.
box_gone() {
    [ "$(visible)" = "$window" ]
}

# Whether the window has the keyboard's focus: where the keys go.
focused() {
    [ "$(timeout "$wait_seconds" xdotool getwindowfocus 2>/dev/null)" = "$1" ]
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
until_within "$slow_seconds" converter_shown || fail "the window never appeared"
x mousemove 300 200 windowfocus "$window"
x type --delay 150 20000
x key --delay 150 Tab
x type --delay 150 -- -40.5
x key --delay 150 Tab KP_Decimal 5 F1
until_within "$slow_seconds" box_shown || fail "F1 showed no About box"
until_within "$slow_seconds" focused "$box" || fail "the About box never had the focus"
x key Escape
until_within "$slow_seconds" box_gone || fail "Escape did not close the About box"
until_within "$slow_seconds" focused "$window" || fail "the converter never had the focus back"
x key --delay 150 shift+Tab BackSpace Escape F3

# Memcheck's leak search at exit takes a while.
deadline=$(($(date +%s) + slow_seconds))
while kill -0 "$pid" 2>/dev/null; do
    [ "$(date +%s)" -lt "$deadline" ] || fail "the program did not end within $slow_seconds s of F3"
    sleep 0.1
done
wait "$pid"
status=$?
pid=""
grep -E "ERROR SUMMARY|definitely lost" "$log"
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "memcheck: no errors, no definite leaks"
