#!/bin/sh
# Installs the Debian packages one or more commands need, when one is
# missing, and nothing more:
#
#     sh scripts/install-deps.sh COMMAND...
#     sh scripts/install-deps.sh --list COMMAND...   # the packages, one a line
#
# (COMMAND: run test sanitize fuzz bench package package-check fresh-root
# debian-build reproducible windows windows-test). Each command's set is whole in itself: it never counts on
# another command having run first.
#
# run      building and running the program
# test     run, and every tool the tests use (make test), GNOME's compositor
#          and PipeWire among them, and the face the font tests compare
#          against; also a German and a French locale, for the tests of
#          regional settings
# sanitize test, built with the sanitizers (GCC's own runtime)
# fuzz     run, and Clang with libFuzzer
# bench    run, and Google Benchmark, XCB, and the X server and the Wayland
#          compositor (Weston) the timings use
# package  run, and what builds the Debian source and binary packages
#          (dpkg-buildpackage, debhelper; without the tests)
# package-check package, and what builds a minimal Debian root and compares
#          the installed program's window with the build tree's
# fresh-root what CI's stage on a fresh root needs on the host: mmdebstrap,
#          the X server it shows make run's window on, and what the sessions'
#          window driver presses F3 there with (python3, xdotool)
# debian-build what CI's clean-root build of the source package needs on
#          the host (.ci/debian_build.sh): mmdebstrap, and diffoscope to show
#          how two packages differ
# reproducible what CI's comparison of two builds needs on the host
#          (.ci/reproducible.sh): git to clone, setarch, diffoscope
# windows, windows-test
#          run, and the MinGW-w64 cross compilers, what fetches and builds
#          Debian's Qt source for Windows, GoogleTest's source (the Windows
#          build has its tests), NSIS for the installer, Wine, the X server
#          its tests run the program on, and a German locale
#
# As root it installs what is missing (waiting up to five minutes for apt
# when another install holds it); otherwise it prints the apt-get line that
# would, and stops. Locales are enabled in /etc/locale.gen and made by
# locale-gen, so that the next run of locale-gen (an upgrade of the locales
# package) keeps them.
set -eu

usage="usage: $0 [--list] run|test|sanitize|fuzz|bench|format|package|package-check|fresh-root|debian-build|reproducible|windows|windows-test..."
list=false
if [ "${1:-}" = "--list" ]; then
    list=true
    shift
fi
[ $# -ge 1 ] || { echo "$usage" >&2; exit 2; }

# The arithmetic is the x87 unit's 80-bit extended precision, which only
# x86-64 (of Debian's 64-bit architectures) has.
architecture=$(dpkg --print-architecture)
if [ "$architecture" != amd64 ]; then
    echo "$0: Ostra Varnik builds on x86-64 (amd64) only: its arithmetic is the x87 unit's 80-bit" \
        "extended precision; this machine is $architecture" >&2
    exit 1
fi

BUILD="g++ make cmake ninja-build pkgconf qt6-l10n-tools
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-wayland qt6-translations-l10n fonts-liberation2
  libfontconfig-dev libxcb1-dev"
TEST="libgtest-dev libgmock-dev googletest locales python3 python3-fonttools
  desktop-file-utils appstream devscripts
  xvfb openbox xdotool x11-utils x11-xkb-utils xkb-data xclip dbus-daemon at-spi2-core python3-pyatspi
  weston valgrind strace man-db lintian build-essential dpkg-dev debhelper xz-utils
  mutter pipewire wireplumber gstreamer1.0-pipewire gstreamer1.0-tools gstreamer1.0-plugins-good
  python3-gi python3-xlib fonts-dejavu-core"
FUZZ="clang libclang-rt-dev"
FORMAT="clang-format git"
BENCH="libbenchmark-dev libxcb1-dev libxcb-damage0-dev python3 xvfb x11-utils dbus-daemon valgrind weston mutter"
PACKAGE="build-essential dpkg-dev debhelper xz-utils"
PACKAGE_CHECK="mmdebstrap util-linux mount python3 xvfb x11-apps imagemagick"
FRESH_ROOT="mmdebstrap util-linux mount git python3 xvfb x11-xkb-utils xdotool"
DEBIAN_BUILD="mmdebstrap util-linux mount diffoscope-minimal"
REPRODUCIBLE="git util-linux diffoscope-minimal"
WINDOWS="g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-x86-64-dev dpkg-dev googletest nsis wine wine64 python3 python3-xlib
  xvfb openbox xdotool x11-utils xclip locales"

packages=""
locales=""
for command in "$@"; do
    case "$command" in
        run) packages="$packages $BUILD" ;;
        test | sanitize) packages="$packages $BUILD $TEST"; locales="de_DE fr_FR" ;;
        fuzz) packages="$packages $BUILD $FUZZ" ;;
        format) packages="$packages $FORMAT" ;;
        bench) packages="$packages $BUILD $BENCH" ;;
        package) packages="$packages $BUILD $PACKAGE" ;;
        package-check) packages="$packages $BUILD $PACKAGE $PACKAGE_CHECK" ;;
        fresh-root) packages="$packages $FRESH_ROOT" ;;
        debian-build) packages="$packages $DEBIAN_BUILD" ;;
        reproducible) packages="$packages $REPRODUCIBLE" ;;
        windows | windows-test) packages="$packages $BUILD $WINDOWS"; locales="$locales de_DE" ;;
        *) echo "$0: unknown command '$command'" >&2; echo "$usage" >&2; exit 2 ;;
    esac
done

if $list; then
    printf '%s\n' $packages | sort -u
    exit 0
fi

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
    # Another install (unattended-upgrades, an administrator) may hold apt's
    # locks: wait for it, within bounds.
    wait_for_apt="-o DPkg::Lock::Timeout=300"
    tries=0
    until apt-get $wait_for_apt update; do
        tries=$((tries + 1))
        [ "$tries" -lt 30 ] || { echo "$0: apt-get update failed $tries times" >&2; exit 1; }
        sleep 10
    done
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive apt-get $wait_for_apt install -y --no-install-recommends$missing
fi

# The tests of regional settings switch to locales with a decimal comma:
# enabled in /etc/locale.gen and made by locale-gen, as Debian keeps them
# (one made by hand alone is gone at the next locale-gen).
generate=false
for name in $locales; do
    enabled=false
    grep -q "^$name\.UTF-8 UTF-8" /etc/locale.gen 2>/dev/null && enabled=true
    present=false
    locale -a 2>/dev/null | grep -qi "^$name\.utf-\?8\$" && present=true
    $enabled && $present && continue
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing the $name.UTF-8 locale. Run as root: enable it in /etc/locale.gen, then locale-gen" >&2
        exit 1
    fi
    if ! $enabled; then
        if grep -q "^[#[:space:]]*$name\.UTF-8 UTF-8" /etc/locale.gen 2>/dev/null; then
            sed -i "s/^[#[:space:]]*\($name\.UTF-8 UTF-8\)/\1/" /etc/locale.gen
        else
            echo "$name.UTF-8 UTF-8" >>/etc/locale.gen
        fi
    fi
    $present || generate=true
done
if $generate; then
    locale-gen
fi
