#!/usr/bin/env bash
# Builds the editor, makes the demo libraries once, and starts the editor in them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target mapedit mapedit-demo-assets
demo="$root/demo-assets"
if [ ! -f "$demo/Tiles.orb" ]; then
    "$root/build/tools/mapedit-demo-assets" "$demo"
fi
cd "$demo"
exec "$root/build/src/app/mapedit" "$@"
