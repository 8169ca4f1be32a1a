#!/bin/sh
# Installs every Debian package the build and the tests need, when one is
# missing, and a locale with a decimal comma for the locale test.
set -eu

PACKAGES="g++ make cmake ninja-build pkgconf libgtest-dev libgmock-dev googletest locales
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins fonts-liberation2
  desktop-file-utils appstream dpkg-dev file
  xvfb openbox xdotool x11-utils xclip dbus-daemon at-spi2-core python3 python3-pyatspi
  devscripts weston qt6-wayland valgrind strace
  libbenchmark-dev libxcb1-dev libxcb-damage0-dev
  clang libclang-rt-14-dev"

missing=""
for package in $PACKAGES; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = "installed" ] || missing="$missing $package"
done

if [ -n "$missing" ]; then
    line="apt-get install -y --no-install-recommends$missing"
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Run as root: apt-get update && $line" >&2
        exit 1
    fi
    echo "Installing:$missing"
    apt-get update
    DEBIAN_FRONTEND=noninteractive $line
fi

# The locale test switches to a locale with a decimal comma.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    if [ "$(id -u)" -eq 0 ]; then
        localedef -i de_DE -f UTF-8 de_DE.UTF-8
    else
        echo "note: no de_DE.UTF-8 locale; as root run: localedef -i de_DE -f UTF-8 de_DE.UTF-8" >&2
    fi
fi
