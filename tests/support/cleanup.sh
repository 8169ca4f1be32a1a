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

cleanup_on_exit() {
    cleanup_function=$1
    trap cleanup_run EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    trap 'exit 129' HUP
    trap 'exit 141' PIPE
}

cleanup_run() {
    status=$?
    trap - EXIT INT TERM HUP PIPE
    "$cleanup_function" || true
    exit "$status"
}
