#!/bin/sh
# Cross-builds the small Qt the Windows program needs, once, into a cache
# outside the source tree, from Debian's own source of the Qt this machine
# has, and prints the folder it is installed in:
#
#     sh scripts/windows-qt.sh        # -> ~/.cache/ostra-varnik/qt-6.4.2-windows-<key>
#
# The key is made from the Qt version, the cross compiler's version and the
# options below, so a change to any of them builds a new Qt beside the old.
# The source comes through apt, from deb-src twins of this machine's own
# package sources, kept in the cache too: nothing is written outside it.
#
# Qt is built shared (its DLLs ship beside the program), with Core, Gui,
# Widgets and the Windows platform plugin only; no OpenGL, D-Bus, network,
# SQL, XML or test library. Text is drawn by Qt's bundled FreeType and
# HarfBuzz, so that the carried faces look on Windows as they do on Linux.
set -eu

cache=${OSTRA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ostra-varnik}
jobs=${JOBS:-$(nproc)}
cross=x86_64-w64-mingw32
log() { echo "windows-qt: $*" >&2; }

version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null | sed 's/-[^-]*$//; s/^[0-9]*://; s/+dfsg.*//')
[ -n "$version" ] || { log "qt6-base-dev is not installed"; exit 1; }

# What decides the build: change any of it and the key changes.
options="-DBUILD_SHARED_LIBS=ON -DCMAKE_BUILD_TYPE=Release
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DQT_FEATURE_opengl=OFF -DQT_FEATURE_dbus=OFF -DQT_FEATURE_network=OFF
  -DQT_FEATURE_sql=OFF -DQT_FEATURE_xml=OFF -DQT_FEATURE_testlib=OFF
  -DQT_FEATURE_printsupport=OFF -DQT_FEATURE_concurrent=OFF
  -DQT_FEATURE_sql=OFF -DQT_FEATURE_vulkan=OFF -DQT_FEATURE_icu=OFF
  -DQT_FEATURE_zstd=OFF -DQT_FEATURE_jpeg=OFF -DQT_FEATURE_gif=OFF
  -DQT_FEATURE_freetype=ON -DQT_FEATURE_system_freetype=OFF
  -DQT_FEATURE_harfbuzz=ON -DQT_FEATURE_system_harfbuzz=OFF
  -DQT_FEATURE_png=ON -DQT_FEATURE_system_png=OFF
  -DQT_FEATURE_system_zlib=OFF -DQT_FEATURE_system_pcre2=OFF
  -DQT_FEATURE_system_doubleconversion=OFF
  -DQT_FEATURE_accessibility=ON -DQT_FEATURE_direct2d=OFF
  -DQT_FEATURE_style_windowsvista=ON"
compiler=$($cross-g++-posix --version | head -n 1)
key=$(printf '%s\n%s\n%s\n' "$version" "$compiler" "$options" | sha256sum | cut -c1-12)
prefix=$cache/qt-$version-windows-$key

if [ -f "$prefix/.complete" ]; then
    log "using the cached Qt in $prefix"
    echo "$prefix"
    exit 0
fi

work=$cache/work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/sources.list.d" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"

# deb-src twins of the machine's own sources, one822 and one-line style.
for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$file" >"$work/apt/sources.list.d/$(basename "$file")"
done
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >"$work/apt/sources.list.d/$(basename "$file").list"
done
apt_private() {
    apt-get -q -o Dir::Etc::SourceList=/dev/null \
        -o Dir::Etc::SourceParts="$work/apt/sources.list.d" \
        -o Dir::State::Lists="$work/apt/lists" \
        -o Dir::Cache="$work/apt/cache" \
        -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)" "$@"
}
log "fetching Debian's source of qt6-base $version"
apt_private update >&2
(cd "$work/src" && apt_private source --download-only "qt6-base=$(dpkg-query -W -f='${Version}' qt6-base-dev)" >&2)
dsc=$(ls "$work"/src/*.dsc)
dpkg-source --no-check -x "$dsc" "$work/src/qtbase" >&2

cat >"$work/toolchain.cmake" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER $cross-gcc-posix)
set(CMAKE_CXX_COMPILER $cross-g++-posix)
set(CMAKE_RC_COMPILER $cross-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$cross)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

log "configuring (the host's Qt $version tools from /usr)"
# shellcheck disable=SC2086
cmake -S "$work/src/qtbase" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++ \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    $options >&2
log "building with $jobs jobs"
cmake --build "$work/build" --parallel "$jobs" >&2
cmake --install "$work/build" >&2
# The toolchain file goes with the Qt it built, for the program's build.
cp "$work/toolchain.cmake" "$prefix/toolchain.cmake"
cp "$work/src/qtbase/LICENSES/LGPL-3.0-only.txt" "$work/src/qtbase/LICENSES/GPL-3.0-only.txt" "$prefix/" 2>/dev/null || true
touch "$prefix/.complete"
rm -rf "$work"
log "installed in $prefix"
echo "$prefix"
