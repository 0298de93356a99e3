# Document commands, status and the map files they write, end to end.
. "$(dirname "$0")/lib.sh"

run_script 'new 30 20
status
answer-light 3
target light
press 4 5
status
saveas town
status
dump 4 5'
expect_eq "exit" 0 "$STATUS"
expect_eq "status lines" "map=30x20 modified=0 segment=0 zoom=100:40 mode=block target=bigtile tileset=0 smallset=0 tileimage=0 mapname=未命名 beeps=0 selected=0
map=30x20 modified=1 segment=0 zoom=100:40 mode=block target=light tileset=0 smallset=0 tileimage=0 mapname=未保存 beeps=0 selected=0
map=30x20 modified=0 segment=0 zoom=100:40 mode=block target=light tileset=0 smallset=0 tileimage=0 mapname=town beeps=0 selected=0
4 5 0 0 0 0 0 0 0 0 3" "$OUT"
size=$(stat -c %s "$WORK/town.map")
expect_eq "saved size" $((52 + 30 * 20 * 12)) "$size"

INFO="$("$CLI" info "$WORK/town.map")"
expect_eq "info" "width: 30
height: 20
title: Quorvandelith
background tiles: 0
middle tiles: 0
objects: 0
background marks: 0
front marks: 0
lights: 1
doors: 0" "$INFO"

run_script 'open town.map
resize 1000 5
new abc -5
status
zoom-out
zoom-out
zoom-in
status'
expect_eq "refused size" 1 "$STATUS"
expect_eq "refusal message" "line 2: 地图大小（最大支持 999 x 999）" "$ERR"
expect_eq "letters give 1, negatives 1" "map=1x1 modified=0 segment=0 zoom=100:40 mode=block target=bigtile tileset=0 smallset=0 tileimage=0 mapname=town beeps=0 selected=0
map=1x1 modified=0 segment=0 zoom=100:60 mode=block target=bigtile tileset=0 smallset=0 tileimage=0 mapname=town beeps=0 selected=0" "$OUT"

# convert-old: clears the library byte and the front mark of every cell in place
printf 'answer-door 5 2 core\ntarget door\npress 1 1\nsaveas old.map\n' > "$WORK/mk.txt"
"$CLI" run -C "$WORK" "$WORK/mk.txt" 2>/dev/null
"$CLI" convert-old "$WORK/old.map" "$WORK/missing.map" > "$WORK/conv.txt" 2> "$WORK/conv.err"
expect_eq "convert-old fails when a file fails" 1 "$?"
expect_eq "convert-old lines" "$WORK/old.map: converted" "$(cat "$WORK/conv.txt")"
case "$(cat "$WORK/conv.err")" in "$WORK/missing.map: not converted: "*) ;; *) fail "missing file line on stderr" ;; esac

run_script 'open old.map
dump 1 1'
expect_eq "door kept through conversion" "1 1 0 0 0 133 2 0 0 0 0" "$OUT"

finish
