#!/bin/sh
# Brings translation files up to date with the program's sources: lupdate
# over app/ and ui/, without source locations or obsolete entries. The target
# update_translations runs it on the committed files, the test
# translations_current on scratch copies, which must come out unchanged.
#
#     update_translations.sh LUPDATE SOURCE_DIR TS_FILE...
#
# TS_FILE paths are absolute, or relative to SOURCE_DIR.
set -eu
lupdate=$1
source_dir=$2
shift 2
cd "$source_dir"
for ts in "$@"; do
    "$lupdate" -locations none -no-obsolete -I . app ui -ts "$ts"
done
