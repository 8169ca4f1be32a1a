#!/bin/sh
# Cross-builds the small Qt the Windows program needs, once, into a cache
# outside the source tree, from Debian's own source of the Qt this machine
# has, and prints the folder it is installed in:
#
#     sh scripts/windows-qt.sh        # -> ~/.cache/ostra-varnik/qt-6.4.2-windows-<key>
#     sh scripts/windows-qt.sh --where  # the folder it would use, built or not
#     sh scripts/windows-qt.sh --built  # status 0 when that folder is built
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
# Debian's source leaves out the Wintab header (its licence forbids
# changes), so there are no tablet events; with no OpenGL, no dynamic
# OpenGL either (Qt 6.4 would still ask for it), and no DirectWrite font
# engine without Direct2D (its platform plugin would not link).
#
# A build that stops half way (or whose options change) goes on where it
# was: the work folder is kept per Qt version until a build completes.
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
  -DFEATURE_opengl=OFF -DFEATURE_dbus=OFF -DFEATURE_network=OFF
  -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF
  -DFEATURE_vulkan=OFF -DFEATURE_icu=OFF
  -DFEATURE_zstd=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
  -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF
  -DFEATURE_harfbuzz=ON -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_png=ON -DFEATURE_system_png=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_accessibility=ON -DFEATURE_direct2d=OFF -DFEATURE_directwrite=OFF -DFEATURE_directwrite3=OFF
  -DFEATURE_tabletevent=OFF -DFEATURE_dynamicgl=OFF"
compiler=$($cross-g++-posix --version | head -n 1)
key=$(printf '%s\n%s\n%s\n' "$version" "$compiler" "$options" | sha256sum | cut -c1-12)
prefix=$cache/qt-$version-windows-$key

# The Qt it builds is used with this toolchain file, kept beside it: the
# cross compilers, and where their libraries and this Qt are found.
write_toolchain() {
    cat >"$1" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER $cross-gcc-posix)
set(CMAKE_CXX_COMPILER $cross-g++-posix)
set(CMAKE_RC_COMPILER $cross-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$cross \${CMAKE_CURRENT_LIST_DIR})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
}

if [ "${1:-}" = "--where" ]; then
    echo "$prefix"
    exit 0
fi
if [ "${1:-}" = "--built" ]; then
    [ -f "$prefix/.complete" ]
    exit
fi

if [ -f "$prefix/.complete" ]; then
    log "using the cached Qt in $prefix"
    echo "$prefix"
    exit 0
fi

work=$cache/work-qt-$version
rm -rf "$prefix"
mkdir -p "$work/apt/sources.list.d" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"

# deb-src twins of the machine's own sources, deb822 and one-line style.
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
if [ ! -f "$work/src/qtbase/CMakeLists.txt" ]; then
    log "fetching Debian's source of qt6-base $version"
    rm -rf "$work/src" && mkdir -p "$work/src"
    apt_private update >&2
    (cd "$work/src" && apt_private source --download-only "qt6-base=$(dpkg-query -W -f='${Version}' qt6-base-dev)" >&2)
    dsc=$(ls "$work"/src/*.dsc)
    dpkg-source --no-check -x "$dsc" "$work/src/qtbase" >&2
fi
dsc=$(ls "$work"/src/*.dsc)

write_toolchain "$work/toolchain.cmake"

log "configuring (the host's Qt $version tools from /usr)"
# shellcheck disable=SC2086
cmake -S "$work/src/qtbase" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++ \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(gcc -print-multiarch)/cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    $options >&2
log "building with $jobs jobs"
cmake --build "$work/build" --parallel "$jobs" >&2
cmake --install "$work/build" >&2
write_toolchain "$prefix/toolchain.cmake"
# Qt's licence, and what the LGPL asks a user be able to rebuild it from.
cp "$work/src/qtbase/LICENSES/LGPL-3.0-only.txt" "$work/src/qtbase/LICENSES/GPL-3.0-only.txt" "$prefix/"
# The licences of the code Qt carries inside the three libraries.
for part in blake2 double-conversion easing freetype harfbuzz-ng icc libpng md4c md5 pcre2 pixman \
            rfc6234 sha1 sha3 tinycbor zlib; do
    mkdir -p "$prefix/3rdparty-licenses/$part"
    for file in "$work/src/qtbase/src/3rdparty/$part"/*; do
        case "$(basename "$file")" in
            *LICEN[CS]E* | COPYING* | qt_attribution.json) cp "$file" "$prefix/3rdparty-licenses/$part/" ;;
        esac
    done
done
{
    basename "$dsc" .dsc
    printf '%s\n' $options
} >"$prefix/qt-source.txt"
touch "$prefix/.complete"
rm -rf "$work"
log "installed in $prefix"
echo "$prefix"
