#!/bin/sh
# The source package's build dependencies (debian/control) and the
# packages make's commands install (scripts/install-deps.sh) say the same:
# every package building and running needs (make run's set, but for the
# compiler and make, which build-essential brings) is a build dependency,
# and every build dependency is in make run's or make test's set, those the
# tests need marked <!nocheck>:
#
#     build_depends_check.sh SOURCE_DIR
set -u
source=$1
status=0
# Build-Depends, one a line: "name" or "name <!nocheck>", versions dropped.
depends=$(sed -n '/^Build-Depends:/,/^[A-Z]/p' "$source/debian/control" | sed '$d' |
    sed -e 's/^Build-Depends://' -e 's/([^)]*)//g' | tr ',' '\n' |
    sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' -e 's/[[:space:]][[:space:]]*/ /g' | grep -v '^$')
run=$(sh "$source/scripts/install-deps.sh" --list run)
test=$(sh "$source/scripts/install-deps.sh" --list test)
for package in $run; do
    case "$package" in g++ | make) continue ;; esac
    printf '%s\n' "$depends" | grep -q -E "^$package( |$)" ||
        { echo "debian/control: $package (make run's set) is not a build dependency"; status=1; }
done
printf '%s\n' "$depends" | while read -r package restriction; do
    [ "$package" = debhelper-compat ] && continue
    printf '%s\n' "$run" | grep -qx "$package" && continue
    printf '%s\n' "$test" | grep -qx "$package" ||
        { echo "debian/control: $package is in neither make run's nor make test's set"; exit 1; }
    [ "$restriction" = "<!nocheck>" ] ||
        { echo "debian/control: $package, which only the tests need, is not marked <!nocheck>"; exit 1; }
done || status=1
[ "$status" -eq 0 ] && echo "debian/control's build dependencies and install-deps.sh's sets agree"
exit "$status"
