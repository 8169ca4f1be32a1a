# The end of a script, however it ends. Sourced by the shell scripts that
# start something or make a scratch folder (". tests/support/cleanup.sh").
#
#   cleanup_on_exit FUNCTION
#       Runs FUNCTION once when the script ends: at its exit, at a failure
#       under set -e, or on INT, TERM, HUP or PIPE (which end the script
#       with 130, 143, 129 or 141, as the signal would, but through the
#       exit). FUNCTION finds the script's status in $status; the script
#       then exits with that status. FUNCTION must not fail on what is
#       already gone: it may run after any step.
#
#   cleanup_wait COMMAND...
#       Runs COMMAND in the background and waits for it, so that a signal
#       ends the script at once (a shell runs a trap only once the command
#       in the foreground has ended, and a wait may be long). The status is
#       COMMAND's; when the script ends first, its cleanup ends COMMAND
#       before FUNCTION runs. For what COMMAND prints, send it to a file: a
#       command substitution is a foreground command too.

cleanup_on_exit() {
    cleanup_function=$1
    trap cleanup_run EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    trap 'exit 129' HUP
    trap 'exit 141' PIPE
}

cleanup_wait() {
    "$@" &
    cleanup_waited=$!
    cleanup_status=0
    wait "$cleanup_waited" || cleanup_status=$?
    cleanup_waited=""
    return "$cleanup_status"
}

cleanup_run() {
    status=$?
    trap - EXIT INT TERM HUP PIPE
    if [ -n "${cleanup_waited:-}" ]; then
        kill "$cleanup_waited" 2>/dev/null || true
        wait "$cleanup_waited" 2>/dev/null || true
    fi
    "$cleanup_function" || true
    exit "$status"
}
