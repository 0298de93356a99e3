# Painting through scripts on the demo libraries: borders, undo, pictures.
. "$(dirname "$0")/lib.sh"
"${MAPEDIT_DEMO:?MAPEDIT_DEMO must name mapedit-demo-assets}" "$WORK" >/dev/null

run_script 'tileset 3
mode area
press 9 10
dump 6 6
dump 8 6
dump 10 6
dump 12 6
dump 6 8
dump 6 10
dump 12 8
dump 12 10
dump 6 12
dump 8 12
dump 10 12
dump 12 12
status'
expect_eq "exit" 0 "$STATUS"
expect_eq "border of an Area patch of set 3" "6 6 156 0 0 0 0 0 0 0 0
8 6 166 0 0 0 0 0 0 0 0
10 6 167 0 0 0 0 0 0 0 0
12 6 157 0 0 0 0 0 0 0 0
6 8 171 0 0 0 0 0 0 0 0
6 10 173 0 0 0 0 0 0 0 0
12 8 172 0 0 0 0 0 0 0 0
12 10 174 0 0 0 0 0 0 0 0
6 12 158 0 0 0 0 0 0 0 0
8 12 168 0 0 0 0 0 0 0 0
10 12 169 0 0 0 0 0 0 0 0
12 12 159 0 0 0 0 0 0 0 0
map=200x200 modified=1 segment=0 zoom=100:40 mode=area target=bigtile tileset=3 smallset=0 tileimage=0 mapname=未保存 beeps=0 selected=0" "$OUT"

# The same script gives the same map in every run (the generator starts at 0).
run_script 'tileset 2
mode area
press 8 8
smallset 1
press 30 30
saveas a.map'
cp "$WORK/a.map" "$WORK/first.map"
run_script 'tileset 2
mode area
press 8 8
smallset 1
press 30 30
saveas a.map'
cmp -s "$WORK/a.map" "$WORK/first.map" || fail "two runs of one script differ"

run_script 'tileset 2
mode area
press 8 8
undo
undo
dump 8 8
mode erase
target light
answer-light 2
press 3 3
mode block
press 3 3 alt
dump 3 3
beeps'
expect_eq "unknown command after edits" 2 "$STATUS"

run_script 'target light
press 3 3 left alt
status'
expect_eq "alt on a cell without light beeps" "map=200x200 modified=1 segment=0 zoom=100:40 mode=block target=light tileset=0 smallset=0 tileimage=0 mapname=未保存 beeps=1 selected=0" "$OUT"

run_script 'new 100 80
tileset 1
mode area
press 0 0
render view.png 300 200
render far.bmp 300 200 5000 5000
export-bmp
export-bmp sub/none/x.bmp'
expect_eq "a window beside the map and an export to a missing folder fail" 1 "$STATUS"
expect_eq "render's reason" "line 6: render: no part of the map is visible in that window" \
    "$(printf '%s\n' "$ERR" | head -1)"
case "$(printf '%s\n' "$ERR" | sed -n 2p)" in "line 8: "?*) ;; *) fail "export's reason: $ERR" ;; esac
[ -e "$WORK/far.bmp" ] && fail "a picture was written for an invisible window"
[ -s "$WORK/view.png" ] || fail "render wrote no picture"
[ -s "$WORK/map.bmp" ] || fail "export-bmp wrote no map.bmp"
# BMP header: width and height of the overview (6 x 4 pixels per cell)
dims=$(od -An -tu4 -j18 -N8 "$WORK/map.bmp" | tr -s ' ')
expect_eq "overview size" " 600 320" "$dims"
png=$(od -An -tx1 -j16 -N8 "$WORK/view.png" | tr -d ' \n')
expect_eq "render size (300 x 200)" "0000012c000000c8" "$png"

finish
