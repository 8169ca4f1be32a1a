#!/bin/sh
# The README's commands on a machine that has nothing but make and git:
#
#     sh .ci/fresh_root.sh [--suite SUITE] [COMMAND...]
#                            (as root; default: run test, on this machine's
#                            own release)
#
# Builds a minimal Debian root of the release SUITE (a codename: bookworm,
# trixie, sid...) with mmdebstrap from this machine's own apt sources (make
# and git in it, nothing else), clones this repository's committed HEAD into
# it and runs there, as root and in the bare environment of a CI runner,
# exactly what the README says:
#
#   make run    on an X server this script brings as the user's desktop: the
#               converter's window must map; then F3 ends it, and make run
#               must end with status 0;
#   make test   every test, leaving nothing in its temporary folder;
#   make COMMAND for any other of the README's commands (package,
#               package-check, bench, fuzz, sanitize...): it must succeed.
#
# Each command installs its own packages in the root, so a missing install
# step fails here. The
# root lives in mount and PID namespaces of its own: when this script ends,
# however it ends, every process started in the root is ended and every
# mount below it is gone; then the root is removed.
set -eu
cd "$(dirname "$0")/.."
source=$(pwd)
[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (mmdebstrap, chroot and mounts)" >&2; exit 1; }
suite=""
if [ "${1:-}" = --suite ]; then
    [ $# -ge 2 ] || { echo "usage: $0 [--suite SUITE] [COMMAND...]" >&2; exit 2; }
    suite=$2
    shift 2
fi
[ $# -gt 0 ] || set -- run test
for tool in mmdebstrap unshare Xvfb xdotool; do
    command -v "$tool" >/dev/null 2>&1 ||
        { echo "$0: $tool is missing (sh scripts/install-deps.sh fresh-root)" >&2; exit 1; }
done
# shellcheck source=../tests/support/cleanup.sh
. tests/support/cleanup.sh
# shellcheck source=../tests/support/debian_root.sh
. tests/support/debian_root.sh

wait_budget=${OSTRA_WAIT_SECONDS:-60}
work=$(mktemp -d "${TMPDIR:-/tmp}/ostra-fresh-root.XXXXXX")
root=$work/root
inside=""
xserver=tests/support/xserver.py
driver=tests/support/drive_window.py
# The program's windows' class: its name, as CMakeLists.txt states it (the
# root's build is not asked for the facts the tests read).
program=$(sed -n 's/^set(OSTRA_PROGRAM \(.*\))$/\1/p' CMakeLists.txt)
cleanup() {
    # shellcheck disable=SC2086
    debian_root_end $inside
    /usr/bin/python3 "$xserver" stop "$work"
    debian_root_remove "$work" "$root" "fresh root"
}
cleanup_on_exit cleanup

say() { echo "fresh root: $*"; }
fail() { echo "fresh root: FAIL: $*" >&2; exit 1; }
elapsed() { echo "$(($(date +%s) - started)) s"; }

started=$(date +%s)
debian_root_make "$suite" "$root" "$work/mmdebstrap.log" --include=make,git || fail "no Debian root"
say "root made in $(elapsed)"

# The repository goes in read-only, to be cloned from.
mkdir -p "$root/mnt/source" "$root/root"
git -C "$source" rev-parse --verify HEAD >/dev/null || fail "no commit to clone"

# A shell command in the root, with the source at /mnt/source, from the bare
# environment of a CI runner. Call it in a subshell.
in_root() {
    debian_root_run "$root" "$source" HOME=/root USER=root LOGNAME=root CI=true "$@"
}

(in_root git clone --quiet /mnt/source /root/ostra-varnik) || fail "git clone failed in the root"
say "cloned $(git -C "$source" rev-parse --short HEAD) into the root"

for command in "$@"; do
    case "$command" in
        run)
            xserver_display=$(/usr/bin/python3 "$xserver" start "$work" -screen 0 1024x768x24) ||
                fail "no X server for the desktop"
            say "make run on $xserver_display"
            (in_root sh -c "cd /root/ostra-varnik && DISPLAY=$xserver_display make run") \
                >"$work/run.log" 2>&1 &
            inside=$!
            # The build comes first: its time is the command's, bounded by
            # the stage's own timeout; the window, once built, within the
            # budget. The sessions' window driver finds it and presses F3
            # (a window it waited for in $work/found); a signal ends the
            # script in the middle of a wait.
            drive() { cleanup_wait /usr/bin/python3 "$driver" "$xserver_display" "$inside" --class "$program" "$@" >"$work/found"; }
            drive --within 0 window ||
                { cat "$work/run.log" >&2; fail "make run ended before its window mapped"; }
            window=$(cat "$work/found")
            say "the converter's window mapped ($(elapsed)); pressing F3"
            { drive focus --sync "$window" && drive key F3; } || fail "could not press F3 in the window"
            drive --within "$wait_budget" ended ||
                { cat "$work/run.log" >&2; fail "F3 did not end the program within $wait_budget s"; }
            status=0
            wait "$inside" || status=$?
            inside=""
            [ "$status" -eq 0 ] || { tail -n 40 "$work/run.log" >&2; fail "make run ended with status $status"; }
            grep '^Installing for' "$work/run.log" | sed 's/^/fresh root: make run: /' || true
            /usr/bin/python3 "$xserver" stop "$work"
            say "make run: built, the window mapped, F3 ended it ($(elapsed))"
            ;;
        test)
            # The packages first, from the network; then the tests in a
            # network namespace of their own, so that the X servers and
            # buses they start meet no others of this machine's.
            say "make test"
            (in_root sh -c 'mkdir -p /tmp/ci && cd /root/ostra-varnik && sh scripts/install-deps.sh test &&
                TMPDIR=/tmp/ci unshare --net make test &&
                left=$(find /tmp/ci -mindepth 1 -maxdepth 1 | head -n 20) &&
                if [ -n "$left" ]; then echo "the tests left this in the temporary folder:" >&2;
                    echo "$left" >&2; exit 1; fi') || fail "make test failed"
            say "make test passed ($(elapsed))"
            ;;
        *)
            say "make $command"
            (in_root sh -c "cd /root/ostra-varnik && make $command") || fail "make $command failed"
            say "make $command passed ($(elapsed))"
            ;;
    esac
done
say "passed ($(elapsed))"
