#!/bin/sh
# Installs the Debian packages one or more commands need, when one is
# missing, and nothing more:
#
#     sh scripts/install-deps.sh COMMAND...
#
# (COMMAND: run test sanitize fuzz bench package package-check windows)
#
# run      building and running the program
# test     run, and every tool the tests use (make test), GNOME's compositor
#          and PipeWire among them; also a German and a French locale, for
#          the tests of regional settings
# sanitize test, built with the sanitizers (GCC's own runtime)
# fuzz     run, and Clang with libFuzzer
# bench    run, and Google Benchmark, XCB and the X server the timings use
# package  run, and what turns the build into a Debian package
# package-check package, and what builds a minimal Debian root and compares
#          the installed program's window with the build tree's
# windows  run, and the MinGW-w64 cross compilers, what fetches and builds
#          Debian's Qt source for Windows, NSIS for the installer, Wine and
#          the X server its tests run the program on
#
# As root it installs what is missing; otherwise it prints the apt-get line
# that would, and stops.
set -eu

usage="usage: $0 run|test|sanitize|fuzz|bench|package|package-check|windows..."
[ $# -ge 1 ] || { echo "$usage" >&2; exit 2; }

BUILD="g++ make cmake ninja-build pkgconf qt6-l10n-tools
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-wayland qt6-translations-l10n fonts-liberation2
  libfontconfig-dev"
TEST="libgtest-dev libgmock-dev googletest locales python3 python3-fonttools
  desktop-file-utils appstream devscripts
  xvfb openbox xdotool x11-utils xclip dbus-daemon at-spi2-core python3-pyatspi
  weston valgrind strace man-db lintian
  mutter pipewire wireplumber gstreamer1.0-pipewire gstreamer1.0-tools gstreamer1.0-plugins-good
  python3-gi python3-xlib"
FUZZ="clang libclang-rt-14-dev"
BENCH="libbenchmark-dev libxcb1-dev libxcb-damage0-dev xvfb x11-utils dbus-daemon valgrind"
PACKAGE="dpkg-dev file"
PACKAGE_CHECK="$PACKAGE mmdebstrap xvfb x11-apps imagemagick"
WINDOWS="g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-x86-64-dev dpkg-dev nsis wine wine64 python3 python3-xlib
  xvfb openbox xdotool x11-utils xclip locales"

packages=$BUILD
locales=""
for command in "$@"; do
    case "$command" in
        run) ;;
        test | sanitize) packages="$packages $TEST"; locales="de_DE fr_FR" ;;
        fuzz) packages="$packages $FUZZ" ;;
        bench) packages="$packages $BENCH" ;;
        package) packages="$packages $PACKAGE" ;;
        package-check) packages="$packages $PACKAGE_CHECK" ;;
        windows) packages="$packages $WINDOWS"; locales="$locales de_DE" ;;
        *) echo "$0: unknown command '$command'" >&2; echo "$usage" >&2; exit 2 ;;
    esac
done

missing=""
for package in $(printf '%s\n' $packages | sort -u); do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = "installed" ] || missing="$missing $package"
done

if [ -n "$missing" ]; then
    line="apt-get install -y --no-install-recommends$missing"
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages for '$*'. Run as root: apt-get update && $line" >&2
        exit 1
    fi
    echo "Installing for '$*':$missing"
    apt-get update
    DEBIAN_FRONTEND=noninteractive $line
fi

# The tests of regional settings switch to locales with a decimal comma.
for name in $locales; do
    if ! locale -a 2>/dev/null | grep -qi "^$name\.utf-\?8\$"; then
        if [ "$(id -u)" -eq 0 ]; then
            localedef -i "$name" -f UTF-8 "$name.UTF-8"
        else
            echo "Missing the $name.UTF-8 locale. Run as root: localedef -i $name -f UTF-8 $name.UTF-8" >&2
            exit 1
        fi
    fi
done
