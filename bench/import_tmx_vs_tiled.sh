#!/usr/bin/env bash
# Whole-process figures of `mapedit-cli import-tmx` against Tiled reading
# the same map: makes the 999 x 999 demo map, exports it as TMX, then runs
# `mapedit-cli import-tmx` on it and `tiled --export-map json` (Tiled reads
# and converts the same TMX), alternately, each RUNS times, and prints the
# median wall time, the median CPU time (user + system), the peak resident
# memory and their ratios (targets: time <= 0.1, memory <= 0.1). The
# imported map is checked to equal the exported one byte for byte.
#
#   bench/import_tmx_vs_tiled.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
runs="${2:-3}"
cli="$build/src/cli/mapedit-cli"
demo="$build/tools/mapedit-demo-assets"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

"$demo" "$work" --map demo.map 999 999 >/dev/null
(cd "$work" && "$cli" export-tmx demo.map -o demo.tmx)
echo "demo.tmx: $(du -k "$work/demo.tmx" | cut -f1) kB, $(grep -c '<object ' "$work/demo.tmx") cell objects" >&2

declare -A wall cpu peak
run() { # NAME COMMAND...: one run, its figures appended to the NAME lists
    local name="$1"; shift
    (cd "$work" && /usr/bin/time -f '%e %U %S %M' -o "$work/time.txt" "$@" >/dev/null 2>&1)
    read -r e u s m < "$work/time.txt"
    wall[$name]+="$e "
    cpu[$name]+="$(awk -v u="$u" -v s="$s" 'BEGIN { print u + s }') "
    ((m > ${peak[$name]:-0})) && peak[$name]=$m
    return 0
}
median() { printf '%s\n' $1 | sort -n | sed -n "$(((runs + 1) / 2))p"; }
for ((i = 0; i < runs; i++)); do
    run tiled tiled --export-map json demo.tmx tiled.json
    run ours "$cli" import-tmx demo.tmx -o back.map
done
cmp -s "$work/demo.map" "$work/back.map" || { echo "the imported map differs from the exported one" >&2; exit 1; }

echo "999 x 999 demo map, $runs runs each, alternating (median wall, median CPU, peak memory):"
for name in tiled ours; do
    label="tiled --export-map json"
    [ "$name" = ours ] && label="mapedit-cli import-tmx"
    printf '%-26s %7.2f s %7.2f s CPU %9d kB\n' "$label" "$(median "${wall[$name]}")" "$(median "${cpu[$name]}")" "${peak[$name]}"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
echo "time   ratio ours/tiled $(ratio "$(median "${wall[ours]}")" "$(median "${wall[tiled]}")") wall, $(ratio "$(median "${cpu[ours]}")" "$(median "${cpu[tiled]}")") CPU   (target <= 0.1)"
echo "memory ratio ours/tiled $(ratio "${peak[ours]}" "${peak[tiled]}")   (target <= 0.1)"
