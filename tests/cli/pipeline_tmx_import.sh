# mapedit-cli import-tmx: the map back from what export-tmx writes, byte for
# byte, in every layer data format Tiled writes; pictures placed in Tiled
# from our tilesets become cells; what cannot be placed is skipped with a
# warning naming it (refused with --strict), and what is no map of ours is
# refused. (The round trip through Tiled itself is tiled_round_trip.sh.)
. "$(dirname "$0")/lib.sh"
DEMO="${MAPEDIT_DEMO:?MAPEDIT_DEMO must name mapedit-demo-assets}"
TOOLS="$(dirname "$0")/tools"
"$DEMO" "$WORK" --map demo.map 40 30 >/dev/null || fail "demo map"
seed=27
python3 "$TOOLS/map_cells.py" random "$WORK/random.map" 37 23 "$seed" || fail "random map"
mkdir -p "$WORK/back"

cli() { (cd "$WORK" && "$CLI" "$@" 2>"$WORK/stderr"); STATUS=$?; ERR="$(grep -v '文件不存在' "$WORK/stderr")"; }
# same NAME A B: the two maps are equal byte for byte; else the differing cells.
same() { cmp -s "$WORK/$2" "$WORK/$3" || fail "$1: differs from the original in cells $(python3 "$TOOLS/map_cells.py" diff "$WORK/$2" "$WORK/$3" | head -5 | tr '\n' ' ')"; }
changed() { python3 "$TOOLS/map_cells.py" diff "$WORK/$1" "$WORK/$2" | tr '\n' ' '; }

for map in demo random; do
    cli export-tmx $map.map -o out/$map.tmx
    cli import-tmx out/$map.tmx -o back/$map.map
    expect_eq "$map: import" "0 " "$STATUS $ERR"
    same "$map (random map seed $seed)" $map.map back/$map.map
done

# Every data format of tile layers: the same cells.
for format in csv base64 zlib gzip zstd xml; do
    python3 "$TOOLS/tmx_recode.py" "$WORK/out/random.tmx" "$WORK/out/$format.tmx" $format || fail "recode $format"
    rm -f "$WORK/back/$format.map"
    cli import-tmx out/$format.tmx -o back/$format.map
    if [ "$format" = zstd ] && [ "$STATUS" -ne 0 ]; then
        # A build without libzstd says so.
        expect_eq "zstd refused" "1 out/zstd.tmx: layer \"background\": zstd compression is not supported by this build" "$STATUS $ERR"
        continue
    fi
    expect_eq "$format: import" "0 " "$STATUS $ERR"
    same "$format" random.map back/$format.map
done

# A picture placed in Tiled from one of our tilesets becomes a cell: picture
# 3 of Objects.orb on the empty cell 1,0, and a big tile on 2,2.
objects="$(grep -o 'firstgid="[0-9]*" source="demo-tilesets/Objects.tsx"' "$WORK/out/demo.tmx" | grep -o '[0-9]*' | head -1)"
edit() { python3 "$TOOLS/map_cells.py" set-gid "$WORK/out/demo.tmx" "$WORK/out/$1.tmx" "$2" "$3" "$4" "$5"; }
edit placed objects 1 0 $((objects + 3))
cli import-tmx out/placed.tmx -o back/placed.map
expect_eq "placed: import" "0 " "$STATUS $ERR"
expect_eq "placed: only that cell" "1,0 " "$(changed demo.map back/placed.map)"
expect_eq "placed: the object" "frontObject=4" "$(python3 "$TOOLS/map_cells.py" cell "$WORK/back/placed.map" 1 0 | grep -o 'frontObject=[0-9]*')"

