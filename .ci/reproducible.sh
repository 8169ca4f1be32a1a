#!/bin/sh
# The same source gives the same bytes: builds one make command's packages
# twice, from two clones of this repository's HEAD commit at different
# paths, one after the other (so at different times), the second with
# another umask, time zone, locale, home folder and kernel personality
# (setarch -R: no address space randomisation), and nothing set by the
# caller (no SOURCE_DATE_EPOCH); then compares them byte for byte, and with
# diffoscope, which says nothing of two that are the same and shows how two
# differ:
#
#     sh .ci/reproducible.sh package    # the Debian source and binary packages
#     sh .ci/reproducible.sh windows    # the Windows installer and zip
#
# With --built after the command, the first build is the one this checkout
# already has (CI's make package-check and make windows-test made it), and
# only the second is made.
#
# Each build runs make in its clone as a user would (the command installs
# its own packages). Everything is built in a scratch folder, removed at
# the end.
set -eu
cd "$(dirname "$0")/.."
source=$(pwd)
usage="usage: $0 package|windows [--built]"
[ $# -eq 1 ] || { [ $# -eq 2 ] && [ "$2" = --built ]; } || { echo "$usage" >&2; exit 2; }
command=$1
case "$command" in
    package) outputs='build/package/*.deb build/package/*.dsc build/package/*.tar.xz' ;;
    windows) outputs='build-windows/*.exe build-windows/*.zip' ;;
    *) echo "$usage" >&2; exit 2 ;;
esac
for tool in git setarch cmp; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$0: $tool is missing" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/ostra-reproducible.XXXXXX")
# shellcheck source=../tests/support/cleanup.sh
. tests/support/cleanup.sh
remove_work() { rm -rf "$work"; }
cleanup_on_exit remove_work
# The Windows Qt stays where it was built, whatever home a build is given.
cache=${OSTRA_CACHE:-${XDG_CACHE_HOME:-${HOME:-/root}/.cache}/ostra-varnik}

# build NAME CLONE_PATH UMASK TZ LANG [setarch]
build() {
    name=$1 clone=$2 mask=$3 zone=$4 language=$5 personality=${6:-}
    mkdir -p "$work/home-$name"
    echo "reproducible: build $name in $clone (umask $mask, TZ=$zone, LANG=$language${personality:+, setarch -R})"
    (
        umask "$mask"
        git clone --quiet --no-checkout "$source" "$clone"
        cd "$clone"
        git checkout --quiet --detach "$commit"
        # shellcheck disable=SC2086
        env -i PATH="$PATH" HOME="$work/home-$name" TZ="$zone" LANG="$language" LC_ALL="$language" \
            OSTRA_CACHE="$cache" TMPDIR="$work" \
            ${personality:+setarch "$(uname -m)" -R} make "$command" >"$work/$name.log" 2>&1
    ) || { tail -n 40 "$work/$name.log" >&2; echo "reproducible: build $name failed" >&2; exit 1; }
}

# Both builds are of the commit checked out now, whatever is committed
# while they run.
commit=$(git rev-parse --verify HEAD)
other_language=C.UTF-8
locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8' && other_language=de_DE.UTF-8
if [ "${2:-}" = --built ]; then
    first=$source
    echo "reproducible: build first: the one in $first"
else
    first=$work/first/ostra-varnik
    build first "$first" 022 UTC C.UTF-8
fi
build second "$work/a/much/longer/path/elsewhere" 077 Pacific/Kiritimati "$other_language" setarch

status=0
compared=0
cd "$first"
for file in $outputs; do
    [ -f "$file" ] || continue
    compared=$((compared + 1))
    other="$work/a/much/longer/path/elsewhere/$file"
    same=false
    cmp -s "$file" "$other" && same=true
    if command -v diffoscope >/dev/null 2>&1; then
        echo "reproducible: diffoscope $file (the other build's):"
        diffoscope --no-progress --text - "$file" "$other" | head -n 400 || true
    fi
    if $same; then
        echo "reproducible: $file: the same bytes ($(sha256sum <"$file" | cut -c1-16))"
    else
        status=1
        echo "reproducible: $file: DIFFERS"
        cmp "$file" "$other" | head -n 5 || true
    fi
done
[ "$compared" -gt 0 ] || { echo "reproducible: make $command made none of: $outputs" >&2; exit 1; }
[ "$status" -eq 0 ] && echo "reproducible: make $command: $compared files, the same bytes from both builds"
exit "$status"
