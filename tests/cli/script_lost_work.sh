# Work is not lost silently: a cancelled segment question changes nothing,
# segments that cannot be written keep the map modified, Erase, Attrib and
# Map Scroll count as edits, and Batch Convert names the files it could not
# convert.
. "$(dirname "$0")/lib.sh"

ST='zoom=100:40 mode=block target=light tileset=0 smallset=0 tileimage=0'

# A read-only segment A101100 (empty, header 0 x 0): it loads, but a save
# may not replace it.
head -c 19252 /dev/zero > "$WORK/A101100.sem"
chmod 444 "$WORK/A101100.sem"
run_script 'seg-new A 4 3
seg-save p.mp
seg-edit
answer-light 3
target light
press 4 5
status
seg-edit cancel
status
seg-move right cancel
status
dump 4 5
seg-save-all
status
seg-move down yes
status'
expect_eq "segment session exit" 1 "$STATUS"
expect_eq "segment failures" "line 13: Segments not saved: A101100 (Cannot save WORK/A101100.sem: the file is read-only)
line 15: Segments not saved: A101100 (Cannot save WORK/A101100.sem: the file is read-only)" \
    "$(printf '%s\n' "$ERR" | sed "s|$WORK|WORK|g")"
expect_eq "segment session" "map=120x120 modified=1 segment=1 $ST mapname=未保存A100100 beeps=0 selected=0
map=120x120 modified=1 segment=1 $ST mapname=未保存A100100 beeps=0 selected=0
map=120x120 modified=1 segment=1 $ST mapname=未保存A100100 beeps=0 selected=0
4 5 0 0 0 0 0 0 0 0 3
map=120x120 modified=1 segment=1 $ST mapname=未保存A100100 beeps=0 selected=0
map=120x120 modified=1 segment=1 $ST mapname=未保存A100100 beeps=0 selected=0" "$OUT"
expect_eq "the other segments were written" 8 "$(ls "$WORK" | grep '\.sem$' | grep -vc A101100)"
expect_eq "the read-only segment kept" 19252 "$(stat -c %s "$WORK/A101100.sem")"
[ -n "$(tr -d '\0' < "$WORK/A101100.sem")" ] && fail "the read-only segment was written"

# Yes on an ordinary map opens Save As, which a script cannot answer there:
# the command is cancelled, not failed, and nothing changes.
run_script 'seg-new B 2 2
seg-save q.mp
answer-light 2
target light
press 1 1
seg-edit yes
status'
expect_eq "ordinary map exit" 0 "$STATUS"
expect_eq "ordinary map kept" "map=200x200 modified=1 segment=0 $ST mapname=未保存 beeps=0 selected=0" "$OUT"

# Erase, Attrib and Map Scroll set modified when they change something.
EDIT='segment=0 zoom=100:40'
run_script 'mode erase
press 5 5
status
mode attrib
press 5 5 middle
status
press 5 5
status
saveas m.map
press 5 5
status
mode erase
press 5 5 ctrl
status'
expect_eq "erase and attrib exit" 0 "$STATUS"
expect_eq "erase and attrib" "map=200x200 modified=0 $EDIT mode=erase target=bigtile tileset=0 smallset=0 tileimage=0 mapname=未命名 beeps=0 selected=0
map=200x200 modified=0 $EDIT mode=attrib target=bigtile tileset=0 smallset=0 tileimage=0 mapname=未命名 beeps=0 selected=0
map=200x200 modified=1 $EDIT mode=attrib target=bigtile tileset=0 smallset=0 tileimage=0 mapname=未保存 beeps=0 selected=0
map=200x200 modified=0 $EDIT mode=attrib target=bigtile tileset=0 smallset=0 tileimage=0 mapname=m beeps=0 selected=0
map=200x200 modified=1 $EDIT mode=erase target=bigtile tileset=0 smallset=0 tileimage=0 mapname=未保存m beeps=0 selected=0" "$OUT"

run_script 'scroll 0 0
status'
expect_eq "scroll" "map=200x200 modified=1 $EDIT mode=block target=bigtile tileset=0 smallset=0 tileimage=0 mapname=未保存 beeps=0 selected=0" "$OUT"

# Batch Convert names every file it could not convert and fails.
printf 'new 3 3\nsaveas good.map\n' > "$WORK/mk.txt"
"$CLI" run -C "$WORK" "$WORK/mk.txt" 2>/dev/null
head -c 52 /dev/zero > "$WORK/zero.map"
run_script 'batch-convert good.map zero.map missing.map
batch-convert good.map'
expect_eq "batch exit" 1 "$STATUS"
expect_eq "batch failures" "line 1: Not converted: The map header gives a size of 0 x 0: WORK/zero.map; No such file: WORK/missing.map" \
    "$(printf '%s\n' "$ERR" | sed "s|$WORK|WORK|g")"

finish
