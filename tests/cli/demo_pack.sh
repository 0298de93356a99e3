# The demo pack: its sample map, and the check that makes it again only when
# it is missing or out of date.
. "$(dirname "$0")/lib.sh"
DEMO="${MAPEDIT_DEMO:?MAPEDIT_DEMO must name mapedit-demo-assets}"
PACK="$(dirname "$0")/../../scripts/demo-pack.sh"

expect_eq "first time" "made" "$("$PACK" "$DEMO" "$WORK" 2>&1 | tail -1)"
expect_eq "version stamp" "$("$DEMO" --version)" "$(cat "$WORK/pack-version")"
info="$("$CLI" info "$WORK/village.map")"
case "$info" in *120*120*) ;; *) fail "village.map is not 120 x 120: $info" ;; esac

# The sample map opens in a script, with ground under every cell.
run_script 'open village.map
dump 0 0
dump 118 118
status'
expect_eq "exit" 0 "$STATUS"
for cell in "0 0" "118 118"; do
    back="$(grep "^$cell " <<<"$OUT" | cut -d' ' -f3)"
    [ "${back:-0}" -gt 0 ] || fail "no ground at $cell"
done
case "$OUT" in *"map=120x120 modified=0"*) ;; *) fail "status after open: $OUT" ;; esac

expect_eq "second time" "up to date" "$("$PACK" "$DEMO" "$WORK" 2>&1 | tail -1)"
rm "$WORK/village.map"
expect_eq "sample map missing" "made" "$("$PACK" "$DEMO" "$WORK" 2>&1 | tail -1)"
[ -f "$WORK/village.map" ] || fail "village.map not made again"
echo 1 > "$WORK/pack-version"
expect_eq "older version" "made" "$("$PACK" "$DEMO" "$WORK" 2>&1 | tail -1)"
finish
