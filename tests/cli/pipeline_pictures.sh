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

# A header that claims 2^31 - 1 pictures: only those the index places exist,
# as in the editor's reader (no run out of memory).
cp "$WORK/lib/Tiles.orb" "$WORK/claim.orb" && cp "$WORK/lib/Tiles.ORX" "$WORK/claim.ORX"
printf '\377\377\377\177' | dd of="$WORK/claim.orb" bs=1 seek=44 conv=notrunc status=none
OUT="$(cd "$WORK" && ulimit -v 4000000 && timeout 120 "$CLI" pictures claim.orb -o claim 2>&1)"
expect_eq "claimed count" "$(ls "$WORK/out-Tiles.orb" | grep -c png) pictures written to claim" "$OUT"
expect_eq "count of the index" "$(grep '^count ' "$WORK/out-Tiles.orb/index.txt")" "$(grep '^count ' "$WORK/claim/index.txt")"

# A write that fails (here the file size limit) leaves the old library pair
# as it was, and nothing else in its folder.
cp "$WORK/packed/Tiles.orb" "$WORK/old.orb" && cp "$WORK/packed/Tiles.ORX" "$WORK/old.ORX"
before="$(ls -A "$WORK/packed")"
OUT="$(cd "$WORK" && trap '' XFSZ && ulimit -f 64 && "$CLI" pack out-Tiles.orb -o packed/Tiles.orb 2>&1)"
expect_eq "failed pack exit" 1 "$?"
expect_eq "failed pack" "Cannot write packed/Tiles.orb: File too large" "$OUT"
cmp -s "$WORK/old.orb" "$WORK/packed/Tiles.orb" || fail "a failed pack changed the library's data file"
cmp -s "$WORK/old.ORX" "$WORK/packed/Tiles.ORX" || fail "a failed pack changed the library's index"
expect_eq "nothing left beside the library" "$before" "$(ls -A "$WORK/packed")"

# Offsets the library cannot store are refused with the file and line.
mkdir "$WORK/offsets" && cp "$WORK/out-Tiles.orb/00000.png" "$WORK/offsets/"
printf 'mapedit-pictures 1\ncount 1\npicture 0 98 66 40000 0\n' > "$WORK/offsets/index.txt"
cli pack offsets -o offsets.orb
expect_eq "offset out of range" "1 offsets/index.txt: line 3: the offset 40000 is outside -32768 to 32767: picture 0 98 66 40000 0" "$STATUS $ERR"
[ -e "$WORK/offsets.orb" ] && fail "a library was written with a wrong offset"

# A picture whose row is not a multiple of 4 bytes loses pixels of its top
# rows in the library format: said per picture, and counted.
mkdir "$WORK/odd"
python3 - "$WORK/odd" <<'PY'
import struct, sys, zlib
def png(path, w, h, rgb):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + bytes(rgb) * w for _ in range(h))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
png(sys.argv[1] + "/0.png", 3, 2, (200, 10, 10))  # 6 bytes a row at 16 bits: one pixel lost
png(sys.argv[1] + "/1.png", 4, 2, (10, 200, 10))  # 8 bytes a row: none lost
png(sys.argv[1] + "/2.png", 3, 2, (0, 0, 0))      # black is what the lost pixels read back as
PY
cli pack odd -o odd.orb
expect_eq "lost pixels" "0 3 pictures packed into odd.orb
odd/0.png: 1 pixel of the top rows will be lost (rows of 3 pixels are not a multiple of 4 bytes at 65536 colours)
1 picture will lose pixels in odd.orb" "$STATUS $OUT
$ERR"
cli pack odd -o odd8.orb --colours 256
expect_eq "lost pixels at 256 colours" "odd/0.png: 1 pixel of the top rows will be lost (rows of 3 pixels are not a multiple of 4 bytes at 256 colours)
1 picture will lose pixels in odd8.orb" "$ERR"

# No job writes over what it reads.
cli pack out-Tiles.orb -o out-Tiles.orb/00001.png
expect_eq "pack over its input" "1 out-Tiles.orb/00001.png: the output is the same file as the input out-Tiles.orb/00001.png; choose another output" "$STATUS $ERR"
mkdir "$WORK/self" && cp "$WORK/lib/Tiles.orb" "$WORK/self/00002.png" && cp "$WORK/lib/Tiles.ORX" "$WORK/self/00002.ORX"
cli pictures self/00002.png -o self
expect_eq "pictures over its input" "1 self/00002.png: the output is the same file as the input self/00002.png; choose another output" "$STATUS $ERR"
expect_eq "nothing written" "00002.ORX 00002.png" "$(ls "$WORK/self" | tr '\n' ' ' | sed 's/ $//')"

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