# skipped CASE LAYER X Y GID CELLS WARNING: the tile is skipped with the warning,
# the cells it would have changed keep nothing of it; --strict refuses.
skipped() {
    edit "$1" "$2" "$3" "$4" "$5"
    cli import-tmx out/$1.tmx -o back/$1.map
    expect_eq "$1: warning" "0 out/$1.tmx: layer \"$2\": $7, skipped (1 tile, at $3,$4)" "$STATUS $ERR"
    expect_eq "$1: cells without it" "$6" "$(changed demo.map back/$1.map)"
    rm -f "$WORK/back/$1-strict.map"
    cli import-tmx out/$1.tmx -o back/$1-strict.map --strict
    expect_eq "$1: --strict" "1 out/$1.tmx: layer \"$2\": $7 (1 tile, at $3,$4); refused (--strict)" "$STATUS $ERR"
    [ -e "$WORK/back/$1-strict.map" ] && fail "$1: --strict wrote a map"
}
# Cell 4,0 holds big tile 104 (gid 105) for its 2 x 2 block.
skipped flipped background 4 0 $((105 | 0x80000000)) "4,0 5,0 4,1 5,1 " "tiles flipped or rotated, which a cell cannot show"
skipped rotated background 4 0 $((105 | 0x20000000)) "4,0 5,0 4,1 5,1 " "tiles flipped or rotated, which a cell cannot show"
skipped beyond-tilesets middle 1 0 99999 "" "tiles of tileset \"Objects\" that are no picture of Objects.orb (added in Tiled?)"
skipped wrong-layer middle 1 0 105 "" "pictures of Tiles.orb, which belong in layer \"background\""
skipped odd-cell background 5 0 105 "" "big tiles off the top-left cell of their 2 x 2 block"
skipped not-a-picture objects 1 0 $((objects + 2)) "" "tiles of tileset \"Objects\" that are no picture of Objects.orb (added in Tiled?)"

# A picture number the library (-C LIBDIR) does not hold: another library
# folder than the export's.
cp "$WORK/out/demo-tilesets/Objects.tsx" "$WORK/objects.tsx.orig"
sed -i 's|</tileset>|<tile id="9999"><image width="8" height="8" source="Objects/9999.png"/></tile>\n</tileset>|' "$WORK/out/demo-tilesets/Objects.tsx"
edit beyond-library objects 1 0 $((objects + 9999))
cli import-tmx out/beyond-library.tmx -o back/beyond-library.map
case "$STATUS $ERR" in
    "0 out/beyond-library.tmx: layer \"objects\": tiles of tileset \"Objects\" beyond the "*" pictures of Objects.orb (another library folder? see -C), skipped (1 tile, at 1,0)") ;;
    *) fail "beyond the library: $STATUS $ERR" ;;
esac
cp "$WORK/objects.tsx.orig" "$WORK/out/demo-tilesets/Objects.tsx"

# A tileset that is not ours (cut from one picture, no library named).
sed 's|<layer id="1"|<tileset firstgid="5000" name="rocks" tilewidth="48" tileheight="32" tilecount="4" columns="2"><image source="rocks.png" width="96" height="64"/></tileset>\n<layer id="1"|' \
    "$WORK/out/demo.tmx" > "$WORK/out/rocks.tmx"
cp "$WORK/out/rocks.tmx" "$WORK/out/demo.tmx.orig" && cp "$WORK/out/rocks.tmx" "$WORK/out/demo.tmx"
skipped foreign middle 1 0 5001 "" "tiles of tileset \"rocks\", which is not one of ours (no library of ours in its \"library\" property, or cut from one picture)"
cli export-tmx demo.map -o out/demo.tmx

# Cell objects that cannot be placed, and properties a cell cannot hold.
first_object() { sed "0,/<object id=\"1\" name=\"0,0\" x=\"0\" y=\"0\"/s//$1/" "$WORK/out/demo.tmx" > "$WORK/out/$2.tmx"; }
first_object '<object id="1" name="0,0" x="5" y="0"' off-cell
cli import-tmx out/off-cell.tmx -o back/off-cell.map
expect_eq "off-cell" "0 out/off-cell.tmx: layer \"cells\": objects that do not stand on a cell of the map, skipped (1 object, id 1, named \"0,0\")" "$STATUS $ERR"
expect_eq "off-cell: that cell loses its fields" "0,0 " "$(changed demo.map back/off-cell.map)"
sed '0,/name="light" type="int" value="[0-9]*"/s//name="light" type="int" value="300"/' "$WORK/out/demo.tmx" > "$WORK/out/light.tmx"
cli import-tmx out/light.tmx -o back/light.map
case "$STATUS $ERR" in
    "0 out/light.tmx: layer \"cells\": property \"light\" has a value other than 0..255, skipped (1 property, id "*) ;;
    *) fail "light 300: $STATUS $ERR" ;;
esac
sed 's|</map>|<imagelayer id="9" name="sky"/>\n</map>|' "$WORK/out/demo.tmx" > "$WORK/out/sky.tmx"
cli import-tmx out/sky.tmx -o back/sky.map
expect_eq "a layer of others" "0 out/sky.tmx: layer \"sky\" (imagelayer) is none of ours (the tile layers background, middle and objects, the object layer cells), skipped" "$STATUS $ERR"
same "a layer of others" demo.map back/sky.map

