# The script runner's syntax, error lines and exit statuses.
. "$(dirname "$0")/lib.sh"

run_script '# a comment

   status   
dump 0 0'
expect_eq "blank and comment lines are skipped" 0 "$STATUS"
expect_eq "status then dump" "map=200x200 modified=0 segment=0 zoom=100:40 mode=block target=bigtile tileset=0 smallset=0 tileimage=0 mapname=未命名 beeps=0 selected=0
0 0 0 0 0 0 0 0 0 0 0" "$OUT"

run_script 'dump 1 1
frobnicate
dump 2 2'
expect_eq "unknown command stops the run" 2 "$STATUS"
expect_eq "lines before the error ran" "1 1 0 0 0 0 0 0 0 0 0" "$OUT"
expect_eq "unknown command message" "$WORK/script.txt:2: unknown command: frobnicate" "$ERR"

for bad in 'dump 1' 'dump 1 2 3' 'dump 1x 2' 'dump 0x1 2' 'press 1 1 left ctrl ctrl' 'press 1 1 up' \
           'mode paint' 'target 2' 'layer walls' 'answer-door 1 2 maybe' 'zoom-in now' 'dump "1 2'; do
    run_script "$bad"
    expect_eq "script error: $bad" 2 "$STATUS"
    case "$ERR" in "$WORK/script.txt:1: "*) ;; *) fail "error line for: $bad: $ERR" ;; esac
done

run_script 'dump +4 -3
dump 1011 0
dump "5" "6"'
expect_eq "signed ints, outside the grid, quoted ints" 0 "$STATUS"
expect_eq "dump outside prints zeros" "4 -3 0 0 0 0 0 0 0 0 0
1011 0 0 0 0 0 0 0 0 0 0
5 6 0 0 0 0 0 0 0 0 0" "$OUT"

OUT="$(printf 'dump 3 3\n' | "$CLI" run -C "$WORK" - 2>/dev/null)"
expect_eq "script from standard input" "3 3 0 0 0 0 0 0 0 0 0" "$OUT"

"$CLI" run -C "$WORK" "$WORK/no-such-script" >/dev/null 2>&1
expect_eq "unreadable script" 2 "$?"

run_script 'open nothing-here.map
dump 0 0'
expect_eq "failed command: status 1" 1 "$STATUS"
case "$ERR" in "line 1: "*) ;; *) fail "failed command message: $ERR" ;; esac
expect_eq "the run goes on after a failed command" "0 0 0 0 0 0 0 0 0 0 0" "$OUT"

finish
