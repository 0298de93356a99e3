# mapedit-cli replace over maps, segment files and segment projects written
# by the editor itself: counts per file and in total, --dry-run, files with
# nothing to change left untouched, errors and wrong usage.
. "$(dirname "$0")/lib.sh"

# Two maps (lights 2 everywhere / nowhere) and a 2 x 2 project whose
# segments hold lights 3 and a door 130 in their corners.
run_script 'new 10 8
replace lights 0 2
select-layers doors
select 1 1 1 1
replace doors 0 130 selection
saveas a.map
new 6 6
saveas b.map
seg-new S 2 2
seg-save p.mp
seg-edit
replace lights 0 3
select 0 0 1 1
replace doors 0 130 selection
seg-save-all'
expect_eq "fixture" 0 "$STATUS"
cp "$WORK/a.map" "$WORK/a.orig"
cp "$WORK/b.map" "$WORK/b.orig"
cp "$WORK/S100100.sem" "$WORK/S100100.orig"

replace() { OUT="$(cd "$WORK" && "$CLI" replace "$@" 2>"$WORK/stderr")"; STATUS=$?; ERR="$(cat "$WORK/stderr")"; }

replace a.map b.map --layer lights --from 2 --to 6 --dry-run
expect_eq "dry run: exit" 0 "$STATUS"
expect_eq "dry run" "a.map: would replace 80
b.map: would replace 0
total: would replace 80" "$OUT"
cmp -s "$WORK/a.map" "$WORK/a.orig" || fail "a dry run wrote a.map"

replace a.map b.map --layer lights --from 2 --to 6
expect_eq "maps: exit" 0 "$STATUS"
expect_eq "maps" "a.map: replaced 80
b.map: replaced 0
total: replaced 80" "$OUT"
cmp -s "$WORK/b.map" "$WORK/b.orig" || fail "b.map had nothing to replace but was written"
run_script 'open a.map
dump 0 0
dump 1 1
status'
expect_eq "the editor reads the replaced map" "0 0 0 0 0 0 0 0 0 0 6
1 1 0 0 0 130 0 0 0 0 6
map=10x8 modified=0 segment=0 zoom=100:40 mode=block target=bigtile tileset=0 smallset=0 tileimage=0 mapname=a beeps=0 selected=0" "$OUT"

# Only the bytes of the replaced field change.
cmp -l "$WORK/a.map" "$WORK/a.orig" | awk '{ if (($1 - 53) % 12 != 11) bad = 1 } END { exit bad }' ||
    fail "bytes other than the lights changed"

# Objects as LIBRARY:PICTURE, doors by their number (the core flag included).
replace a.map --layer objects --from 0:0 --to 2:5
expect_eq "objects" "a.map: replaced 80
total: replaced 80" "$OUT"
replace a.map --layer doors --from 2 --to 4
expect_eq "doors: the core flag is part of the number" "a.map: replaced 0
total: replaced 0" "$OUT"
replace a.map --layer doors --from 130 --to 4
expect_eq "doors" "a.map: replaced 1
total: replaced 1" "$OUT"
run_script 'open a.map
dump 1 1'
expect_eq "objects and doors read back" "1 1 0 0 5 4 0 0 0 2 6" "$OUT"

# A project: every segment file, one line each; a single segment file.
replace p.mp --layer lights --from 3 --to 4
expect_eq "project: exit" 0 "$STATUS"
expect_eq "project" "./S100100.sem: replaced 1600
./S100101.sem: replaced 1600
./S101100.sem: replaced 1600
./S101101.sem: replaced 1600
total: replaced 6400" "$OUT"
replace "$WORK/p.mp" --layer doors --from 130 --to 1 --dry-run
expect_eq "project by its full path" "$WORK/S100100.sem: would replace 1
$WORK/S100101.sem: would replace 0
$WORK/S101100.sem: would replace 0
$WORK/S101101.sem: would replace 0
total: would replace 1" "$OUT"
cp "$WORK/S100100.sem" "$WORK/S100100.before"
replace S100100.sem --layer doors --from 130 --to 1
expect_eq "segment file" "S100100.sem: replaced 1
total: replaced 1" "$OUT"
run_script 'seg-open p.mp
seg-edit
dump 0 0
dump 39 39
dump 40 0'
expect_eq "the editor reads the replaced segments" "0 0 0 0 0 1 0 0 0 0 4
39 39 0 0 0 0 0 0 0 0 4
40 0 0 0 0 0 0 0 0 0 4" "$OUT"

# Errors name the file; the other files are still done.
replace missing.map a.map x.txt --layer lights --from 6 --to 7
expect_eq "errors: exit" 1 "$STATUS"
expect_eq "errors: the good file" "a.map: replaced 80
total: replaced 80" "$OUT"
case "$ERR" in
    "missing.map: not replaced: "*"
x.txt: not replaced: not a .map, .sem or .mp file") ;;
    *) fail "error lines: $ERR" ;;
esac
printf 'AB' >"$WORK/short.map"
replace short.map missing.sem nothing.mp --layer lights --from 6 --to 7
expect_eq "unreadable files: exit" 1 "$STATUS"
expect_eq "unreadable files: three lines" 3 "$(wc -l <<<"$ERR")"
expect_eq "unreadable files: total" "total: replaced 0" "$OUT"

# Wrong usage.
for args in '' 'a.map' 'a.map --layer lights --from 1' 'a.map --layer marks --from 1 --to 2' \
            'a.map --layer walls --from 1 --to 2' 'a.map --layer lights --from x --to 2' \
            'a.map --layer objects --from 1 --to 2' 'a.map --layer lights --from 1 --to 2 --overwrite' \
            '--layer lights --from 1 --to 2' 'a.map --layer lights --from 1 --to'; do
    replace $args
    expect_eq "usage: $args" 2 "$STATUS"
done
cmp -s "$WORK/b.map" "$WORK/b.orig" || fail "wrong usage wrote a file"

# A FROM or TO the layer cannot hold is refused with the layer's range, and
# no file is touched (it is never cut to the layer's bits).
cp "$WORK/a.map" "$WORK/a.before"
for case in 'middle 0 65536|65536 does not fit middle (0 to 65535)' \
            'background 0 -1|-1 does not fit background (0 to 32767)' \
            'lights 256 1|256 does not fit lights (0 to 255)' \
            'doors 0 300|300 does not fit doors (0 to 255)' \
            'objects 0:0 2:32768|2:32768 does not fit objects (L 0 to 255, V 0 to 32767)' \
            'objects 256:0 1:1|256:0 does not fit objects (L 0 to 255, V 0 to 32767)'; do
    read -r layer from to <<<"${case%%|*}"
    replace a.map b.map --layer "$layer" --from "$from" --to "$to"
    expect_eq "outside the layer: $layer $from $to: exit" 2 "$STATUS"
    expect_eq "outside the layer: $layer $from $to: message" "replace: ${case#*|}" "$(head -1 <<<"$ERR")"
    expect_eq "outside the layer: $layer $from $to: no output" "" "$OUT"
done
cmp -s "$WORK/a.map" "$WORK/a.before" || fail "a value outside the layer changed a.map"
cmp -s "$WORK/b.map" "$WORK/b.orig" || fail "a value outside the layer changed b.map"

finish
