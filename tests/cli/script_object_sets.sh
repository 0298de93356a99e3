# Object sets through scripts: loading a .set file, picking a row, stamping
# it on the map, the conflict beep, saving, and "qor.set" at start.
. "$(dirname "$0")/lib.sh"

# Set 0: a big tile with object 5 of library 2 (front mark) and a door cell.
# Set 1: one animated object cell with the background mark and a light.
SETS='NEW\r\n[0]\r\n0 0 12 131075 2 0 0 f 0 0 0 \r\n1 0 -1 -1 0 0 0 f 0 133 1 \r\n[1]\r\n0 0 -1 5 1 4 2 t 3 0 0 \r\n'
printf "$SETS" > "$WORK/a.set"

run_script 'setfile a.set
setrow 0
target objectset
press 11 7
dump 10 6
dump 11 7
dump 12 7
dump 11 6
press 11 7
setrow 1
press 20 20
dump 20 20
status'
expect_eq "exit" 0 "$STATUS"
expect_eq "stderr" "" "$ERR"
expect_eq "stamped cells" "10 6 13 0 0 0 0 0 0 0 0
11 7 0 0 32774 0 0 0 0 2 0
12 7 0 0 0 133 1 0 0 0 0
11 6 0 0 0 0 0 0 0 0 0
20 20 32768 0 6 0 0 132 2 0 3
map=200x200 modified=1 segment=0 zoom=100:40 mode=block target=objectset tileset=0 smallset=0 tileimage=0 mapname=未保存 beeps=1 selected=0" "$OUT"

# A conflict leaves the map as it was, tiles included.
run_script 'setfile a.set
setrow 1
press 13 9
setrow 0
press 13 9
dump 12 8
dump 13 9
dump 14 9
status'
expect_eq "conflict changes nothing" "12 8 0 0 0 0 0 0 0 0 0
13 9 32768 0 6 0 0 132 2 0 3
14 9 0 0 0 0 0 0 0 0 0
map=200x200 modified=1 segment=0 zoom=100:40 mode=block target=objectset tileset=0 smallset=0 tileimage=0 mapname=未保存 beeps=1 selected=0" "$OUT"

# Saving writes the list back exactly; empty slots are not written.
run_script 'setfile a.set
setsave b.set'
expect_eq "setsave exit" 0 "$STATUS"
cmp -s "$WORK/a.set" "$WORK/b.set" || fail "setsave does not round-trip a.set"

# "qor.set" in the working folder is loaded at start.
cp "$WORK/a.set" "$WORK/qor.set"
run_script 'setrow 1
press 30 30
dump 30 30'
expect_eq "qor.set at start" "30 30 32768 0 6 0 0 132 2 0 3" "$OUT"

# A missing file changes nothing and is silent; the last row holds no set.
run_script 'setfile none.set
setrow 2
press 40 40
dump 40 40
setrow 0
press 40 40
dump 41 40'
expect_eq "missing set file exit" 0 "$STATUS"
expect_eq "missing set file keeps qor.set" "40 40 0 0 0 0 0 0 0 0 0
41 40 0 0 0 133 1 0 0 0 0" "$OUT"
rm "$WORK/qor.set"

# Unreadable and unwritable files make the command fail; the run goes on.
mkdir "$WORK/folder.set"
run_script 'setfile folder.set
setsave no/such/folder/c.set
setrow 0
status'
expect_eq "failed set files exit" 1 "$STATUS"
case "$ERR" in
*"line 1: "*"line 2: "*) ;;
*) fail "failed set files are reported: $ERR" ;;
esac
case "$OUT" in
*"target=objectset"*) ;;
*) fail "run goes on after a failed set file: $OUT" ;;
esac

finish
