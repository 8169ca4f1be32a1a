#!/bin/sh
# The Debian source and binary packages, as the distribution builds them
# (debian/: dpkg-buildpackage, debhelper with CMake and Ninja), from the
# files git knows, as they are in the working tree:
#
#     sh scripts/debian-package.sh OUT_DIR    (make package)
#
# OUT_DIR gets the upstream tarball, the .dsc and the Debian tarball, the
# .deb (and its -dbgsym), the .buildinfo and the .changes; the build itself
# runs in a copy of the source there (which is removed), so the working tree
# gets nothing. The tests are left to make test (DEB_BUILD_OPTIONS and
# DEB_BUILD_PROFILES nocheck) unless the caller sets DEB_BUILD_OPTIONS.
#
# The same source gives the same bytes wherever, whenever and by whomever it
# is built: SOURCE_DATE_EPOCH, when the caller gives none, is the last
# commit's time (without git, debian/changelog's), files are packed with
# fixed modes (umask 022), and the build's paths never reach the program.
set -eu
[ $# -eq 1 ] || { echo "usage: $0 OUT_DIR" >&2; exit 2; }
cd "$(dirname "$0")/.."
out=$(realpath -m "$1")
umask 022

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || dpkg-parsechangelog -S Timestamp)
fi
export SOURCE_DATE_EPOCH
if [ -z "${DEB_BUILD_OPTIONS+set}" ]; then
    export DEB_BUILD_OPTIONS=nocheck DEB_BUILD_PROFILES="${DEB_BUILD_PROFILES:-nocheck}"
fi

name=$(dpkg-parsechangelog -S Source)
version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
tree=$out/$name-$upstream

rm -rf "$out"
mkdir -p "$out"
# shellcheck source=../tests/support/cleanup.sh
. tests/support/cleanup.sh
remove_copy() { rm -rf "$tree" "$out/files"; }
cleanup_on_exit remove_copy

# The files of the source: those git knows (tracked, or new and not ignored)
# that are there; without git, everything but the build folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard |
        xargs -0 -r sh -c 'for f; do [ -f "$f" ] || [ -L "$f" ] && printf "%s\n" "$f"; done; :' sh
else
    find . -path './build*' -prune -o -path ./.git -prune -o \( -type f -o -type l \) -print | sed 's,^\./,,'
fi | LC_ALL=C sort -u >"$out/files"

# The upstream tarball (debian/ aside), with names in order, the source's
# time, no owner, and modes that do not depend on the umask of the checkout.
grep -v '^debian/' "$out/files" |
    tar --create --files-from=- --no-recursion --verbatim-files-from --sort=name --format=gnu \
        --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner --mode='go=u-w' \
        --transform="s,^,$name-$upstream/," |
    xz -6 --threads=1 >"$out/${name}_$upstream.orig.tar.xz"
mkdir "$tree"
tar --extract --file="$out/${name}_$upstream.orig.tar.xz" --directory="$out"
grep '^debian/' "$out/files" |
    tar --create --files-from=- --no-recursion --verbatim-files-from --mode='go=u-w' |
    tar --extract --directory="$tree"

cd "$tree"
dpkg-buildpackage -us -uc "-J${JOBS:-$(nproc)}"
