#!/usr/bin/env bash
# demo-pack.sh GENERATOR DIR: makes the demo pack in DIR with GENERATOR
# (mapedit-demo-assets) unless DIR already holds a complete pack of the
# generator's version. Prints "made" or "up to date".
set -euo pipefail
generator="$1"
dir="$2"
wanted="$("$generator" --version)"
have="$(cat "$dir/pack-version" 2>/dev/null || true)"
if [ -f "$dir/Tiles.orb" ] && [ -f "$dir/village.map" ] && [ "$have" = "$wanted" ]; then
    echo "up to date"
    exit 0
fi
"$generator" "$dir"
echo "made"
