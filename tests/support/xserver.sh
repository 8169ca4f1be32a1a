# An Xvfb of the script's own. Sourced by the shell scripts that need one
# (". tests/support/xserver.sh"); tests/support/xserver.py is the same start
# for the Python sessions.
#
#   xserver_start FOLDER [XVFB OPTION...]
#       Starts Xvfb with those options (its screens) and with the ones every
#       server of ours has: it names a free display itself (-displayfd), it
#       never resets when its last client leaves (-noreset), under the feet
#       of the next one, and it listens on no TCP port. Once the server
#       answers, sets xserver_display (":N") and xserver_pid, and returns 0.
#       Its stderr is kept in FOLDER/xvfb.K.log (K counts the servers this
#       script started). A server that dies at start (a stale lock, a
#       display number taken meanwhile), names no display within
#       xserver_number_within seconds or does not answer within
#       xserver_answer_within more is ended and another one started, up to
#       xserver_attempts in all (unless the script sets them: the tests'
#       budget for any wait, OSTRA_WAIT_SECONDS whole seconds or 60, for
#       each of the first two, and 5); then what the last one said is
#       printed on stderr and it returns 1. Not to be run in a subshell
#       ("$(...)"): the server is the script's own child, and the variables
#       are the script's.
#   xserver_stop
#       Ends every server xserver_start started and waits for each, however
#       far it got. Safe to call more than once: meant for the exit trap.
#   xserver_said
#       Prints the end of what the servers said, for a failure's report.
#   xserver_answers :N
#       Whether the server on that display answers now.
#
# The answer is asked of xkbcomp, which the server itself needs: it is
# there wherever Xvfb is.

: "${xserver_attempts:=5}"
: "${xserver_number_within:=${OSTRA_WAIT_SECONDS:-60}}"
: "${xserver_answer_within:=${OSTRA_WAIT_SECONDS:-60}}"
xserver_display=""
xserver_pid=""
xserver_pids=""
xserver_count=0
xserver_logs=""

# Whether a process of ours has ended (it may still wait to be reaped).
xserver_gone() {
    case "$(sed -n 's/^.*) \(.\).*$/\1/p' "/proc/$1/stat" 2>/dev/null)" in
        '' | Z | X) return 0 ;;
    esac
    return 1
}

# Ends a server (politely first, then not) and reaps it, within bounds.
xserver_end() {
    local i=0
    kill "$1" 2>/dev/null || true
    while ! xserver_gone "$1" && [ "$i" -lt 50 ]; do
        sleep 0.1
        i=$((i + 1))
    done
    xserver_gone "$1" || kill -KILL "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    local rest="" p
    for p in $xserver_pids; do
        [ "$p" = "$1" ] || rest="$rest $p"
    done
    xserver_pids=$rest
}

# xserver_until SECONDS PID COMMAND...: runs the command every tenth of a
# second until it succeeds (0), the server ends (1) or the time is up (2).
xserver_until() {
    local deadline=$(($(date +%s) + $1)) pid="$2"
    shift 2
    until "$@"; do
        xserver_gone "$pid" && return 1
        [ "$(date +%s)" -lt "$deadline" ] || return 2
        sleep 0.1
    done
}

# Whether the server has named its display: the number comes with a
# newline, perhaps in a write of its own.
xserver_named() {
    [ "$(wc -l <"$1")" -ge 1 ]
}

# Whether a server answers on a display (":N") now.
xserver_answers() {
    timeout 5 xkbcomp -w 0 "$1" - >/dev/null 2>&1
}

xserver_said() {
    local log
    for log in $xserver_logs; do
        [ -s "$log" ] || continue
        echo "--- $log (its end) ---"
        tail -n 20 "$log"
    done
}

xserver_start() {
    local folder="$1" attempt=1 pid number why waited
    shift
    xserver_count=$((xserver_count + 1))
    local log="$folder/xvfb.$xserver_count.log" numbers="$folder/xvfb.$xserver_count.display"
    xserver_logs="$xserver_logs $log"
    : >"$log"
    while :; do
        : >"$numbers"
        echo "== attempt $attempt: Xvfb -displayfd 3 -noreset -nolisten tcp $*" >>"$log"
        Xvfb -displayfd 3 -noreset -nolisten tcp "$@" 3>"$numbers" 2>>"$log" >/dev/null </dev/null &
        pid=$!
        xserver_pids="$xserver_pids $pid"
        why=""
        waited=0
        xserver_until "$xserver_number_within" "$pid" xserver_named "$numbers" || waited=$?
        case "$waited" in
            1) why="died at start" ;;
            2) why="named no display within $xserver_number_within s" ;;
        esac
        if [ -z "$why" ]; then
            number=$(head -n 1 "$numbers")
            case "$number" in
                '' | *[!0-9]*) why="named no display but '$number'" ;;
            esac
        fi
        if [ -z "$why" ]; then
            xserver_until "$xserver_answer_within" "$pid" xserver_answers ":$number" || waited=$?
            case "$waited" in
                1) why="died before it answered on :$number" ;;
                2) why="did not answer on :$number within $xserver_answer_within s" ;;
            esac
        fi
        if [ -z "$why" ]; then
            xserver_display=":$number"
            xserver_pid=$pid
            return 0
        fi
        xserver_end "$pid"
        echo "== attempt $attempt: $why" >>"$log"
        if [ "$attempt" -ge "$xserver_attempts" ]; then
            echo "xserver: no X server of our own answered after $attempt attempts; the last one" \
                "$why. What it said:" >&2
            tail -n 20 "$log" >&2
            return 1
        fi
        echo "xserver: Xvfb $why; starting another" >&2
        attempt=$((attempt + 1))
    done
}

xserver_stop() {
    local pid
    for pid in $xserver_pids; do
        xserver_end "$pid"
    done
    xserver_display=""
    xserver_pid=""
}
