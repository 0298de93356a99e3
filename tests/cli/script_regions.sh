# Regions through scripts: the layer choice, the rectangle rule, copy, cut,
# delete, paste with its parity rule and skip-empty, select-same, replace,
# `selected=N`, what keeps or empties the selection, failures and script
# errors. Cells are filled with replace itself (every empty layer holds 0).
. "$(dirname "$0")/lib.sh"

# The selected count of each status line.
selected() { sed -n 's/.* selected=\([0-9]*\)$/\1/p' <<<"$OUT" | tr '\n' ' '; }

run_script 'new 20 16
select 3 3 2 2
status
select-layers middle,lights
select 3 3 2 2
status
select 18 14 5 5 add
status
select 3 3 1 1 remove
status
select-all
status
resize 10 10
status
select -5 -5 7 7
status
select-layers all
select -3 -3 4 4
status
select-none
status'
expect_eq "rectangle rule: exit" 0 "$STATUS"
expect_eq "rectangle rule: counts" "16 4 8 7 320 100 4 4 0 " "$(selected)"

# Paste keeps every cell's parity when background travels: X - BX = 5 is
# odd, so the block lands at 6.
run_script 'new 20 20
replace lights 0 5
select-layers lights
select 2 2 2 2
replace lights 5 9 selection
select-layers all
select 3 3 1 1
copy
paste 7 7
dump 6 6
dump 7 7
dump 8 8
status
select-layers middle
select 2 2 2 2
copy
select-layers all
replace middle 0 4
paste 7 7
status
dump 7 7
dump 8 8
dump 9 9'
expect_eq "paste parity: exit" 0 "$STATUS"
expect_eq "paste parity" "replaced 400
replaced 4
6 6 0 0 0 0 0 0 0 0 9
7 7 0 0 0 0 0 0 0 0 9
8 8 0 0 0 0 0 0 0 0 5
map=20x20 modified=1 segment=0 zoom=100:40 mode=block target=bigtile tileset=0 smallset=0 tileimage=0 mapname=未保存 beeps=0 selected=4
replaced 400
map=20x20 modified=1 segment=0 zoom=100:40 mode=block target=bigtile tileset=0 smallset=0 tileimage=0 mapname=未保存 beeps=0 selected=4
7 7 0 0 0 0 0 0 0 0 9
8 8 0 0 0 0 0 0 0 0 5
9 9 0 4 0 0 0 0 0 0 5" "$OUT"

# Without background in the clipboard the paste lands where asked; only the
# clipboard's layers are written; cells outside the map are dropped.
run_script 'new 10 10
select-layers lights
select 0 0 3 3
replace lights 0 7 selection
replace doors 0 2
copy
paste 7 8
dump 7 8
dump 9 9
status
select-layers all
paste 7 8
dump 7 8'
expect_eq "paste without background" "replaced 9
replaced 100
7 8 0 0 0 2 0 0 0 0 7
9 9 0 0 0 2 0 0 0 0 7
map=10x10 modified=1 segment=0 zoom=100:40 mode=block target=bigtile tileset=0 smallset=0 tileimage=0 mapname=未保存 beeps=0 selected=6
7 8 0 0 0 2 0 0 0 0 7" "$OUT"

# skip-empty: a layer empty in the clipboard cell is not written.
run_script 'new 10 10
select-layers lights
select 0 0 2 2
replace lights 0 3 selection
select-layers lights,doors
copy
replace doors 0 6
paste 4 4 skip-empty
dump 4 4
paste 6 6
dump 6 6'
expect_eq "skip-empty" "replaced 4
replaced 100
4 4 0 0 0 6 0 0 0 0 3
6 6 0 0 0 0 0 0 0 0 3" "$OUT"

# select-same: the first chosen layer filled at the cell; objects as L:V.
run_script 'new 10 10
replace objects 0:0 3:12
select-layers doors
select 0 0 2 2
replace doors 0 130 selection
select-layers objects,doors
select-same 0 0
status
select-layers doors,lights
select-same 1 1
status
select 9 9 1 1
select-same 1 0 add
status
dump 0 0
replace objects 3:12 1:7232
dump 0 0
replace doors 130 4 selection
dump 1 1
dump 2 2'
expect_eq "select-same and replace: exit" 0 "$STATUS"
expect_eq "select-same and replace" "replaced 100
replaced 4
map=10x10 modified=1 segment=0 zoom=100:40 mode=block target=bigtile tileset=0 smallset=0 tileimage=0 mapname=未保存 beeps=0 selected=100
map=10x10 modified=1 segment=0 zoom=100:40 mode=block target=bigtile tileset=0 smallset=0 tileimage=0 mapname=未保存 beeps=0 selected=4
map=10x10 modified=1 segment=0 zoom=100:40 mode=block target=bigtile tileset=0 smallset=0 tileimage=0 mapname=未保存 beeps=0 selected=5
0 0 0 0 12 130 0 0 0 3 0
replaced 100
0 0 0 0 7232 130 0 0 0 1 0
replaced 4
1 1 0 0 7232 4 0 0 0 1 0
2 2 0 0 7232 0 0 0 0 1 0" "$OUT"

