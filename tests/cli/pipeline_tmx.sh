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
cells' "$(grep -o '<layer id="[0-9]*" name="[a-z]*"\|<objectgroup id="4" name="[a-z]*"' "$WORK/out/demo.tmx" | sed 's/.*name="//; s/"//')"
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

# What Tiled and other readers take from the map element and the layers:
# the version of Tiled whose format it is, layer ids, and the id Tiled gives
# the next object added (one more than the last one's).
expect_eq "map element" 'version="1.8" tiledversion="1.8.2"' "$(grep -o '<map version="[^"]*" tiledversion="[^"]*"' "$WORK/out/demo.tmx" | sed 's/<map //')"
expect_eq "tilesets name their version too" "$(ls "$T"/*.tsx | wc -l)" "$(grep -l '<tileset version="1.8" tiledversion="1.8.2"' "$T"/*.tsx | wc -l)"
expect_eq "layer ids" '1 background
2 middle
3 objects
4 cells' "$(grep -o '<\(layer\|objectgroup\) id="[0-9]*" name="[a-z]*"' "$WORK/out/demo.tmx" | sed 's/.*id="\([0-9]*\)" name="\([a-z]*\)"/\1 \2/')"
last="$(grep -o '<object id="[0-9]*"' "$WORK/out/demo.tmx" | tail -1 | grep -o '[0-9]*')"
expect_eq "next ids" "nextlayerid=\"5\" nextobjectid=\"$((last + 1))\"" "$(grep -o 'nextlayerid="[0-9]*" nextobjectid="[0-9]*"' "$WORK/out/demo.tmx")"
expect_eq "objects numbered from 1" "$cells" "$last"

# A new export into the same folder leaves only what it wrote, and whatever
# someone else put there.
echo mine > "$T/mine.txt" && cp "$T/Tiles-h66/$(ls "$T/Tiles-h66" | head -1)" "$T/Tiles-h66/9999.png"
run_script 'new 6 4
saveas plain.map'
tmx plain.map -o out/demo.tmx
expect_eq "second export" 0 "$STATUS"
expect_eq "what is left" "Tiles-h66
Tiles-h66/9999.png
mine.txt
written-by-mapedit.txt" "$(cd "$T" && find . -mindepth 1 | sed 's|^\./||' | sort)"
tmx demo.map -o out/demo.tmx
expect_eq "pictures again" 23 "$(ls "$T/Tiles-h66" | wc -l)"

# The output is never the map read, nor a library.
cp "$WORK/demo.map" "$WORK/keep.map"
tmx demo.map -o demo.map
expect_eq "over the map" "1 demo.map: the output is the same file as the input demo.map; choose another output" "$STATUS $ERR"
tmx demo.map -o Tiles.orb
expect_eq "over a library" "1 Tiles.orb: the output is the same file as the input Tiles.orb; choose another output" "$STATUS $ERR"
cmp -s "$WORK/keep.map" "$WORK/demo.map" || fail "the map was written over"

tmx none.map -o x.tmx
expect_eq "missing map" "1 No such file: none.map" "$STATUS $ERR"
tmx demo.map
expect_eq "no output" 2 "$STATUS"

finish
