#!/usr/bin/env bash
# Makes the manual's pictures: each NAME.script beside this file is an edit
# script that renders NAME.png in the demo pack's folder; the picture is then
# copied to OUT (default: this folder).
#   make-pictures.sh MAPEDIT_CLI MAPEDIT_DEMO_ASSETS [OUT]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cli="$1" demo="$2" out="${3:-$here}"
pack="$(mktemp -d)"
trap 'rm -rf "$pack"' EXIT
"$demo" "$pack" >/dev/null
mkdir -p "$out"
status=0
for script in "$here"/*.script; do
    name="$(basename "$script" .script)"
    rm -f "$pack/$name.png"
    if ! "$cli" run -C "$pack" "$script" >/dev/null || [ ! -s "$pack/$name.png" ]; then
        echo "$name.script: no $name.png" >&2
        status=1
        continue
    fi
    cp "$pack/$name.png" "$out/$name.png"
    echo "$out/$name.png"
done
exit $status
