#!/usr/bin/env bash
# Makes docs/village.png, the picture near the top of the README: the sample
# map of the demo pack as the editor's map view shows it at the start zoom.
# Run it again when the demo art or the renderer changes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
cmake --build "$build" -j2 --target mapedit-cli mapedit-demo-assets
pack="$(mktemp -d)"
trap 'rm -rf "$pack"' EXIT
"$build/tools/mapedit-demo-assets" "$pack"
# A view of 1200 x 704 pixels over the village square, at zoom 0.4; the
# scroll position and size are whole steps of the renderer's visible window,
# so the view is covered to its edges.
"$build/src/cli/mapedit-cli" run -C "$pack" - <<SCRIPT
open village.map
render $root/docs/village.png 1200 704 480 320
SCRIPT
echo "wrote $root/docs/village.png"
