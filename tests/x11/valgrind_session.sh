#!/bin/sh
# The real program in valgrind's memcheck under Xvfb: a short typed session,
# the About box opened and closed, F3. Any memory error, and any definite
# leak, fails the run.
set -u
program=$1
suppressions=$(dirname "$0")/valgrind.supp
log=$(mktemp)
displayfd=$(mktemp)
trap 'kill $server 2>/dev/null; rm -f "$log" "$displayfd"' EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayfd" 2>/dev/null &
server=$!
for _ in $(seq 50); do [ -s "$displayfd" ] && break; sleep 0.1; done
DISPLAY=:$(cat "$displayfd")
export DISPLAY QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY

valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite \
    --errors-for-leak-kinds=definite --error-exitcode=99 --suppressions="$suppressions" \
    --log-file="$log" "$program" &
pid=$!
window=""
for _ in $(seq 120); do
    window=$(xdotool search --classname ostra-varnik 2>/dev/null | tail -1)
    [ -n "$window" ] && break
    sleep 0.5
done
if [ -z "$window" ]; then
    echo "the window never appeared"; kill $pid; cat "$log"; exit 1
fi
sleep 2
xdotool mousemove 300 200 windowfocus "$window"
xdotool type --delay 150 20000
xdotool key --delay 150 Tab
xdotool type --delay 150 -- -40.5
xdotool key --delay 150 Tab KP_Decimal 5 F1
sleep 4
xdotool key Escape
sleep 2
xdotool key --delay 150 shift+Tab BackSpace Escape F3
wait $pid
status=$?
grep -E "ERROR SUMMARY|definitely lost" "$log"
if [ $status -ne 0 ]; then
    cat "$log"
    echo "memcheck: the program ended with status $status"
    exit 1
fi
echo "memcheck: no errors, no definite leaks"
