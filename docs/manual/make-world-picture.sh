#!/usr/bin/env bash
# Makes world.png, the manual's picture of the World window: a segment
# project of 9 x 6 segments whose 3 x 3 windows hold the demo pack's sample
# map, two segment files missing and a segment window loaded, shown by the
# editor itself (offscreen).
#   make-world-picture.sh MAPEDIT_CLI MAPEDIT_DEMO_ASSETS MAPEDIT_WORLD_PICTURE [OUT]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cli="$1" demo="$2" picture="$3" out="${4:-$here}"
pack="$(mktemp -d)"
trap 'rm -rf "$pack"' EXIT
"$demo" "$pack" >/dev/null
# The sample map copied into each window of the project.
{
    echo "open village.map"
    echo "select-all"
    echo "copy"
    echo "seg-new W 9 6"
    echo "seg-save w.mp"
    for window in "0 0" "3 0" "6 0" "0 3" "3 3" "6 3"; do
        echo "seg-view $window"
        echo "seg-edit"
        echo "paste 0 0"
        echo "seg-save-all"
    done
} | "$cli" run -C "$pack" - >/dev/null
rm -f "$pack/W100104.sem" "$pack/W104101.sem"
mkdir -p "$out"
"$picture" "$pack" "$pack/w.mp" "$out/world.png" 900 460 --window 3 3
echo "$out/world.png"
