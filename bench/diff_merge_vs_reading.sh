#!/usr/bin/env bash
# Whole-process figures of `mapedit-cli diff` and `merge` on the 999 x 999
# demo map against reading the same files: makes the map, then versions with
# 1 % of the cells changed (a light and a middle tile; ours and theirs in
# different cells), and runs each command RUNS times, printing the median
# wall time and the ratios to the baselines:
#   diff A B             against reading both files (`cat A B`; target <= 3),
#                        also without the program's start (`--version`)
#                        and against reading them as maps (`mapedit-cli info`
#                        of each), and its peak memory against the two
#                        files' size (target <= 2)
#   merge BASE OURS THEIRS against reading three (`info` of two) and reading
#                        and writing one (`convert-old`, which saves durably)
#   git log -p           of a commit that changed the map, through the diff
#                        driver command (`git-diff`, with --ext-diff) against
#                        `diff` of the two versions (target about 1), and
#                        through the textconv (`text`) for comparison
#
#   bench/diff_merge_vs_reading.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
runs="${2:-5}"
cli="$build/src/cli/mapedit-cli"
demo="$build/tools/mapedit-demo-assets"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

if [ -x "$demo" ]; then
    "$demo" "$work" --map base.map 999 999 >/dev/null
else
    # Without the demo tool: a map as full, every cell holding tiles and
    # every fourth an object.
    python3 - "$work/base.map" <<'PY'
import struct, sys
w = h = 999
out = bytearray(struct.pack("<HH", w, h) + bytes([13]) + b"Quorvandelith" + bytes(34))
for x in range(w):
    col = bytearray()
    for y in range(h):
        obj = (x * 13 + y) % 900 + 1 if (x + y) % 4 == 0 else 0
        col += struct.pack("<HHHBBBBBB", (x // 2 + y // 2) % 700 + 1, (x + y * 5) % 500 + 1, obj, 0, 0, 0, 0, (x + y) % 8 if obj else 0, 0)
    out += col
open(sys.argv[1], "wb").write(bytes(out))
PY
fi
# change IN OUT SEED: 1 % of the cells get another light and middle tile.
change() {
    python3 - "$work/$1" "$work/$2" "$3" <<'PY'
import random, sys
data = bytearray(open(sys.argv[1], "rb").read())
w, h = data[0] | data[1] << 8, data[2] | data[3] << 8
rng = random.Random(int(sys.argv[3]))
for i in rng.sample(range(w * h), w * h // 100):
    at = 52 + i * 12
    data[at + 11] = (data[at + 11] + 1) % 5
    data[at + 2] = (data[at + 2] + 1) % 200
open(sys.argv[2], "wb").write(bytes(data))
PY
}
change base.map ours.map 1
change base.map theirs.map 2

# median COMMAND...: the median wall time of RUNS runs, in seconds.
median() {
    local times=()
    for ((i = 0; i < runs; i++)); do
        local start end
        start=$(date +%s.%N)
        (cd "$work" && "$@" >/dev/null 2>&1) || true
        end=$(date +%s.%N)
        times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')")
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}
sum() { awk -v a="$1" -v b="$2" -v c="${3:-0}" 'BEGIN { printf "%.4f", a + b + c }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# peak_kb COMMAND...: the peak resident memory of one run, in kB.
peak_kb() {
    (cd "$work" && /usr/bin/time -f '%M' -o "$work/peak.txt" "$@" >/dev/null 2>&1) || true
    tail -n 1 "$work/peak.txt"
}

cat_two=$(median cat base.map ours.map)
# The program's start alone (loading its libraries, Qt among them): a floor
# of every command that cat does not pay.
start=$(median "$cli" --version)
read_one=$(median "$cli" info base.map)
read_ours=$(median "$cli" info ours.map)
rewrite=$(median sh -c "cp theirs.map copy.map && '$cli' convert-old copy.map")
diff_t=$(median "$cli" diff base.map ours.map)
merge_t=$(median "$cli" merge base.map ours.map theirs.map -o merged.map)
read_two=$(sum "$read_one" "$read_ours")
read_three_write=$(sum "$read_one" "$read_ours" "$rewrite")
echo "999 x 999 demo map, 1 % of the cells changed, median of $runs runs:"
echo "  read both (info x 2)          ${read_two} s"
sizes_kb=$(( ($(stat -c %s "$work/base.map") + $(stat -c %s "$work/ours.map")) / 1024 ))
diff_kb=$(peak_kb "$cli" diff base.map ours.map)
echo "  cat both                      ${cat_two} s"
echo "  diff                          ${diff_t} s   ratio $(ratio "$diff_t" "$read_two") to info x 2, $(ratio "$diff_t" "$cat_two") to cat   (target <= 3 to cat)"
echo "  mapedit-cli --version         ${start} s   (the program's start)"
echo "  diff after the start          $(sum "$diff_t" "-$start") s   ratio $(ratio "$(sum "$diff_t" "-$start")" "$cat_two") to cat"
echo "  diff peak memory              ${diff_kb} kB   ratio $(ratio "$diff_kb" "$sizes_kb") to the files' ${sizes_kb} kB   (target <= 2)"
# A repository with two commits of the map, set up as the README says.
repo="$work/repo"
mkdir "$repo"
g() { git -C "$repo" -c user.name=Bench -c user.email=bench@example.invalid -c init.defaultBranch=main "$@"; }
g init -q
echo '*.map diff=mapedit' > "$repo/.gitattributes"
g config diff.mapedit.command "'$cli' git-diff"
g config diff.mapedit.textconv "'$cli' text"
cp "$work/base.map" "$repo/world.map"
g add .gitattributes world.map && g commit -qm base
cp "$work/ours.map" "$repo/world.map"
g commit -qam ours
git_driver=$(median git -C "$repo" log -p --ext-diff -1)
# What git itself pays before any driver runs: unpacking both versions.
git_blobs=$(median sh -c "git -C '$repo' cat-file blob HEAD~1:world.map >/dev/null && git -C '$repo' cat-file blob HEAD:world.map >/dev/null")
git_textconv=$(median git -C "$repo" log -p -1)
echo "  git log -p --ext-diff (git-diff) ${git_driver} s   ratio $(ratio "$git_driver" "$diff_t") to diff   (target about 1)"
echo "  git cat-file of both versions ${git_blobs} s   (git's own part)"
echo "  git log -p (textconv)         ${git_textconv} s   ratio $(ratio "$git_textconv" "$diff_t") to diff"
echo "  read three, write one         ${read_three_write} s"
echo "  merge                         ${merge_t} s   ratio $(ratio "$merge_t" "$read_three_write")   (target <= 3)"
