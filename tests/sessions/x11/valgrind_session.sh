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
# shellcheck source=../../support/xserver.sh
. "$(dirname "$0")/../../support/xserver.sh"
work=$(mktemp -d)
log=$work/memcheck.log
pid=""

stop() {
    status=$?
    trap - EXIT INT TERM HUP
    for process in $pid; do
        kill "$process" 2>/dev/null && wait "$process" 2>/dev/null || true
    done
    xserver_stop
    rm -rf "$work"
    exit "$status"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
trap 'exit 141' PIPE

fail() {
    [ -s "$log" ] && cat "$log"
    xserver_said
    echo "valgrind session: $*"
    exit 1
}

# xdotool, never waiting long on a server that has gone.
x() {
    timeout 60 xdotool "$@" || fail "xdotool $* failed"
}

# The server does not reset when its last client leaves: the check that it
# answers is such a client, and the program, slow under memcheck, would come
# in the middle of the reset.
xserver_start "$work" -screen 0 1024x768x24 || fail "no X server of our own answered"
export DISPLAY="$xserver_display" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8

valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite \
    --errors-for-leak-kinds=definite --error-exitcode=99 --suppressions="$suppressions" \
    --log-file="$log" "$program" &
pid=$!
window=""
for _ in $(seq 120); do
    window=$(timeout 10 xdotool search --classname ostra-varnik 2>/dev/null | tail -1)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
done
[ -n "$window" ] || fail "the window never appeared"
sleep 2
x mousemove 300 200 windowfocus "$window"
x type --delay 150 20000
x key --delay 150 Tab
x type --delay 150 -- -40.5
x key --delay 150 Tab KP_Decimal 5 F1
sleep 4
x key Escape
sleep 2
x key --delay 150 shift+Tab BackSpace Escape F3

# Memcheck's leak search at exit takes a while; two minutes is plenty.
i=0
while kill -0 "$pid" 2>/dev/null; do
    [ "$i" -ge 1200 ] && fail "the program did not end within 120 s of F3"
    sleep 0.1
    i=$((i + 1))
done
wait "$pid"
status=$?
pid=""
grep -E "ERROR SUMMARY|definitely lost" "$log"
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "memcheck: no errors, no definite leaks"
