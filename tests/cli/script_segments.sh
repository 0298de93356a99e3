# Segment projects end to end: a project saved in the working folder, its
# window edited, saved into .sem files and moved with and without changes.
. "$(dirname "$0")/lib.sh"

ST='zoom=100:40 mode=block target=light tileset=0 smallset=0 tileimage=0'

run_script 'seg-new A 4 3
seg-save p.mp
seg-edit
status
answer-light 3
target light
press 4 5
press 85 47
status
save x.map
seg-save-all
status'
expect_eq "first session exit" 1 "$STATUS"
expect_eq "save refused" "line 10: Use Segment Tool" "$ERR"
expect_eq "first session" "map=120x120 modified=0 segment=1 zoom=100:40 mode=block target=bigtile tileset=0 smallset=0 tileimage=0 mapname=A100100 beeps=0 selected=0
map=120x120 modified=1 segment=1 $ST mapname=未保存A100100 beeps=0 selected=0
map=120x120 modified=0 segment=1 $ST mapname=A100100 beeps=0 selected=0" "$OUT"
expect_eq "project file" 24 "$(stat -c %s "$WORK/p.mp")"
[ -e "$WORK/x.map" ] && fail "save wrote a map during segment editing"
for r in 100 101 102; do
    for c in 100 101 102; do
        expect_eq "size of A$r$c.sem" 19252 "$(stat -c %s "$WORK/A$r$c.sem" 2>/dev/null)"
    done
done
expect_eq "only the window's segments" 9 "$(ls "$WORK" | grep -c '\.sem$')"
# The light of (4, 5) is cell 5 of column 4 in A100100.sem; byte 11 of a cell.
expect_eq "light in its segment" 3 "$(od -An -tu1 -j $((52 + (4 * 40 + 5) * 12 + 11)) -N1 "$WORK/A100100.sem" | tr -d ' ')"

# Moving: No loses the change, Yes keeps it. seg-view beyond the 4 x 3 grid
# stops at its last segment (3, 2); after seg-cancel the window is an
# ordinary map again.
run_script 'seg-open p.mp
seg-edit
answer-light 2
target light
press 10 10
seg-move right
status
dump 45 47
dump 10 10
press 10 10
seg-move left yes
status
dump 50 10
dump 85 47
seg-move left
seg-move up cancel
seg-move down
seg-move down
status
seg-view 9 9
seg-edit
status
seg-cancel
status
save x.map'
expect_eq "second session exit" 0 "$STATUS"
expect_eq "second session" "map=120x120 modified=0 segment=1 $ST mapname=A100101 beeps=0 selected=0
45 47 0 0 0 0 0 0 0 0 3
10 10 0 0 0 0 0 0 0 0 0
map=120x120 modified=0 segment=1 $ST mapname=A100100 beeps=0 selected=0
50 10 0 0 0 0 0 0 0 0 2
85 47 0 0 0 0 0 0 0 0 3
map=120x120 modified=0 segment=1 $ST mapname=A100100 beeps=0 selected=0
map=120x120 modified=0 segment=1 $ST mapname=A102103 beeps=0 selected=0
map=120x120 modified=0 segment=0 $ST mapname=未命名 beeps=0 selected=0" "$OUT"
expect_eq "map saved after cancel" $((52 + 120 * 120 * 12)) "$(stat -c %s "$WORK/x.map")"

# Without a folder the project cannot be edited or saved; outside segment
# editing the tool buttons do nothing.
run_script 'seg-move right yes
seg-new B 2 2
seg-edit
seg-save-all
status'
expect_eq "refusals exit" 1 "$STATUS"
expect_eq "refusals" "line 3: 먼저 Segment Project를 저장하십시오
line 4: 취소 되었습니다" "$ERR"
expect_eq "still an ordinary map" "map=200x200 modified=0 segment=0 zoom=100:40 mode=block target=bigtile tileset=0 smallset=0 tileimage=0 mapname=未命名 beeps=0 selected=0" "$OUT"

run_script 'seg-move sideways'
expect_eq "bad direction" 2 "$STATUS"
run_script 'seg-edit maybe'
expect_eq "bad answer" 2 "$STATUS"

finish
