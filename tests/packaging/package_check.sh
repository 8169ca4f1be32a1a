#!/bin/sh
# The Debian package on a clean system:
#
#     sh tests/packaging/package_check.sh PACKAGE_DIR BUILD_DIR    (make package-check)
#
# (the package make package made in PACKAGE_DIR, and BUILD_DIR's program)
#
# Builds a minimal Debian root of this machine's own release with mmdebstrap
# from this machine's own apt sources, installs the package there with apt (so that apt must find every
# dependency from the package's own Depends), starts the installed program on
# a bare Xvfb and checks that its window is, pixel for pixel, the window the
# build tree's program shows, and that it says nothing on stderr; runs
# --version there; purges the package and checks that none of its files is
# left. Needs root (mmdebstrap, namespaces, mounts) and no network but the
# package registry. Cleans up after itself whatever happens.
set -eu

[ $# -eq 2 ] || { echo "usage: $0 PACKAGE_DIR BUILD_DIR" >&2; exit 2; }
packages=$(realpath "$1")
build=$(realpath "$2")
# The program's name (its package's too) and where its window opens and its
# size, as the program gave them to the build.
facts=$build/harness-facts/harness_facts.sh
[ -r "$facts" ] || { echo "$0: no facts of the program in $build: build it with -DOSTRA_HARNESS_FACTS=ON" >&2; exit 1; }
. "$facts"
deb=$(ls "$packages"/"$ostra_program"_*_"$(dpkg --print-architecture)".deb 2>/dev/null | head -n 1)
built=$build/app/$ostra_program
[ -n "$deb" ] && [ -f "$deb" ] || { echo "$0: no package in $packages: run make package first" >&2; exit 1; }
[ -x "$built" ] || { echo "$0: no program in $build: build it first" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (mmdebstrap, chroot and mounts)" >&2; exit 1; }
for tool in mmdebstrap Xvfb xwd convert compare; do
    command -v "$tool" >/dev/null 2>&1 ||
        { echo "$0: $tool is missing (sh scripts/install-deps.sh package-check)" >&2; exit 1; }
done

support=$(cd "$(dirname "$0")/../support" && pwd)
# shellcheck source=../support/cleanup.sh
. "$support/cleanup.sh"
# shellcheck source=../support/debian_root.sh
. "$support/debian_root.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/ostra-package-check.XXXXXX")
root=$work/root
program=""
cleanup() {
    # shellcheck disable=SC2086
    debian_root_end $program
    /usr/bin/python3 "$support/xserver.py" stop "$work"
    debian_root_remove "$work" "$root" "package check"
}
cleanup_on_exit cleanup

say() { echo "package check: $*"; }
fail() { echo "package check: FAIL: $*" >&2; exit 1; }
# The budget of every wait, in seconds.
wait_seconds=${OSTRA_WAIT_SECONDS:-60}

debian_root_make "" "$root" "$work/mmdebstrap.log" || fail "no Debian root"

say "installing $(basename "$deb") with apt"
cp "$deb" "$root/tmp/package.deb"
# A command in the root (in namespaces of its own, with /proc and a /run),
# in a bare environment with the given variables. Call it in a subshell.
in_root() {
    debian_root_run "$root" "" "$@"
}
(in_root apt-get update) >"$work/update.log" 2>&1 ||
    { cat "$work/update.log" >&2; fail "apt-get update failed in the root"; }
(in_root DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends /tmp/package.deb) >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "apt could not install the package"; }
grep -E '^[0-9]+ upgraded, [0-9]+ newly installed' "$work/install.log" | sed 's/^/package check: apt: /'
rm "$root/tmp/package.deb"
(in_root dpkg-query -L "$ostra_program") >"$work/files"

version=$(in_root /usr/bin/"$ostra_program" --version 2>&1) ||
    fail "$ostra_program --version failed: $version"
say "$ostra_program --version: $version"

# A bare X server (no window manager) for the installed program and one for
# the build tree's, the same size. The program inside the root reaches it by
# its abstract socket.
mkdir -m 0700 "$root/tmp/runtime"

# A frame of the window's place on display $1, as $work/$2.png.
frame() {
    DISPLAY=$1 xwd -root -silent >"$work/$2.xwd" || fail "no screenshot of $1"
    convert "$work/$2.xwd" -crop "${ostra_converter_width}x${ostra_converter_height}+${ostra_converter_x}+${ostra_converter_y}" +repage "$work/$2.png"
    rm "$work/$2.xwd"
}

# In how many pixels two frames differ.
differ() {
    compare -metric AE "$1" "$2" null: 2>&1 || true
}

