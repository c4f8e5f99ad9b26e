#!/bin/sh
# Checks a translation against the sources: runs lupdate on a copy of it, and fails when the
# copy then holds an entry that is unfinished (a text of the sources without its translation,
# new or old) or obsolete (a translation whose text the sources no longer have), naming each.
#
#   translations/check.sh LUPDATE TS LIST [LUPDATE OPTION...]
# LIST is a file naming the sources, one a line, as lupdate's @file reads it.
set -eu
lupdate=$1 ts=$2 list=$3
shift 3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$ts" "$scratch/check.ts"
"$lupdate" -silent "$@" "@$list" -ts "$scratch/check.ts"
# Each bad entry's source, as the .ts spells it.
bad=$(awk '/<source>/ { source = $0 }
           /<translation type="(unfinished|vanished|obsolete)"/ {
               kind = $0; sub(/.*type="/, "", kind); sub(/".*/, "", kind)
               text = source; sub(/.*<source>/, "", text); sub(/<\/source>.*/, "", text)
               print kind ": " text
           }' "$scratch/check.ts")
if [ -n "$bad" ]; then
    printf '%s is not complete:\n%s\n' "$ts" "$bad"
    exit 1
fi
echo "$ts: every text translated, none obsolete"