# refused CASE MESSAGE: nothing written.
refused() {
    rm -f "$WORK/back/$1.map"
    cli import-tmx out/$1.tmx -o back/$1.map
    expect_eq "$1" "1 $2" "$STATUS $ERR"
    [ -e "$WORK/back/$1.map" ] && fail "$1: a map was written"
}
sed 's/orientation="orthogonal"/orientation="isometric"/' "$WORK/out/demo.tmx" > "$WORK/out/iso.tmx"
refused iso "out/iso.tmx: the map is isometric; only orthogonal maps can be imported"
sed 's/<map \(.*\) width="40" height="30"/<map \1 width="1000" height="30"/' "$WORK/out/demo.tmx" > "$WORK/out/wide.tmx"
refused wide "out/wide.tmx: the map is 1000 x 30 cells; from 1 x 1 to 999 x 999 can be imported"
sed 's/<layer id="1" name="background" width="40"/<layer id="1" name="background" width="41"/' "$WORK/out/demo.tmx" > "$WORK/out/layer-size.tmx"
refused layer-size "out/layer-size.tmx: layer \"background\" is 41 x 30 cells; the map is 40 x 30"
sed 's/name="middle"/name="background"/' "$WORK/out/demo.tmx" > "$WORK/out/twice.tmx"
refused twice "out/twice.tmx: there are two layers named \"background\"; which one to import is unclear"
sed 's/tilewidth="48"/tilewidth="32"/' "$WORK/out/demo.tmx" > "$WORK/out/grid.tmx"
refused grid "out/grid.tmx: the map's grid is 32 x 32 pixels; the editor's cells are 48 x 32"
sed '0,/^\(1,0,0,0,105,\)0,/s//\1x,/' "$WORK/out/demo.tmx" > "$WORK/out/csv.tmx"
refused csv "out/csv.tmx: layer \"background\": the CSV data holds a character that is no digit, comma or space"
sed '0,/^1,0,0,0,105,0,/s///' "$WORK/out/demo.tmx" > "$WORK/out/short.tmx"
refused short "out/short.tmx: layer \"background\": the data holds 1194 tiles; the layer has 1200 cells"
python3 "$TOOLS/tmx_recode.py" "$WORK/out/demo.tmx" "$WORK/out/z.tmx" zlib
sed '0,/^   \([A-Za-z0-9+/]\{40\}\).*$/s//   \1/' "$WORK/out/z.tmx" > "$WORK/out/zcut.tmx"
refused zcut "out/zcut.tmx: layer \"background\": the zlib data is damaged or cut short"
head -c 3000 "$WORK/out/demo.tmx" > "$WORK/out/cut.tmx"
cli import-tmx out/cut.tmx -o back/cut.map
case "$STATUS $ERR" in "1 out/cut.tmx: the file ends early (line "*")") ;; *) fail "cut short: $STATUS $ERR" ;; esac
sed 's|demo-tilesets/Objects.tsx|demo-tilesets/None.tsx|' "$WORK/out/demo.tmx" > "$WORK/out/no-tsx.tmx"
refused no-tsx "out/no-tsx.tmx: tileset demo-tilesets/None.tsx: No such file: out/demo-tilesets/None.tsx"
printf '<?xml version="1.0"?>\n<tileset name="x"/>\n' > "$WORK/out/other.tmx"
refused other "out/other.tmx: not a TMX map (its first element is <tileset>)"

# The output is never what the import reads.
cp "$WORK/out/demo.tmx" "$WORK/keep.tmx"
cli import-tmx out/demo.tmx -o out/demo.tmx
expect_eq "over the map" "1 out/demo.tmx: the output is the same file as the input out/demo.tmx; choose another output" "$STATUS $ERR"
cli import-tmx out/demo.tmx -o out/demo-tilesets/Objects.tsx
expect_eq "over a tileset" "1 out/demo-tilesets/Objects.tsx: the output is the same file as the input out/demo-tilesets/Objects.tsx; choose another output" "$STATUS $ERR"
cmp -s "$WORK/keep.tmx" "$WORK/out/demo.tmx" || fail "the TMX map was written over"
cli import-tmx none.tmx -o x.map
expect_eq "missing map" "1 No such file: none.tmx" "$STATUS $ERR"
cli import-tmx out/demo.tmx
expect_eq "no output" 2 "$STATUS"

finish
