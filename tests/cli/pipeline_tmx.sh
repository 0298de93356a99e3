# mapedit-cli export-tmx: a Tiled map with its tilesets beside it, holding
# only the pictures the map uses, and every cell field that the tile layers
# cannot show. Tiled's rasterizer draws it at the overview's size. (The
# pixel-exact comparison with the rasterizer is in the render tests, on
# pictures that every sampling at 1/8 draws alike.)
. "$(dirname "$0")/lib.sh"
DEMO="${MAPEDIT_DEMO:?MAPEDIT_DEMO must name mapedit-demo-assets}"
DIFF="${PICTURE_DIFF:?PICTURE_DIFF must name picture-diff}"
"$DEMO" "$WORK" --map demo.map 40 30 >/dev/null || fail "demo map"

tmx() { (cd "$WORK" && "$CLI" export-tmx "$@" 2>"$WORK/stderr"); STATUS=$?; ERR="$(grep -v '文件不存在' "$WORK/stderr")"; }

tmx demo.map -o out/demo.tmx
expect_eq "exit" 0 "$STATUS"
T="$WORK/out/demo-tilesets"
expect_eq "layers in drawing order" 'background
middle
objects
cells' "$(grep -o '<layer name="[a-z]*"\|<objectgroup id="4" name="[a-z]*"' "$WORK/out/demo.tmx" | sed 's/.*name="//; s/"//')"
expect_eq "big tiles hang below their cell's bottom by their height less one cell" '<tileoffset x="0" y="34"/>' "$(grep -o '<tileoffset[^>]*>' "$T/Tiles-h66.tsx")"
expect_eq "objects stand on their cell" '<tileoffset x="0" y="0"/>' "$(grep -o '<tileoffset[^>]*>' "$T/Objects.tsx")"

# Only the pictures the map uses: the demo map uses 22 big tiles (98 x 66 in the demo pack).
expect_eq "used big tiles" 22 "$(ls "$T/Tiles-h66" | wc -l)"
expect_eq "one tile per picture file" "$(ls "$T"/*/*.png | wc -l)" "$(cat "$T"/*.tsx | grep -c '<tile id=')"

# Marks, lights, doors and animation are kept as cell properties.
cells="$(grep -c '<object id=' "$WORK/out/demo.tmx")"
[ "$cells" -gt 0 ] || fail "no cell objects"
expect_eq "a light" 1 "$(grep -c 'name="light" type="int"' "$WORK/out/demo.tmx" | awk '{print ($1 > 0)}')"

RAST="$(command -v tmxrasterizer)"
if [ -z "$RAST" ]; then
    fail "tmxrasterizer is not installed (Debian package tiled; scripts/deps.sh installs it)"
else
    QT_QPA_PLATFORM=offscreen "$RAST" -s 0.125 --no-smoothing "$WORK/out/demo.tmx" "$WORK/tiled.png" 2>/dev/null ||
        fail "tmxrasterizer failed"
    (cd "$WORK" && "$CLI" export demo.map -o ours.png 2>/dev/null)
    expect_eq "the rasterizer's picture has the overview's size" "240x120 240x120" \
        "$("$DIFF" "$WORK/ours.png" "$WORK/tiled.png" | cut -d' ' -f1-2)"
fi

tmx none.map -o x.tmx
expect_eq "missing map" "1 No such file: none.map" "$STATUS $ERR"
tmx demo.map
expect_eq "no output" 2 "$STATUS"

finish
