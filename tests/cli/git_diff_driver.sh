# git with `mapedit-cli git-diff` as its diff driver command beside the
# textconv, as the README sets it up: in a real repository `git diff` shows
# diff's rectangles with the path before each line, an added and a removed
# map show as such (git hands /dev/null for the missing side), `git log -p`
# uses the command with --ext-diff and the textconv without it.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tools/git_repo.sh"
# paint FILE X Y V: sets a light in repo/FILE.
paint() {
    run_script "open repo/$1
$(light "$2" "$3" "$4")
saveas repo/$1"
    expect_eq "paint $*" 0 "$STATUS"
}
# prefixed PATH OLD NEW: what `mapedit-cli diff OLD NEW` prints, each line after "PATH: ".
prefixed() { "$CLI" diff "$2" "$3" | sed "s|^|$1: |"; }

g init -q
echo '*.map diff=mapedit' > "$repo/.gitattributes"
g config diff.mapedit.textconv "'$CLI' text"
g config diff.mapedit.command "'$CLI' git-diff"
run_script 'new 20 12
saveas repo/world.map'
g add .gitattributes world.map && g commit -qm start || fail "first commit"
cp "$repo/world.map" "$WORK/start.map"

# A changed map: the rectangles of diff, as diff prints them.
paint world.map 3 3 2
paint world.map 4 3 2
paint world.map 15 9 1
out="$(g diff 2>&1)"
expect_eq "git diff: git's status" 0 "$?"
expect_eq "git diff shows diff's rectangles" "$(prefixed world.map "$WORK/start.map" "$repo/world.map")" "$out"
case "$out" in *"world.map: lights 3,3"*"world.map: 3 cells differ (lights 3)"*) ;; *) fail "git diff: no rectangle: $out" ;; esac
g commit -qam lights || fail "commit lights"

# git log -p: the command with --ext-diff, the textconv's cell lines without it.
case "$(g log -p --ext-diff -1)" in *"world.map: 3 cells differ (lights 3)"*) ;; *) fail "git log -p --ext-diff shows no rectangle" ;; esac
case "$(g log -p -1)" in *"+3,3 lights(Light=2)"*) ;; *) fail "git log -p without --ext-diff shows no cell line" ;; esac
case "$(g diff --no-ext-diff HEAD~1)" in *"+15,9 lights(Light=1)"*) ;; *) fail "git diff --no-ext-diff shows no cell line" ;; esac

# An added map (git gives /dev/null for the old side): from a map of 0 x 0 cells.
run_script 'new 6 4
saveas repo/added.map'
paint added.map 1 2 3
g add added.map
out="$(g diff --cached 2>&1)"
expect_eq "added: git's status" 0 "$?"
expect_eq "added map" "added.map: only in B
added.map: size 0 x 0 -> 6 x 4
added.map: lights 1,2: 1 cell
added.map: 1 cell differs (lights 1)" "$out"
g commit -qm added || fail "commit added"

# A removed map: to a map of 0 x 0 cells.
g rm -q added.map
out="$(g diff --cached 2>&1)"
expect_eq "removed map" "added.map: only in A
added.map: size 6 x 4 -> 0 x 0
added.map: lights 1,2: 1 cell
added.map: 1 cell differs (lights 1)" "$out"
g commit -qm removed || fail "commit removed"

# An unchanged map (a mode change only) prints nothing.
chmod +x "$repo/world.map"
expect_eq "mode change only" "" "$(g -c core.fileMode=true diff 2>&1 | grep -v '^$' | grep 'world.map:' || true)"

# A damaged map is an error that git reports; the driver says why.
head -c 100 "$repo/world.map" > "$WORK/short.map"
"$CLI" git-diff world.map "$WORK/start.map" 0 100644 "$WORK/short.map" 0 100644 >"$WORK/out.txt" 2>"$WORK/err.txt"
expect_eq "short file: still a diff" 0 "$?"
grep -q "is shorter than its header promises" "$WORK/err.txt" || fail "short file: no warning: $(cat "$WORK/err.txt")"
"$CLI" git-diff world.map "$WORK/missing.map" 0 100644 "$repo/world.map" 0 100644 >/dev/null 2>&1
expect_eq "missing file: an error" 2 "$?"
"$CLI" git-diff world.map "$repo/world.map" >/dev/null 2>&1
expect_eq "wrong usage" 2 "$?"

finish
