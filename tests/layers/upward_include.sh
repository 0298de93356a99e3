#!/usr/bin/env bash
# The layer check must catch an include added by hand that points upward or
# sideways, in core and in the windows alike, and a folder nobody placed.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
expect_caught() { # FILE LINE
    rm -rf "$work/src"
    cp -r "$root/src" "$work/src"
    echo "$2" >>"$work/src/$1"
    if out="$("$root/scripts/check-layers.sh" "$work" 2>&1)"; then
        echo "not caught: $2 in $1"; failures=$((failures + 1))
    elif ! grep -q "src/$1" <<<"$out"; then
        echo "caught without naming $1: $out"; failures=$((failures + 1))
    fi
}
expect_caught core/map/map_cell.h '#include "core/session/editor_session.h"'
expect_caught app/host/gui_host.cpp '#include "app/shell/main_window.h"'
expect_caught app/widgets/text_room.h '#include "app/docks/history_dock.h"'
expect_caught app/palettes/tile_palette.cpp '#include "app/dialogs/light_dialog.h"'
expect_caught render/map_renderer.h '#include "app/map_view/map_view.h"'
# A folder the script does not know is reported, not skipped.
rm -rf "$work/src"; cp -r "$root/src" "$work/src"; mkdir "$work/src/app/unplaced"
if "$root/scripts/check-layers.sh" "$work" >/dev/null 2>&1; then
    echo "an unplaced folder passed"; failures=$((failures + 1))
fi
"$root/scripts/check-layers.sh" "$root" >/dev/null
[ $failures -eq 0 ] && echo "Every upward include was caught."
exit $failures
