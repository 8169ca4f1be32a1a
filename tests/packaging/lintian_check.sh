#!/bin/sh
# The Debian package of a build passes lintian with no error and no
# warning (pedantic and informational tags are printed, and pass):
#
#     lintian_check.sh BUILD_DIR
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "cpack could not make the package"
    exit 1
fi
set -- "$work"/ostra-varnik_*.deb
echo "lintian $(basename "$1"):"
lintian --pedantic --info --fail-on error,warning "$1" >"$work/lintian.txt" 2>&1
status=$?
grep -v 'running with root privileges' "$work/lintian.txt"
[ "$status" -eq 0 ] && echo "lintian: no error, no warning"
exit "$status"
