#!/bin/sh
# The translations are current: the update the target update_translations
# makes (UPDATE: translations/update_translations.sh), run on a scratch copy
# of every .ts file, changes nothing (no source string is missing, none is
# left over), and no language has an unfinished, vanished or obsolete entry.
#
#     check_current.sh UPDATE LUPDATE SOURCE_DIR TS_FILE...
set -u
update=$1
lupdate=$2
source_dir=$3
shift 3
work=$(mktemp -d)
# shellcheck source=../support/cleanup.sh
. "$(dirname "$0")/../support/cleanup.sh"
remove_work() { rm -rf "$work"; }
cleanup_on_exit remove_work
status=0
for ts in "$@"; do
    name=$(basename "$ts")
    cp "$ts" "$work/$name"
    sh "$update" "$lupdate" "$source_dir" "$work/$name" \
        >"$work/lupdate.log" 2>&1 || { cat "$work/lupdate.log"; echo "lupdate failed on $name"; status=1; continue; }
    if ! cmp -s "$ts" "$work/$name"; then
        echo "$name is not current with the sources; run cmake --build <build folder> --target update_translations, then translate:"
        diff -u "$ts" "$work/$name" | head -40
        status=1
    fi
    for kind in unfinished vanished obsolete; do
        if grep -q "type=\"$kind\"" "$ts"; then
            echo "$name has $kind entries:"
            grep -B3 "type=\"$kind\"" "$ts" | grep '<source>' | head -10
            status=1
        fi
    done
done
[ "$status" -eq 0 ] && echo "translations: $# languages current and finished"
exit "$status"
