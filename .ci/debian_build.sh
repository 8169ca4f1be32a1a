#!/bin/sh
# The Debian source package as the distribution's own tools take it, on a
# clean root:
#
#     sh .ci/debian_build.sh PACKAGE_DIR [--nocheck]
#                            (as root; PACKAGE_DIR from make package)
#
# Makes a clean Debian root for building (mmdebstrap's buildd variant, from
# this machine's own apt sources), unpacks the source package make package
# made (the .dsc in PACKAGE_DIR) there, installs its build dependencies
# with apt and builds it as a user that is not root, with its tests (what
# sbuild does); checks that the .deb has the same bytes as make package's
# (built here without the tests, with the time its .buildinfo records); then
# runs the package's autopkgtests (debian/tests) in that root against the
# package installed there (autopkgtest's null backend). The root lives in
# mount and PID namespaces of its own and is removed at the end, whatever
# happens.
#
# With --nocheck the build leaves the tests out (the nocheck option and
# build profile, so that their build dependencies are not even installed):
# CI does, since its other stages run the same tests on clean roots already.
set -eu
cd "$(dirname "$0")/.."
[ $# -eq 1 ] || { [ $# -eq 2 ] && [ "$2" = --nocheck ]; } ||
    { echo "usage: $0 PACKAGE_DIR [--nocheck]" >&2; exit 2; }
packages=$(realpath "$1")
options="parallel=$(nproc)" profiles="" profile_option=""
if [ "${2:-}" = --nocheck ]; then
    options="nocheck $options" profiles=nocheck profile_option="-Pnocheck"
fi
[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (mmdebstrap, chroot and mounts)" >&2; exit 1; }
for tool in mmdebstrap unshare; do
    command -v "$tool" >/dev/null 2>&1 ||
        { echo "$0: $tool is missing (sh scripts/install-deps.sh debian-build)" >&2; exit 1; }
done
# The source package's name, as debian/control states it.
name=$(sed -n 's/^Source: //p' "$(dirname "$0")/../debian/control")
dsc=$(ls "$packages"/"$name"_*.dsc 2>/dev/null | head -n 1)
[ -n "$dsc" ] || { echo "$0: no source package in $packages: run make package first" >&2; exit 1; }
architecture=$(dpkg --print-architecture)
version=$(sed -n 's/^Version: //p' "$dsc")
upstream=${version%-*}
# shellcheck source=../tests/support/cleanup.sh
. tests/support/cleanup.sh
# shellcheck source=../tests/support/debian_root.sh
. tests/support/debian_root.sh

work=$(mktemp -d "${TMPDIR:-/tmp}/ostra-debian-build.XXXXXX")
root=$work/root
cleanup() {
    debian_root_remove "$work" "$root" "debian build"
}
cleanup_on_exit cleanup

say() { echo "debian build: $*"; }
fail() { echo "debian build: FAIL: $*" >&2; exit 1; }
started=$(date +%s)
elapsed() { echo "$(($(date +%s) - started)) s"; }

debian_root_make "" "$root" "$work/mmdebstrap.log" --variant=buildd || fail "no Debian root"
say "clean root made ($(elapsed))"

# A shell command in the root, in a bare environment. Call it in a subshell.
in_root() {
    debian_root_run "$root" "" LANG=C.UTF-8 "$@"
}

# The builder: a user of its own with no home, as on the distribution's
# build machines.
echo "builder:x:2000:2000:builder:/nonexistent:/bin/sh" >>"$root/etc/passwd"
echo "builder:x:2000:" >>"$root/etc/group"
mkdir -p "$root/build"
cp "$dsc" "$packages"/"$name"_"$upstream".orig.tar.* "$packages"/"$name"_"$version".debian.tar.* \
    "$root/build/"
chown -R 2000:2000 "$root/build"
(in_root chroot --userspec=2000:2000 / sh -c "cd /build && dpkg-source -x $(basename "$dsc") source") \
    >"$work/unpack.log" 2>&1 || { cat "$work/unpack.log" >&2; fail "dpkg-source -x failed"; }

(in_root sh -c 'apt-get update && DEBIAN_FRONTEND=noninteractive apt-get build-dep -y '"$profile_option"' /build/source') \
    >"$work/build-dep.log" 2>&1 || { tail -n 40 "$work/build-dep.log" >&2; fail "the build dependencies"; }
say "build dependencies installed ($(elapsed)): $(grep -E '^[0-9]+ upgraded' "$work/build-dep.log")"

# The same time as make package's build, so that the two can be compared.
epoch=$(sed -n 's/^ SOURCE_DATE_EPOCH="\(.*\)"$/\1/p' "$packages"/"$name"_"$version"_"$architecture".buildinfo)
say "dpkg-buildpackage -us -uc -b, as builder, $([ -n "$profiles" ] && echo without || echo with) the tests (SOURCE_DATE_EPOCH=$epoch)"
status=0
(in_root chroot --userspec=2000:2000 / env HOME=/nonexistent SOURCE_DATE_EPOCH="$epoch" \
    DEB_BUILD_OPTIONS="$options" ${profiles:+DEB_BUILD_PROFILES="$profiles"} sh -c 'cd /build/source && dpkg-buildpackage -us -uc -b') \
    >"$work/build.log" 2>&1 || status=$?
grep -E 'tests passed, [0-9]+ tests? failed|^Total Test time|^The following tests FAILED|Failed  *[0-9.]+ sec|\*\*\*Failed' \
    "$work/build.log" | sed 's/^/debian build: dh_auto_test: /' || true
tail -n 8 "$work/build.log" | sed 's/^/debian build: log: /'
[ "$status" -eq 0 ] || { tail -n 80 "$work/build.log" >&2; fail "dpkg-buildpackage failed ($status)"; }
say "built ($(elapsed))"

deb="$name"_"$version"_"$architecture".deb
if cmp -s "$root/build/$deb" "$packages/$deb"; then
    say "$deb: the same bytes as make package's ($(sha256sum <"$packages/$deb" | cut -c1-16))"
else
    command -v diffoscope >/dev/null 2>&1 &&
        diffoscope --no-progress --text - "$packages/$deb" "$root/build/$deb" | head -n 100 >&2
    fail "$deb differs from make package's"
fi

say "autopkgtest (null backend) in the root"
(in_root sh -c 'DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends autopkgtest') \
    >"$work/autopkgtest-install.log" 2>&1 ||
    { tail -n 40 "$work/autopkgtest-install.log" >&2; fail "autopkgtest could not be installed"; }
status=0
(in_root sh -c "autopkgtest --no-built-binaries /build/$deb /build/source -- null") \
    >"$work/autopkgtest.log" 2>&1 || status=$?
sed -n '/@@@@@@@@@@@@@@@@@@@@ summary/,$p' "$work/autopkgtest.log" |
    grep -E '@@@ summary|^[^ ]+ +(PASS|FAIL|SKIP|FLAKY|NEUTRAL)' | sed 's/^/debian build: /'
grep -q '@@@@@@@@@@@@@@@@@@@@ summary' "$work/autopkgtest.log" || status=1
[ "$status" -eq 0 ] || { tail -n 60 "$work/autopkgtest.log" >&2; fail "autopkgtest failed ($status)"; }
say "passed ($(elapsed))"
