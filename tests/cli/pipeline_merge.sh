# mapedit-cli diff, text and merge on maps, segment files and segment projects
# written by the editor itself: equal maps, one-sided edits, edits alike on
# both sides, conflicts, near edits, size changes, and hostile inputs.
. "$(dirname "$0")/lib.sh"

# edit BASE OUT COMMANDS: opens BASE, runs the region commands, saves OUT.
edit() {
    run_script "open $1
$3
saveas $2"
    expect_eq "fixture $2" 0 "$STATUS"
}
# light X Y V: region commands that set the light of one cell.
light() { printf 'select-layers lights\nselect %s %s 1 1\nreplace lights 0 %s selection\n' "$1" "$2" "$3"; }
tile() { printf 'select-layers background\nselect %s %s 1 1\nreplace background 0 %s selection\n' "$1" "$2" "$3"; }
cli() { OUT="$(cd "$WORK" && "$CLI" "$@" 2>"$WORK/stderr")"; STATUS=$?; ERR="$(cat "$WORK/stderr")"; }

run_script 'new 20 12
saveas base.map
new 24 12
saveas wide.map
new 20 14
saveas tall.map'
edit base.map ours.map "$(light 3 3 2; light 4 3 2)"
edit base.map theirs.map "$(light 10 8 1)"
edit base.map both.map "$(light 3 3 2)"
edit base.map other.map "$(light 3 3 4)"

# --- diff and text -----------------------------------------------------------
cli diff base.map base.map
expect_eq "diff equal" "0:" "$STATUS:$OUT"
cli diff base.map ours.map
expect_eq "diff one-sided" "1:lights 3,3–4,3: 2 cells
2 cells differ (lights 2)" "$STATUS:$OUT"
cli diff base.map wide.map
expect_eq "diff size" "1:size 20 x 12 -> 24 x 12
0 cells differ" "$STATUS:$OUT"
cli diff base.map ours.map --json
case "$OUT" in *'"x":4,"y":3,"layers":["lights"]'*'"new":{"BackTile":0,"MiddleTile":0,"FrontObject":0,"Door":0,"DoorOffset":0,"AniFrame":0,"AniTick":0,"ObjectLibrary":0,"Light":2}'*) ;;
    *) fail "diff --json: $OUT" ;; esac
cli text ours.map
expect_eq "text" "0:size 20 x 12
3,3 lights(Light=2)
4,3 lights(Light=2)" "$STATUS:$OUT"

# --picture: B's overview, the changed cells outlined in red.
cli diff base.map ours.map --picture diff.png
expect_eq "diff --picture" 1 "$STATUS"
[ -s "$WORK/diff.png" ] || fail "diff --picture wrote no picture"

# --- merge -------------------------------------------------------------------
cli merge base.map ours.map theirs.map -o merged.map
expect_eq "merge clean: exit" 0 "$STATUS"
expect_eq "merge clean: output" "merged.map: 0 conflicts, 0 near warnings" "$OUT"
[ -e "$WORK/merged.map.conflicts.json" ] && fail "a clean merge wrote a conflicts file"
cli diff ours.map merged.map
expect_eq "merge clean: theirs arrived" "lights 10,8: 1 cell" "$(printf '%s\n' "$OUT" | head -1)"
cli merge base.map ours.map both.map -o same.map
expect_eq "merge alike on both sides" 0 "$STATUS"
cli diff ours.map same.map
expect_eq "merge alike: ours" 0 "$STATUS"

cli merge base.map ours.map other.map -o conflict.map
expect_eq "merge conflict: exit" 1 "$STATUS"
expect_eq "merge conflict: listed" "conflict 3,3 lights: base Light=0; ours Light=2; theirs Light=4
conflict.map: 1 conflict, 0 near warnings" "$OUT"
cli diff ours.map conflict.map
expect_eq "merge conflict: OUT holds ours" 0 "$STATUS"
grep -q '"kind":"conflict","x":3,"y":3,"layer":"lights","base":{"Light":0},"ours":{"Light":2},"theirs":{"Light":4}' \
    "$WORK/conflict.map.conflicts.json" || fail "conflicts file: $(cat "$WORK/conflict.map.conflicts.json")"
# A clean merge into the same OUT removes the old conflicts file.
cli merge base.map ours.map theirs.map -o conflict.map
[ -e "$WORK/conflict.map.conflicts.json" ] && fail "a clean merge left the old conflicts file"

# Near edits: tiles two cells apart on the two sides merge with warnings.
edit base.map near-o.map "$(tile 4 6 5)"
edit base.map near-t.map "$(tile 6 6 9)"
cli merge base.map near-o.map near-t.map -o near.map
expect_eq "near: exit" 0 "$STATUS"
case "$OUT" in "near 4,6 background near a change of the other side (ours): "*"near 6,6 background"*"near.map: 0 conflicts, "*" near warnings") ;;
    *) fail "near: $OUT" ;; esac
grep -q '"kind":"near","side":"ours"' "$WORK/near.map.conflicts.json" || fail "near: not in the conflicts file"

