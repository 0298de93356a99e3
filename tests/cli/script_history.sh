# Scripts walk the History (step-back, step-forward), pick a cell's picture
# and paint the selection, on the demo libraries.
. "$(dirname "$0")/lib.sh"
"${MAPEDIT_DEMO:?MAPEDIT_DEMO must name mapedit-demo-assets}" "$WORK" >/dev/null

# Two edits, two steps back to the empty map, one forward, then a new edit.
run_script 'new 40 30
tileset 3
mode area
press 8 8
tileset 2
press 20 8
step-back
dump 20 8
dump 8 8
step-back
dump 8 8
step-back
step-forward
dump 8 8
dump 20 8
step-forward
step-forward
dump 20 8
resize 20 10
step-back
status'
expect_eq "exit: the third step back and the last step forward fail" 1 "$STATUS"
case "$ERR" in *"line 12: nothing to step back to"*"line 17: nothing to step forward to"*) ;;
    *) fail "the failed steps say why: $ERR" ;; esac
FIRST="$(printf '%s\n' "$OUT" | sed -n 2p | cut -d' ' -f3)"
expect_eq "after one step back the second patch is gone" "20 8 0" "$(printf '%s\n' "$OUT" | sed -n 1p | cut -d' ' -f1-3)"
case "$FIRST" in 0|"") fail "the first patch is still there after one step back: $OUT" ;; esac
expect_eq "after two, the map is empty" "8 8 0" "$(printf '%s\n' "$OUT" | sed -n 3p | cut -d' ' -f1-3)"
expect_eq "a step forward brings the first patch back" "8 8 $FIRST" "$(printf '%s\n' "$OUT" | sed -n 4p | cut -d' ' -f1-3)"
expect_eq "and not the second" "20 8 0" "$(printf '%s\n' "$OUT" | sed -n 5p | cut -d' ' -f1-3)"
case "$(printf '%s\n' "$OUT" | sed -n 6p | cut -d' ' -f3)" in 0) fail "the second step forward brings the second patch: $OUT" ;; esac
case "$(printf '%s\n' "$OUT" | sed -n 7p)" in "map=40x30 "*) ;; *) fail "a step back takes back a Resize: $OUT" ;; esac

# Pick takes the cell's set: Area then paints with it; Block puts the picture.
run_script 'new 40 30
tileset 3
mode area
press 8 8
tileset 1
pick 9 9
status
mode block
pick 8 8
press 30 20
dump 30 20
pick 39 29'
expect_eq "pick: exit (the empty cell fails)" 1 "$STATUS"
case "$(printf '%s\n' "$OUT" | sed -n 1p)" in *"target=bigtile tileset=3 "*) ;; *) fail "pick took set 3: $OUT" ;; esac
case "$ERR" in *"line 12: nothing to pick there"*) ;; *) fail "an empty cell: $ERR" ;; esac

# Paint Selection as one edit; one undo takes it all back.
run_script 'new 40 30
tileset 3
mode area
select 0 0 16 8
paint-selection
dump 4 4
dump 12 4
undo
dump 4 4
select-none
paint-selection'
expect_eq "paint-selection: exit (no selection fails)" 1 "$STATUS"
case "$(printf '%s\n' "$OUT" | sed -n 1p | cut -d' ' -f3)" in 0) fail "the selection was painted: $OUT" ;; esac
case "$(printf '%s\n' "$OUT" | sed -n 2p | cut -d' ' -f3)" in 0) fail "every block of it: $OUT" ;; esac
expect_eq "one undo takes it all back" "4 4 0" "$(printf '%s\n' "$OUT" | sed -n 3p | cut -d' ' -f1-3)"
case "$ERR" in *"line 11: no selection"*) ;; *) fail "no selection: $ERR" ;; esac
finish
