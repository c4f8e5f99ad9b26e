#!/usr/bin/env bash
# Checks every ELF executable under the given build trees: a run path (RUNPATH or RPATH) may
# hold only absolute folders or $ORIGIN-relative ones. An empty entry, or a relative one, makes
# the loader look in the current folder, where anyone may have put a library.
#
#   scripts/check-runpath.sh BUILD_DIR...
set -euo pipefail

checked=0
bad=0
while IFS= read -r -d '' binary; do
    head -c 4 "$binary" | grep -q $'^\x7fELF' || continue
    checked=$((checked + 1))
    path=$(readelf -d "$binary" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p')
    [ -n "$path" ] || continue
    IFS=: read -r -a entries <<<"$path:"
    # An entry of ":" alone, or one at either end, reads as empty.
    if [[ "$path" == :* || "$path" == *: || "$path" == *::* ]]; then
        echo "check-runpath: $binary has an empty run path entry: [$path]" >&2
        bad=$((bad + 1))
        continue
    fi
    for entry in "${entries[@]}"; do
        [[ "$entry" == /* || "$entry" == '$ORIGIN'* ]] && continue
        echo "check-runpath: $binary has a relative run path entry: [$path]" >&2
        bad=$((bad + 1))
        break
    done
done < <(find "$@" -type f -perm -u+x -not -path '*/CMakeFiles/*' -print0)

[ "$checked" -gt 0 ] || { echo "check-runpath: no binary found in $*" >&2; exit 1; }
[ "$bad" -eq 0 ] || exit 1
echo "check-runpath: $checked binaries, none with an empty or relative run path"