# Waits, within the budget, for the program's window to be drawn: its place
# stops being the screen's black, and two frames of it in a row are the same.
wait_for_window() {
    deadline=$(($(date +%s) + wait_seconds))
    until DISPLAY=$1 xwd -root -silent >"$work/probe.xwd" 2>/dev/null &&
        [ "$(convert "$work/probe.xwd" -crop 1x1+282+406 +repage -format '%[hex:p{0,0}]' info:)" != 000000 ]; do
        [ "$(date +%s)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
    frame "$1" probe.1
    while :; do
        sleep 0.25
        frame "$1" probe.2
        [ "$(differ "$work/probe.1.png" "$work/probe.2.png")" = 0 ] && return 0
        [ "$(date +%s)" -lt "$deadline" ] || return 1
        mv "$work/probe.2.png" "$work/probe.1.png"
    done
}

installed_display=$(/usr/bin/python3 "$support/xserver.py" start "$work" -screen 0 1024x768x24) ||
    fail "no X server for the installed program"
say "starting the installed program on a bare Xvfb ($installed_display)"
(in_root HOME=/root LANG=C.UTF-8 XDG_RUNTIME_DIR=/tmp/runtime DISPLAY="$installed_display" \
    /usr/bin/"$ostra_program") >"$work/installed.out" 2>"$work/installed.err" &
program=$!
wait_for_window "$installed_display" || fail "the installed program showed no window: $(cat "$work/installed.err")"
# The caret blinks: a few frames, a quarter of a second apart, which the
# build tree's window must match one of.
for i in 1 2 3 4 5 6 7 8; do
    frame "$installed_display" "installed.$i"
    sleep 0.25
done
debian_root_end "$program"
program=""
[ ! -s "$work/installed.err" ] || fail "the installed program complained on stderr: $(cat "$work/installed.err")"
[ ! -s "$work/installed.out" ] || fail "the installed program printed: $(cat "$work/installed.out")"
say "the installed program said nothing on stderr"

built_display=$(/usr/bin/python3 "$support/xserver.py" start "$work" -screen 0 1024x768x24) ||
    fail "no X server for the build tree's program"
mkdir -m 0700 "$work/runtime"
env -i PATH=/usr/bin:/bin HOME="$work" LANG=C.UTF-8 XDG_RUNTIME_DIR="$work/runtime" \
    DISPLAY="$built_display" QT_QPA_PLATFORM=xcb "$built" >/dev/null 2>&1 &
program=$!
wait_for_window "$built_display" || fail "the build tree's program showed no window"
# Its frames until one is one of the installed program's, within the budget.
best=""
i=0
deadline=$(($(date +%s) + wait_seconds))
while [ "$best" != 0 ] && [ "$(date +%s)" -lt "$deadline" ]; do
    i=$((i + 1))
    frame "$built_display" "built.$i"
    for a in "$work"/installed.*.png; do
        pixels=$(differ "$a" "$work/built.$i.png")
        [ -z "$best" ] || [ "$pixels" -lt "$best" ] 2>/dev/null && best=$pixels && pair="$a $work/built.$i.png"
    done
    [ "$best" = 0 ] || sleep 0.25
done
kill "$program"
wait "$program" 2>/dev/null || true
program=""

if [ "$best" != 0 ]; then
    keep=${PACKAGE_CHECK_KEEP:-${TMPDIR:-/tmp}}
    # shellcheck disable=SC2086
    cp $pair "$keep/" 2>/dev/null || true
    fail "the installed program's window differs from the build tree's in $best pixels (closest frames kept in $keep)"
fi
cp "$work/installed.1.png" "${PACKAGE_CHECK_SCREENSHOT:-/dev/null}" 2>/dev/null || true
say "the installed program's window is the build tree's, pixel for pixel"

say "purging the package"
(in_root DEBIAN_FRONTEND=noninteractive apt-get purge -y ostra-varnik) >"$work/purge.log" 2>&1 ||
    { cat "$work/purge.log" >&2; fail "apt could not purge the package"; }
left=""
while read -r path; do
    [ -f "$root$path" ] || [ -L "$root$path" ] && left="$left $path"
done <"$work/files"
# Folders of its own (not shared with other packages) must be gone too.
for folder in /usr/share/doc/ostra-varnik; do
    [ -e "$root$folder" ] && left="$left $folder"
done
[ -z "$left" ] || fail "files left after the purge:$left"
say "purged: none of its $(wc -l <"$work/files") paths is left"
say "passed"
