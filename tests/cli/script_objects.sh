# The object browser and the Object tool through scripts on the demo
# libraries (Objects.orb 22 pictures, Objects2.orb 13, Objects3.orb 12,
# objects9.orb 10; no objects10.orb).
. "$(dirname "$0")/lib.sh"
"${MAPEDIT_DEMO:?MAPEDIT_DEMO must name mapedit-demo-assets}" "$WORK" >/dev/null

# Plain, Ctrl on an empty cell, Ctrl on a marked cell, Alt, and a picture of
# another library with Ctrl (its flipped bit lands in the library encoding).
run_script 'objlib 0
object 5
target object
press 10 10
press 11 10 ctrl
press 12 10 ctrl
press 12 10 ctrl
press 13 10 ctrl
press 13 10 alt
objlib 2
object 3
press 14 10
press 15 10 ctrl
objlib 1
object 0
press 16 10 ctrl
dump 10 10
dump 11 10
dump 12 10
dump 13 10
dump 14 10
dump 15 10
dump 16 10
status'
expect_eq "exit" 0 "$STATUS"
expect_eq "placed objects" "10 10 0 0 6 0 0 0 0 0 0
11 10 0 0 32774 0 0 0 0 0 0
12 10 0 0 6 0 0 0 0 0 0
13 10 0 0 32768 0 0 0 0 0 0
14 10 0 0 4 0 0 0 0 2 0
15 10 0 0 32772 0 0 0 0 2 0
16 10 0 0 32768 0 0 0 0 0 0
map=200x200 modified=1 segment=0 zoom=100:40 mode=block target=object tileset=0 smallset=0 tileimage=0 mapname=未保存 beeps=0 selected=0" "$OUT"
expect_eq "no messages" "" "$ERR"

# The object column is asked at the click, not when the browser is clicked;
# a click on the browser switches the draw target; other tools' cells stay.
run_script 'tiledetail 7
press 20 20
object 9
press 21 20
target bigtile
object 4
objlib 8
press 22 20
dump 20 20
dump 21 20
dump 22 20
status'
expect_eq "exit" 0 "$STATUS"
expect_eq "browser clicks" "20 20 8 0 0 0 0 0 0 0 0
21 20 0 0 10 0 0 0 0 0 0
22 20 0 0 5 0 0 0 0 8 0
map=200x200 modified=1 segment=0 zoom=100:40 mode=block target=object tileset=0 smallset=0 tileimage=7 mapname=未保存 beeps=0 selected=0" "$OUT"

# Items outside 0..14 change nothing; 9 is an extra library that does not
# exist: nothing is selected and a click places nothing but still counts as
# an edit. Columns beyond the strip are no click; fewer columns pull the
# current one inside.
run_script 'target object
objlib 0
object 20
objlib 15
objlib -1
press 1 1
objlib 2
press 3 3
object 12
object -1
press 4 4
undo
objlib 9
press 2 2
dump 1 1
dump 2 2
dump 3 3
dump 4 4
status'
expect_eq "exit" 0 "$STATUS"
expect_eq "list items and columns" "1 1 0 0 21 0 0 0 0 0 0
2 2 0 0 0 0 0 0 0 0 0
3 3 0 0 12 0 0 0 0 2 0
4 4 0 0 0 0 0 0 0 0 0
map=200x200 modified=1 segment=0 zoom=100:40 mode=block target=object tileset=0 smallset=0 tileimage=0 mapname=未保存 beeps=0 selected=0" "$OUT"

# Outside the map nothing is written; Attrib and Erase modes do not place
# (Attrib sets the background mark instead).
run_script 'target object
object 2
press -1 5
press 999 5
mode attrib
press 5 5
mode erase
press 6 6
mode area
press 7 7
dump 5 5
dump 6 6
dump 7 7
dump 999 5'
expect_eq "exit" 0 "$STATUS"
expect_eq "edges and modes" "5 5 32768 0 0 0 0 0 0 0 0
6 6 0 0 0 0 0 0 0 0 0
7 7 0 0 3 0 0 0 0 0 0
999 5 0 0 0 0 0 0 0 0 0" "$OUT"

# Script errors: a malformed item or a missing column.
run_script 'objlib two'
expect_eq "malformed item" 2 "$STATUS"
run_script 'object'
expect_eq "missing column" 2 "$STATUS"
run_script 'object 1 2'
expect_eq "extra argument" 2 "$STATUS"

finish
