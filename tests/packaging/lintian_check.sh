#!/bin/sh
# The Debian packages of the source as it is (source and binary, built by
# scripts/debian-package.sh as make package builds them) pass lintian with no
# error and no warning; pedantic and informational tags (with their
# explanations) are printed, and pass (PACKAGE: the package's name):
#
#     lintian_check.sh SOURCE_DIR PACKAGE
set -u
source=$1
package=$2
work=$(mktemp -d)
# shellcheck source=../support/cleanup.sh
. "$(dirname "$0")/../support/cleanup.sh"
remove_work() { rm -rf "$work"; }
cleanup_on_exit remove_work
if ! sh "$source/scripts/debian-package.sh" "$work/packages" >"$work/build.log" 2>&1; then
    tail -n 60 "$work/build.log"
    echo "the packages could not be built (scripts/debian-package.sh)"
    exit 1
fi
set -- "$work"/packages/"$package"_*.changes
echo "lintian $(basename "$1") (the source and binary packages):"
lintian --pedantic --display-info --info "$1" >"$work/lintian.txt" 2>&1
status=$?
grep -v 'running with root privileges' "$work/lintian.txt"
[ "$status" -eq 0 ] || { echo "lintian failed ($status)"; exit 1; }
# Errors and warnings fail, but for the one that only the distribution can
# clear: the first upload of a package closes the bug that announced it.
if grep -E '^[EW]: ' "$work/lintian.txt" | grep -v -E "^W: $package: initial-upload-closes-no-bugs " >/dev/null; then
    echo "lintian: errors or warnings"
    exit 1
fi
echo "lintian: no error, no warning (but initial-upload-closes-no-bugs, which only the distribution can clear)"
