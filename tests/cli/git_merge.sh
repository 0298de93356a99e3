# git with mapedit as its merge driver and diff text converter, as the README
# sets it up: a real repository, two branches that changed one map in
# different places (merged cleanly by the driver) and in the same place (a
# conflict: git sees the driver's exit status and keeps OURS in the file, the
# conflicts file lies beside it), and `git log -p` showing cells as text.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tools/git_repo.sh"
# paint X Y V: sets a light in repo/world.map and commits it.
paint() {
    run_script "open repo/world.map
$(light "$1" "$2" "$3")
saveas repo/world.map"
    expect_eq "paint $*" 0 "$STATUS"
    g commit -qam "light $*" || fail "commit light $*"
}

g init -q
# The three lines of the README's "Working in a team".
echo '*.map merge=mapedit diff=mapedit' > "$repo/.gitattributes"
g config merge.mapedit.driver "'$CLI' merge %O %A %B -o %A --name %P"
g config diff.mapedit.textconv "'$CLI' text"
run_script 'new 20 12
saveas repo/world.map'
g add .gitattributes world.map && g commit -qm start || fail "first commit"
g branch -q start

# Different places: merged by the driver without a conflict.
g checkout -qb left
paint 3 3 2
g checkout -q main
paint 10 8 1
g merge -q --no-edit left >"$WORK/merge.txt" 2>&1
expect_eq "clean merge: git's status" 0 "$?"
expect_eq "clean merge: both edits" "size 20 x 12
3,3 lights(Light=2)
10,8 lights(Light=1)" "$("$CLI" text "$repo/world.map")"
[ -e "$repo/world.map.conflicts.json" ] && fail "clean merge: a conflicts file"

# textconv: the history shows cells.
case "$(g log -p -1 left -- world.map)" in *"+3,3 lights(Light=2)"*) ;; *) fail "git log -p shows no cell" ;; esac

# The same place: the driver's exit status 1 is a conflict for git.
g checkout -qb right start
paint 5 5 2
g checkout -q main
paint 5 5 3
g merge --no-edit right >"$WORK/merge.txt" 2>&1
status=$?
[ "$status" -ne 0 ] || fail "conflict: git merged without a conflict"
grep -q "CONFLICT" "$WORK/merge.txt" || fail "conflict: git did not report it: $(cat "$WORK/merge.txt")"
expect_eq "conflict: git lists the map as unmerged" "world.map" "$(g diff --name-only --diff-filter=U)"
case "$("$CLI" text "$repo/world.map")" in *"5,5 lights(Light=3)"*) ;; *) fail "conflict: OURS is not in the map" ;; esac
grep -q '"x":5,"y":5,"layer":"lights","base":{"Light":0},"ours":{"Light":3},"theirs":{"Light":2}' \
    "$repo/world.map.conflicts.json" || fail "conflict: no conflicts file beside the map"
grep -q '"map":"world.map","fingerprint":"xxh3:' "$repo/world.map.conflicts.json" ||
    fail "conflict: the list names git's temporary files: $(head -c 200 "$repo/world.map.conflicts.json")"
g merge --abort
rm -f "$repo/world.map.conflicts.json"

# One branch makes the map smaller, the other paints near its old edge: git
# stops, and the painted cell is listed as cut, not lost.
g checkout -qb edge start
paint 18 10 4
g checkout -qb shrink start
run_script 'new 15 12
saveas repo/world.map'
g commit -qam "smaller" || fail "commit smaller"
g merge --no-edit edge >"$WORK/merge.txt" 2>&1
[ "$?" -ne 0 ] || fail "cut: git merged and dropped the other branch's cell"
grep -q "CONFLICT" "$WORK/merge.txt" || fail "cut: git did not report it: $(cat "$WORK/merge.txt")"
grep -q '"kind":"cut","side":"theirs","x":18,"y":10,"layer":"lights"' "$repo/world.map.conflicts.json" ||
    fail "cut: not listed: $(cat "$repo/world.map.conflicts.json")"

finish
