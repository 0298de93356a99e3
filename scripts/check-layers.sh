#!/usr/bin/env bash
# Checks that every folder of the code includes only folders at its own level
# or below it. Exit status 1 names each include that points upward.
# `check-layers.sh [ROOT]` checks the tree at ROOT (default: this checkout).
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
# Each folder with the folders it may include (besides itself).
declare -A allowed=(
    [core/util]=""
    [core/host]=""
    [core/map]="core/util"
    [core/images]="core/util core/map"
    [core/tools]="core/util core/host core/map core/images"
    [core/objects]="core/util core/host core/map core/images core/tools"
    [core/segments]="core/util core/map"
    [core/checks]="core/util core/map core/images core/segments"
    [core/regions]="core/util core/map core/segments"
    [core/merge]="core/util core/map core/segments core/regions"
    [core/session]="core/util core/host core/map core/images core/tools core/objects core/segments core/regions core/merge"
    [render]="core"
    [app/widgets]="core render"
    [app/dialogs]="core render app/widgets"
    [app/map_view]="core render app/widgets"
    [app/palettes]="core render app/widgets"
    [app/object_editor]="core render app/widgets app/palettes"
    [app/docks]="core render app/widgets app/map_view"
    [app/world]="core render app/widgets"
    [app/segments]="core render app/widgets app/world"
    [app/recovery]="core render app/widgets"
    [app/changes]="core render app/widgets"
    [app/host]="core render app/widgets app/dialogs app/map_view"
    [app/shell]="core render app/widgets app/dialogs app/map_view app/palettes app/object_editor app/docks app/segments app/world app/recovery app/changes app/host"
    [app]="core render app"
    [cli]="core render"
)
status=0
# A new folder must say where it stands before it can be checked.
while IFS= read -r dir; do
    folder="${dir#"$root"/src/}"
    if [ -z "${allowed[$folder]+set}" ]; then
        echo "src/$folder: not in the list of folders of this script" >&2
        status=1
    fi
done < <(find "$root/src/core" "$root/src/app" -mindepth 1 -type d 2>/dev/null)
for folder in "${!allowed[@]}"; do
    [ -d "$root/src/$folder" ] || continue
    while IFS= read -r line; do
        file="${line%%:*}"
        target="$(sed -E 's/.*#include "([a-z_]+(\/[a-z_]+)?)\/.*/\1/' <<<"$line")"
        ok=0
        for a in "$folder" ${allowed[$folder]}; do
            # "core" allows every core folder; "core/x" allows only that one.
            if [ "$target" = "$a" ] || [[ "$target" == "$a"/* ]] || [[ "$a" == core && "$target" == core/* ]]; then ok=1; fi
        done
        # A two-level include such as "app/x.h" is read as "app/x.h"; keep the top folder.
        top="${target%%/*}"
        if [ "$top" != core ] && { [ "$top" = "$folder" ] || [[ " ${allowed[$folder]} " == *" $top "* ]]; }; then ok=1; fi
        if [ $ok -eq 0 ]; then
            echo "${file#"$root"/}: includes $target, above $folder" >&2
            status=1
        fi
    done < <(grep -rHE '#include "(core|render|app|cli)/' "$root/src/$folder" --include='*.h' --include='*.cpp' |
             { if [[ "$folder" == */* ]]; then cat; else grep -v "$root/src/$folder/[a-z_]*/" || true; fi; })
done
[ $status -eq 0 ] && echo "Every include points at the same folder or one below it."
exit $status
