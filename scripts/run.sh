#!/usr/bin/env bash
# Builds the editor, makes the demo pack when it is missing or out of date,
# and starts the editor in it on the sample map (or on the files given).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target mapedit mapedit-demo-assets
demo="$root/demo-assets"
"$root/scripts/demo-pack.sh" "$root/build/tools/mapedit-demo-assets" "$demo" >/dev/null
cd "$demo"
if [ $# -eq 0 ]; then set -- village.map; fi
exec "$root/build/src/app/mapedit" "$@"