# A FROM or TO the layer cannot hold fails the command with the layer's
# range: nothing is cut to the layer's bits and no undo snapshot is taken
# (the undo still goes back over the last replace that ran).
run_script 'new 10 10
replace middle 0 7
replace lights 0 3
replace middle 7 65536
replace background 0 -1
replace background 32768 1
replace lights -1 1
replace objects 0:0 1:40000
replace objects 0:0 256:1
replace doors 0 256 selection
dump 0 0
undo
dump 0 0'
expect_eq "values outside the layer: exit" 1 "$STATUS"
expect_eq "values outside the layer: nothing changes" "replaced 100
replaced 100
0 0 0 7 0 0 0 0 0 0 3
0 0 0 7 0 0 0 0 0 0 0" "$OUT"
expect_eq "values outside the layer: the messages" "line 4: replace: 65536 does not fit middle (0 to 65535)
line 5: replace: -1 does not fit background (0 to 32767)
line 6: replace: 32768 does not fit background (0 to 32767)
line 7: replace: -1 does not fit lights (0 to 255)
line 8: replace: 1:40000 does not fit objects (L 0 to 255, V 0 to 32767)
line 9: replace: 256:1 does not fit objects (L 0 to 255, V 0 to 32767)
line 10: replace: 256 does not fit doors (0 to 255)" "$ERR"

# Delete and cut: the undo snapshot, the modified flag, the clipboard.
run_script 'new 10 10
replace lights 0 4
saveas a.map
select 0 0 2 2
select-layers marks
delete
status
select-layers lights
cut
status
dump 1 1
undo
dump 1 1
paste 5 5
dump 5 5
undo
dump 5 5
replace lights 9 9
saveas a.map
replace lights 4 4
status'
expect_eq "delete and cut" "replaced 100
map=10x10 modified=0 segment=0 zoom=100:40 mode=block target=bigtile tileset=0 smallset=0 tileimage=0 mapname=a beeps=0 selected=4
map=10x10 modified=1 segment=0 zoom=100:40 mode=block target=bigtile tileset=0 smallset=0 tileimage=0 mapname=未保存a beeps=0 selected=4
1 1 0 0 0 0 0 0 0 0 0
1 1 0 0 0 0 0 0 0 0 4
5 5 0 0 0 0 0 0 0 0 4
5 5 0 0 0 0 0 0 0 0 4
replaced 0
replaced 100
map=10x10 modified=1 segment=0 zoom=100:40 mode=block target=bigtile tileset=0 smallset=0 tileimage=0 mapname=未保存a beeps=0 selected=4" "$OUT"

# What empties the selection and what keeps it; the clipboard stays.
run_script 'new 10 10
replace lights 0 1
select-all
copy
open nothing-here.map
status
clear
scroll 1 1
undo
status
new 12 12
status
paste 0 0
status
dump 0 0
select-all
resize 0 5
status'
expect_eq "kept and emptied: exit" 1 "$STATUS"
expect_eq "kept and emptied" "100 100 0 100 0 " "$(selected)"
case "$ERR" in "line 5: "*) ;; *) fail "the failed open: $ERR" ;; esac

# Failures: the run goes on, the exit status is 1, nothing changes.
run_script 'copy
cut
delete
paste 1 1
select 1 1 0 4
select 1 1 4 -2 add
select-same 0 0
select-same 200 0
status'
expect_eq "failures: exit" 1 "$STATUS"
expect_eq "failures: lines" "line 1: Nothing is selected
line 2: Nothing is selected
line 3: Nothing is selected
line 4: The clipboard is empty
line 5: The rectangle needs a width and a height of at least 1
line 6: The rectangle needs a width and a height of at least 1
line 7: No chosen layer is filled at this cell
line 8: The cell is outside the map" "$ERR"
expect_eq "failures change nothing" "map=200x200 modified=0 segment=0 zoom=100:40 mode=block target=bigtile tileset=0 smallset=0 tileimage=0 mapname=未命名 beeps=0 selected=0" "$OUT"

# Script errors stop the run before the line does anything.
for bad in 'select-layers' 'select-layers all,background' 'select-layers background,all' 'select-layers foo' \
           'select-layers ""' 'select-layers middle,' 'select-layers middle lights' 'select 1 2 3' 'select 1 2 3 4 both' \
           'select 1 2 3 4 add x' 'select a 2 3 4' 'select 1 2 3 0x4' 'select-all x' 'select-none x' \
           'select-same 1' 'select-same 1 1 remove' 'copy x' 'cut x' 'delete x' 'paste 1' 'paste 1 1 skip' \
           'paste 1 1 skip-empty x' 'replace marks 1 2' 'replace walls 1 2' 'replace objects 5 6' \
           'replace objects 1:x 6:1' 'replace objects 1:2:3 6:1' 'replace background 1:2 3' 'replace lights 1 2 sel' \
           'replace lights 1' 'replace lights 1 2 selection x' 'replace middle 99999999999 1'; do
    run_script "select-all
$bad
select-none
status"
    expect_eq "script error: $bad" 2 "$STATUS"
    expect_eq "nothing runs after: $bad" "" "$OUT"
    case "$ERR" in "$WORK/script.txt:2: "*) ;; *) fail "error line for: $bad: $ERR" ;; esac
done

finish
