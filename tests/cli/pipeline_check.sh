# mapedit-cli check on maps and segments written by the editor itself, some
# then patched byte by byte into what other tools might leave behind. What
# the editor's own tools write checks clean: the demo pack's sample map, a
# big tile set on one cell by the Block tool, a light alone.
. "$(dirname "$0")/lib.sh"
"${MAPEDIT_DEMO:?MAPEDIT_DEMO must name mapedit-demo-assets}" "$WORK" >/dev/null

# A light alone, a library-7 object (renumbered into library 6 on saving,
# where image 9999 does not exist), a big tile set on one cell by the Block
# tool, and a patch of small tiles.
run_script 'new 12 10
answer-light 2
target light
press 3 3
objlib 7
object 0
target object
press 5 5
tileset 1
target bigtile
mode block
press 8 2
smallset 0
target smalltile
mode area
press 1 1
saveas town.map
new 6 6
saveas clean.map'
expect_eq "fixture" "0" "$STATUS"

check() { OUT="$(cd "$WORK" && "$CLI" check "$@" 2>"$WORK/stderr")"; STATUS=$?; ERR="$(grep -v '文件不存在' "$WORK/stderr")"; }

check town.map clean.map
expect_eq "findings exit" 1 "$STATUS"
expect_eq "findings" "town.map:5,5: missing-object-picture: object picture 9999 is not in Objects7.orb
town.map: 1 finding (missing-object-picture 1)
clean.map: clean" "$OUT"

check village.map
expect_eq "the sample map, painted with the editor's tools" "0 village.map: clean" "$STATUS $OUT"

check clean.map
expect_eq "clean exit" 0 "$STATUS"
expect_eq "clean" "clean.map: clean" "$OUT"

# Libraries taken from another folder: only the big tiles are there.
mkdir "$WORK/partial" && cp "$WORK/Tiles.orb" "$WORK/Tiles.ORX" "$WORK/partial/"
check -C partial town.map
expect_eq "partial libraries" "town.map: 10 findings (missing-middle-picture 9, missing-object-library 1)" "$(printf '%s\n' "$OUT" | tail -1)"
expect_eq "missing library" "town.map:5,5: missing-object-library: object library 6 (Objects7.orb) is not present" "$(printf '%s\n' "$OUT" | grep 'library:')"
expect_eq "missing middle picture" "town.map:1,1: missing-middle-picture: middle tile picture 0 is not in SmTiles.Orb" "$(printf '%s\n' "$OUT" | grep ':1,1:')"
rm -f "$WORK/partial/Tiles.ORX"
check -C partial town.map
expect_eq "no index: no big-tile pictures" "town.map:8,2: missing-background-picture: background picture 0 is not in Tiles.orb" "$(printf '%s\n' "$OUT" | grep 'background-picture:')"

# patch FILE OFFSET BYTES...: writes bytes in place.
patch() { local f="$1" at="$2"; shift 2; printf "$(printf '\\%03o' "$@")" | dd of="$f" bs=1 seek="$at" conv=notrunc status=none; }
cell() { echo $((52 + ($1 * $3 + $2) * 12)); } # X Y HEIGHT

# Library 7 as another tool writes it: object 0 of Objects8.orb, and the
# library byte 7 without an object (the save renumbers both); a door alone
# and a big tile at an odd cell, which the editor's tools write too.
cp "$WORK/clean.map" "$WORK/other.map"
patch "$WORK/other.map" $(($(cell 2 2 6) + 4)) 1 0
patch "$WORK/other.map" $(($(cell 2 2 6) + 10)) 7
patch "$WORK/other.map" $(($(cell 4 4 6) + 6)) 3
patch "$WORK/other.map" $(cell 1 1 6) 5 0
patch "$WORK/other.map" $(($(cell 3 1 6) + 10)) 7
check other.map
expect_eq "other tool's map" "other.map:3,1: library-7-object: library 7 without an object becomes object 9998 of library 6 when the map is saved
other.map:2,2: library-7-object: object 0 of library 7 becomes object 9999 of library 6 when the map is saved
other.map: 2 findings (library-7-object 2)" "$OUT"

# Headers and lengths the editor refuses or reads only in part.
cp "$WORK/clean.map" "$WORK/zero.map" && patch "$WORK/zero.map" 0 0 0
cp "$WORK/clean.map" "$WORK/huge.map" && patch "$WORK/huge.map" 0 76 4
head -c 100 "$WORK/clean.map" > "$WORK/short.map"
cp "$WORK/clean.map" "$WORK/long.map" && printf 'xyz' >> "$WORK/long.map"
check zero.map huge.map short.map long.map
expect_eq "headers exit" 1 "$STATUS"
expect_eq "headers" "zero.map: refused-header: the header gives a size of 0 x 6; the editor refuses the map
zero.map: 1 finding (refused-header 1)
huge.map: refused-header: the header gives a size of 1100 x 6; the editor holds at most 1011 x 1011 cells and refuses the map
huge.map: 1 finding (refused-header 1)
short.map: short-file: the file ends after 4 of 36 cells; the rest loads empty
short.map: 1 finding (short-file 1)
long.map: content-beyond-map: 3 bytes after the 6 x 6 cells hold content the editor never reads
long.map: 1 finding (content-beyond-map 1)" "$OUT"

# A segment written by segment editing: a light alone in its block.
run_script 'seg-new A 1 1
seg-save p.mp
seg-edit
answer-light 1
target light
press 7 9
seg-save-all'
check A100100.sem
expect_eq "segment" "0 A100100.sem: clean" "$STATUS $OUT"
cp "$WORK/A100100.sem" "$WORK/wide.sem" && patch "$WORK/wide.sem" 0 50 0
check wide.sem
expect_eq "wide segment" "wide.sem: segment-size: the header gives a size of 50 x 40; the editor reads 40 columns of 40 cells" "$(printf '%s\n' "$OUT" | head -1)"

# One JSON document for tools.
check --json town.map clean.map
expect_eq "json exit" 1 "$STATUS"
expect_eq "json" "False 2 1 1 missing-object-picture 5 5 True 0" "$(printf '%s' "$OUT" | python3 -c '
import json, sys
d = json.load(sys.stdin)
t, c = d["files"]
f = t["findings"][0]
print(d["clean"], len(d["files"]), d["findings"], t["counts"]["missing-object-picture"], f["kind"], f["x"], f["y"], c["clean"], len(c["findings"]))')"

# Errors and usage.
check missing.map clean.map
expect_eq "missing file exit" 1 "$STATUS"
expect_eq "missing file" "No such file: missing.map" "$ERR"
expect_eq "the others are still checked" "clean.map: clean" "$OUT"
check
expect_eq "no file" 2 "$STATUS"
check --bogus clean.map
expect_eq "unknown option" 2 "$STATUS"

finish
