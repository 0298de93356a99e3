# mapedit-cli pictures and pack: libraries taken apart into PNG files and
# packed again give back the same pictures (16-bit exactly; 8-bit exactly when
# the palette is kept), and the editor draws with the packed libraries.
. "$(dirname "$0")/lib.sh"
DEMO="${MAPEDIT_DEMO:?MAPEDIT_DEMO must name mapedit-demo-assets}"
DIFF="${PICTURE_DIFF:?PICTURE_DIFF must name picture-diff}"
"$DEMO" "$WORK/lib" --map demo.map 60 40 >/dev/null || fail "demo"

cli() { OUT="$(cd "$WORK" && "$CLI" "$@" 2>"$WORK/stderr")"; STATUS=$?; ERR="$(grep -v '文件不存在' "$WORK/stderr")"; }

# same_pictures A B: two folders of pictures hold the same files and pixels.
same_pictures() {
    expect_eq "$1 files" "$(ls "$WORK/$2")" "$(ls "$WORK/$3")"
    cmp -s "$WORK/$2/index.txt" "$WORK/$3/index.txt" || fail "$1: index.txt differs"
    "$DIFF" "$WORK/$2" "$WORK/$3" >/dev/null || fail "$1: $("$DIFF" "$WORK/$2" "$WORK/$3" | head -3) differ"
}

mkdir "$WORK/packed"
cp "$WORK/lib/"Objects*.* "$WORK/lib/objects9."* "$WORK/packed/"
for lib in Tiles.orb SmTiles.Orb; do
    cli pictures "lib/$lib" -o "out-$lib"
    expect_eq "$lib pictures" 0 "$STATUS"
    cli pack "out-$lib" -o "packed/$lib"
    expect_eq "$lib pack" 0 "$STATUS"
    expect_eq "$lib report" "$(ls "$WORK/out-$lib" | grep -c png) pictures packed into packed/$lib" "$OUT"
    cli pictures "packed/$lib" -o "again-$lib"
    same_pictures "$lib round trip" "out-$lib" "again-$lib"
done
expect_eq "16-bit library" "colours 65536" "$(grep colours "$WORK/out-Tiles.orb/index.txt")"
expect_eq "8-bit library keeps its palette" "colours 256" "$(grep colours "$WORK/out-SmTiles.Orb/index.txt")"
expect_eq "first picture" "picture 0 98 66 0 0" "$(grep '^picture 0 ' "$WORK/out-Tiles.orb/index.txt")"

# The editor draws the same map with the packed libraries.
(cd "$WORK" && "$CLI" export lib/demo.map -o a.png -C lib 2>/dev/null && "$CLI" export lib/demo.map -o b.png -C packed 2>/dev/null) ||
    fail "export"
"$DIFF" "$WORK/a.png" "$WORK/b.png" >/dev/null || fail "packed libraries draw differently: $("$DIFF" "$WORK/a.png" "$WORK/b.png")"

# A range, then packed at 256 colours: gaps are empty, colours quantised.
cli pictures lib/Tiles.orb -o part --from 3 --to 5
expect_eq "range" "3 pictures written to part" "$OUT"
expect_eq "range files" "00003.png 00004.png 00005.png index.txt" "$(ls "$WORK/part" | tr '\n' ' ' | sed 's/ $//')"
rm "$WORK/part/index.txt"
cli pack part -o small.orb --colours 256
expect_eq "pack range" "3 pictures packed into small.orb" "$OUT"
cli pictures small.orb -o small
expect_eq "gaps are empty pictures" "00003.png 00004.png 00005.png index.txt" "$(ls "$WORK/small" | tr '\n' ' ' | sed 's/ $//')"
expect_eq "quantised library" "colours 256" "$(grep colours "$WORK/small/index.txt")"
expect_eq "empty gap" "picture 0 0 0 0 0" "$(grep '^picture 0 ' "$WORK/small/index.txt")"

# Errors name the file; usage errors exit 2.
cli pictures none.orb -o x
expect_eq "missing library" "1 none.orb: no such library file" "$STATUS $ERR"
cli pictures lib/Tiles.orb -o x --from 5 --to 100000
expect_eq "bad range exit" 1 "$STATUS"
case "$ERR" in "lib/Tiles.orb: pictures 5 to 100000 are not in the library"*) ;; *) fail "bad range: $ERR" ;; esac
mkdir "$WORK/bad" && echo nope > "$WORK/bad/7.png"
cli pack bad -o bad.orb
expect_eq "not a PNG" "1 $WORK/bad/7.png: not a readable PNG picture" "$STATUS $(printf '%s' "$ERR" | sed "s|^bad/|$WORK/bad/|")"
cli pack missing -o x.orb
expect_eq "missing folder" "1 missing: no such folder" "$STATUS $ERR"
cli pack part -o x.orb --colours 100
expect_eq "bad colours" 2 "$STATUS"
cli pictures lib/Tiles.orb
expect_eq "no -o" 2 "$STATUS"
cli pictures lib/Tiles.orb -o x --from -1
expect_eq "negative from" 2 "$STATUS"

finish