# Sizes: one side's new size is taken, two different ones refuse.
cli merge base.map wide.map theirs.map -o grown.map
expect_eq "size one-sided" 0 "$STATUS"
run_script 'open grown.map
dump 10 8
status'
expect_eq "size one-sided: theirs' cell" "10 8 0 0 0 0 0 0 0 0 1" "$(printf '%s\n' "$OUT" | sed -n 1p)"
expect_eq "size one-sided: ours' size" "map=24x12" "$(printf '%s\n' "$OUT" | sed -n 2p | cut -d' ' -f1)"
rm -f "$WORK/refused.map"
cli merge base.map wide.map tall.map -o refused.map
expect_eq "size both: exit" 2 "$STATUS"
case "$ERR" in *"Both sides changed the map's size differently (base 20 x 12, ours 24 x 12, theirs 20 x 14)"*) ;; *) fail "size both: $ERR" ;; esac
[ -e "$WORK/refused.map" ] && fail "a refused merge wrote OUT"
# A BASE of another size: both sides made the same new size.
cli merge wide.map base.map theirs.map -o other-base.map
expect_eq "base of another size: exit" 0 "$STATUS"

# A size change that cuts off the other side's change stops the merge.
run_script 'new 8 12
saveas narrow.map'
cli merge base.map narrow.map theirs.map -o cut.map
expect_eq "cut: exit" 1 "$STATUS"
expect_eq "cut: listed" "cut 10,8 lights cut off by the merged size (theirs changed it): base Light=0; ours Light=0; theirs Light=1
cut.map: 0 conflicts, 0 near warnings, 1 cut cell" "$OUT"
case "$ERR" in *"lie outside the merged size; they are listed as cut"*) ;; *) fail "cut: $ERR" ;; esac
grep -q '"kind":"cut","side":"theirs","x":10,"y":8,"layer":"lights"' "$WORK/cut.map.conflicts.json" ||
    fail "cut: not in the conflicts file"
grep -q '"sizes":{"base":\[20,12\],"ours":\[8,12\],"theirs":\[20,12\]}' "$WORK/cut.map.conflicts.json" ||
    fail "cut: sizes not in the conflicts file"
# A refused merge keeps a list that still belongs to OUT, and removes one
# that no longer does.
cli merge base.map wide.map tall.map -o cut.map
expect_eq "refused, list kept: exit" 2 "$STATUS"
case "$ERR" in *"kept cut.map.conflicts.json: it still belongs to cut.map"*) ;; *) fail "refused, kept: $ERR" ;; esac
cp "$WORK/ours.map" "$WORK/cut.map"
cli merge base.map wide.map tall.map -o cut.map
case "$ERR" in *"removed the old cut.map.conflicts.json"*) ;; *) fail "refused, removed: $ERR" ;; esac
[ -e "$WORK/cut.map.conflicts.json" ] && fail "a refused merge left a list for other bytes"

# OUT may be OURS (git's driver writes %A) but never BASE or THEIRS, also
# through a link.
cp "$WORK/base.map" "$WORK/base-copy.map"; cp "$WORK/theirs.map" "$WORK/theirs-copy.map"
ln -sf base-copy.map "$WORK/base-link.map"
for out in base-copy.map theirs-copy.map base-link.map; do
    cli merge base-copy.map ours.map theirs-copy.map -o "$out"
    expect_eq "OUT is an input ($out): exit" 2 "$STATUS"
    case "$ERR" in *"the output is the same file as the input"*) ;; *) fail "OUT is an input ($out): $ERR" ;; esac
done
cmp -s "$WORK/base.map" "$WORK/base-copy.map" || fail "merge wrote over BASE"
cmp -s "$WORK/theirs.map" "$WORK/theirs-copy.map" || fail "merge wrote over THEIRS"
cp "$WORK/ours.map" "$WORK/ours-copy.map"
cli merge base.map ours-copy.map theirs.map -o ours-copy.map
expect_eq "OUT is OURS" 0 "$STATUS"

# Under git's driver the list names the path git gave, not its temporary files.
cp "$WORK/ours.map" "$WORK/.merge_file_a"
cli merge base.map .merge_file_a other.map -o .merge_file_a --name real.map
expect_eq "--name: exit" 1 "$STATUS"
grep -q '"map":"real.map","fingerprint":"xxh3:[0-9a-f]*","base":"real.map (base)","ours":"real.map (ours)","theirs":"real.map (theirs)"' \
    "$WORK/real.map.conflicts.json" || fail "--name: $(head -c 300 "$WORK/real.map.conflicts.json")"

