# Saving a segment window never writes over segment files that another
# editor saved meanwhile (a script cannot answer that question, so the files
# are kept and the command fails with it), and "保存编辑方案" refuses while no
# segment window is edited.
. "$(dirname "$0")/lib.sh"

ST='zoom=100:40 mode=block target=light tileset=0 smallset=0 tileimage=0'

# light_at FILE X Y: the light of cell (X, Y) of a segment file.
light_at() {
    od -An -tu1 -j $((52 + ($2 * 40 + $3) * 12 + 11)) -N1 "$1" | tr -d ' '
}

# The first editor reads the script from a pipe, so another editor can save
# while its window is open. A file the first one writes says it got there.
run_script 'seg-new A 3 3
seg-save p.mp
seg-edit
seg-save-all'
expect_eq "project made" 0 "$STATUS"
mkfifo "$WORK/pipe"
"$CLI" run -C "$WORK" - < "$WORK/pipe" > "$WORK/first.out" 2> "$WORK/first.err" &
FIRST=$!
exec 3> "$WORK/pipe"
printf '%s\n' 'seg-open p.mp' 'seg-edit' 'answer-light 3' 'target light' 'press 45 5' \
    'setsave ready.set' >&3
for _ in $(seq 300); do [ -e "$WORK/ready.set" ] && break; sleep 0.1; done
[ -e "$WORK/ready.set" ] || fail "the first editor did not get to its window"

# The other editor changes segment A100101 and saves the window. The first
# editor holds the window, so only an editor that knows nothing of holds
# (an older one) gets there: played by removing the first one's hold files.
rm -f "$WORK"/*.sem.hold
run_script 'seg-open p.mp
seg-edit
answer-light 7
target light
press 50 6
seg-save-all'
expect_eq "other editor" 0 "$STATUS"
other="$(od -An -tx1 "$WORK/A100101.sem")"

printf '%s\n' 'seg-save-all' 'status' 'seg-move right yes' 'status' 'setsave kept.set' >&3
for _ in $(seq 300); do [ -e "$WORK/kept.set" ] && break; sleep 0.1; done
expect_eq "the other editor's save stays" "$other" "$(od -An -tx1 "$WORK/A100101.sem")"
printf '%s\n' 'seg-move right no' 'press 45 5' 'seg-save-all' >&3
exec 3>&-
wait "$FIRST"
expect_eq "first editor exit" 1 "$?"
expect_eq "first editor's failures" "line 7: Segment files changed since this window read them: A100100, A100101, A100102, A101100, A101101, A101102, A102100, A102101, A102102. Save over them?
line 9: Segment files changed since this window read them: A100100, A100101, A100102, A101100, A101101, A101102, A102100, A102101, A102102. Save over them?" \
    "$(grep -v '文件不存在' "$WORK/first.err")"
expect_eq "first editor kept its work and window" "map=120x120 modified=1 segment=1 $ST mapname=未保存A100100 beeps=0 selected=0
map=120x120 modified=1 segment=1 $ST mapname=未保存A100100 beeps=0 selected=0" "$(cat "$WORK/first.out")"
# A window loaded again after the other save writes without a question,
# keeping the other editor's cell it read.
expect_eq "after reloading" 3 "$(light_at "$WORK/A100101.sem" 5 5)"
expect_eq "the other editor's cell, read again" 7 "$(light_at "$WORK/A100101.sem" 10 6)"

# "保存编辑方案" while no window is edited: never opened, or editing
# cancelled. Nothing is written and the map stays modified.
rm -f "$WORK"/*.sem
run_script 'seg-new A 3 3
seg-save p.mp
answer-light 2
target light
press 1 1
seg-save-all
status
seg-edit no
seg-cancel
press 2 2
seg-save-all
status'
expect_eq "no window exit" 1 "$STATUS"
expect_eq "no window refusals" "line 6: 취소 되었습니다
line 11: 취소 되었습니다" "$ERR"
expect_eq "no window states" "map=200x200 modified=1 segment=0 $ST mapname=未保存 beeps=0 selected=0
map=120x120 modified=1 segment=0 $ST mapname=未保存 beeps=0 selected=0" "$OUT"
expect_eq "no segment written" 0 "$(ls "$WORK" | grep -c '\.sem$')"

finish
