#!/usr/bin/env bash
# Whole-process figures of the overview export against Tiled's rasterizer on
# the same map: makes the 999 x 999 demo map, exports it as TMX, then runs
# `mapedit-cli export` (BMP and PNG) and `tmxrasterizer -s 0.125
# --no-smoothing` on it, each RUNS times, and prints the median wall time,
# the peak resident memory and their ratios, and how far the two pictures
# are apart. Then the peak memory of a 50 x 50-segment world export
# (12,000 x 8,000 pixels).
#
#   bench/export_vs_tmxrasterizer.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
runs="${2:-3}"
cli="$build/src/cli/mapedit-cli"
demo="$build/tools/mapedit-demo-assets"
diff="$build/tests/cli/picture-diff"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

"$demo" "$work" --map demo.map 999 999 >/dev/null
"$demo" "$work" --world world.mp 50 50 >/dev/null
(cd "$work" && "$cli" export-tmx demo.map -o demo.tmx)

# measure NAME COMMAND...: median seconds and the largest peak RSS (kB).
measure() {
    local name="$1"; shift
    local times=() peak=0
    for ((i = 0; i < runs; i++)); do
        (cd "$work" && /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@" >/dev/null 2>&1)
        read -r t m < "$work/time.txt"
        times+=("$t")
        ((m > peak)) && peak=$m
    done
    local median
    median="$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")"
    printf '%-28s %8.2f s %10d kB\n' "$name" "$median" "$peak" >&2
    echo "$median $peak"
}

echo "999 x 999 demo map, $runs runs each (median time, peak memory):" >&2
read -r peer_t peer_m < <(measure "tmxrasterizer (PNG)" tmxrasterizer -s 0.125 --no-smoothing demo.tmx tiled.png)
read -r bmp_t bmp_m < <(measure "mapedit-cli export (BMP)" "$cli" export demo.map -o ours.bmp)
read -r png_t png_m < <(measure "mapedit-cli export (PNG)" "$cli" export demo.map -o ours.png)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
echo "time   ratio BMP/peer $(ratio "$bmp_t" "$peer_t")   PNG/peer $(ratio "$png_t" "$peer_t")   (target <= 0.25)"
echo "memory ratio BMP/peer $(ratio "$bmp_m" "$peer_m")   PNG/peer $(ratio "$png_m" "$peer_m")   (target <= 0.3)"
read -r sa sb differing total maxdiff < <("$diff" "$work/ours.png" "$work/tiled.png" || true)
echo "pictures $sa vs $sb: $differing of $total pixels differ ($(ratio "$differing" "$total")), largest channel difference $maxdiff"
read -r world_t world_m < <(measure "world 50 x 50 segments (PNG)" "$cli" export world.mp -o world.png)
echo "world export: $world_t s, peak $world_m kB"