# --- hostile inputs ------------------------------------------------------------
head -c 1000 "$WORK/ours.map" > "$WORK/short.map"
cli merge base.map short.map theirs.map -o bad.map
expect_eq "truncated: exit" 2 "$STATUS"
case "$ERR" in *"short.map is shorter than its header promises"*"a damaged file is not merged"*) ;; *) fail "truncated: $ERR" ;; esac
[ -e "$WORK/bad.map" ] && fail "a damaged input wrote OUT"
cli diff base.map short.map
expect_eq "diff of a short file: exit" 1 "$STATUS"
case "$ERR" in *"warning: short.map is shorter than its header promises"*) ;; *) fail "diff short: $ERR" ;; esac
head -c 2 "$WORK/ours.map" > "$WORK/stub.map"
cli diff base.map stub.map
expect_eq "diff of a stub: exit" 2 "$STATUS"
cli merge base.map missing.map theirs.map -o bad.map
expect_eq "missing input" 2 "$STATUS"
cli text "$WORK"
expect_eq "text of a folder" 2 "$STATUS"
for args in "merge a b -o c" "merge a b c" "diff a" "text" "diff a b --bogus"; do
    cli $args
    expect_eq "usage: $args" 2 "$STATUS"
done

# --- segments and projects ---------------------------------------------------
mkdir -p "$WORK/pb" "$WORK/po" "$WORK/pt"
run_script "seg-new S 2 1
seg-save $WORK/pb/p.mp
seg-edit
$(light 0 0 1)
$(light 40 0 1)
seg-save-all"
cp "$WORK"/pb/* "$WORK/po/"; cp "$WORK"/pb/* "$WORK/pt/"
run_script "seg-open $WORK/po/p.mp
seg-edit
$(light 1 1 3)
seg-save-all"
run_script "seg-open $WORK/pt/p.mp
seg-edit
$(light 45 2 2)
seg-save-all"
cli diff pb/S100100.sem po/S100100.sem
expect_eq "segment diff" "1:lights 1,1: 1 cell
1 cell differs (lights 1)" "$STATUS:$OUT"
cli merge pb/S100100.sem po/S100100.sem pt/S100100.sem -o one.sem
expect_eq "segment merge" 0 "$STATUS"
cmp -s "$WORK/one.sem" "$WORK/po/S100100.sem" || fail "segment merge: ours changed"
cli diff pb po
expect_eq "project diff" "1:S100100.sem: lights 1,1: 1 cell
S100100.sem: 1 cell differs (lights 1)
1 file differs" "$STATUS:$OUT"
cli diff pb/p.mp pt/p.mp --json
case "$OUT" in '{"files":['*'"name":"S100101.sem","diff":{"sizeA":[40,40]'*) ;; *) fail "project diff --json: $OUT" ;; esac
cli merge pb po pt -o pm
expect_eq "project merge: exit" 0 "$STATUS"
cmp -s "$WORK/pm/S100100.sem" "$WORK/po/S100100.sem" || fail "project merge: ours' segment"
cmp -s "$WORK/pm/S100101.sem" "$WORK/pt/S100101.sem" || fail "project merge: theirs' segment"
cmp -s "$WORK/pm/p.mp" "$WORK/pb/p.mp" || fail "project merge: project file"
# -o X.mp names the merged project file; its folder receives the segments.
cli merge pb/p.mp po/p.mp pt/p.mp -o pmp/p.mp
expect_eq "project merge -o X.mp: exit" 0 "$STATUS"
[ -f "$WORK/pmp/p.mp" ] && [ -f "$WORK/pmp/S100101.sem" ] || fail "project merge -o X.mp: $(ls -R "$WORK/pmp" 2>&1)"
cli merge pb/p.mp po/p.mp pt/p.mp -o pmq/q.mp
expect_eq "project merge -o another name: exit" 2 "$STATUS"
case "$ERR" in *"pmq/q.mp cannot be the merged project file: the merged project's file is p.mp"*) ;; *) fail "-o q.mp: $ERR" ;; esac
mkdir -p "$WORK/dir.mp"
cli merge pb po pt -o dir.mp
expect_eq "project merge -o a folder named .mp: exit" 2 "$STATUS"
cli merge pb po pt -o pb
expect_eq "project merge into BASE: exit" 2 "$STATUS"
# Both sides changed one segment's cell differently: a conflict beside it.
run_script "seg-open $WORK/pt/p.mp
seg-edit
$(light 1 1 1)
seg-save-all"
cli merge pb po pt -o pm
expect_eq "project conflict: exit" 1 "$STATUS"
[ -s "$WORK/pm/S100100.sem.conflicts.json" ] || fail "project conflict: no conflicts file"
case "$OUT" in "S100100.sem: conflict 1,1 lights"*) ;; *) fail "project conflict: $OUT" ;; esac
# A project file changed differently on both sides refuses everything.
run_script "seg-new S 3 1
seg-save $WORK/po/p.mp
seg-new S 1 2
seg-save $WORK/pt/p.mp"
rm -rf "$WORK/pm2"
cli merge pb po pt -o pm2
expect_eq "project files differ: exit" 2 "$STATUS"
[ -e "$WORK/pm2" ] && fail "a refused project merge wrote its folder"
cli merge pb po.map pt -o pm2
expect_eq "mixed inputs" 2 "$STATUS"

finish
