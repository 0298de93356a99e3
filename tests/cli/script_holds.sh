# Segment holds across editors. An editor fed from a pipe keeps its window
# and its holds until the pipe closes; another editor's seg-edit or seg-move
# onto a held segment fails naming the holder and changes nothing; `holds`
# lists the holds alive, and stale once the first editor is killed (its
# segments are free again); replace and merge refuse held segments unless
# --force; a hold from another host is stale once it is not refreshed.
. "$(dirname "$0")/lib.sh"

ME="$(id -un)"
HOST="$(hostname)"
# Hold times differ from run to run.
times() { sed -E 's/since [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}/since T/g'; }
holds() { "$CLI" holds "$WORK/p.mp" | sed -E 's/ [0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2} / T /'; }
held_by() { # held_by WHO PID STATE NAME...: the lines `holds` prints for them
    local who="$1" pid="$2" state="$3"
    shift 3
    for name in "$@"; do echo "$name $who $pid T $state"; done
}
WINDOW0="A100100 A100101 A100102 A101100 A101101 A101102 A102100 A102101 A102102"

# A 5 x 3 project with every segment file written, and nothing held after.
run_script 'seg-new A 5 3
seg-save p.mp
seg-edit
seg-save-all
seg-view 2 0
seg-edit
seg-save-all'
expect_eq "project made" "0" "$STATUS"
expect_eq "nothing held once the script ended" "" "$(holds)"
expect_eq "no hold file left" "0" "$(ls -a "$WORK" | grep -c 'hold')"

# The first editor reads its script from a pipe; its `status` comes out
# before it waits for the next line.
mkfifo "$WORK/pipe"
"$CLI" run -C "$WORK" - < "$WORK/pipe" > "$WORK/first.out" 2> "$WORK/first.err" &
FIRST=$!
exec 3> "$WORK/pipe"
printf '%s\n' 'seg-open p.mp' 'seg-edit' 'status' >&3
for _ in $(seq 300); do [ -s "$WORK/first.out" ] && break; sleep 0.1; done
expect_eq "the first editor answers line by line" "map=120x120 modified=0 segment=1" \
    "$(cut -d' ' -f1-3 "$WORK/first.out")"
# shellcheck disable=SC2086
expect_eq "holds of the first editor" "$(held_by "$ME $HOST" "$FIRST" alive $WINDOW0)" "$(holds)"

# Another editor's window overlaps column 2: refused, nothing loaded.
before="$(od -An -tx1 "$WORK"/A100102.sem)"
run_script 'seg-open p.mp
seg-view 2 0
seg-edit yes
status'
expect_eq "refused edit status" 1 "$STATUS"
expect_eq "refusal names each held segment" "line 3: Segments held by another editor: A100102 ($ME on $HOST since T), A101102 ($ME on $HOST since T), A102102 ($ME on $HOST since T)" "$(printf '%s\n' "$ERR" | times)"
expect_eq "nothing loaded" "map=200x200 modified=0 segment=0" "$(echo "$OUT" | cut -d' ' -f1-3)"

# A window beside it is free; moving it onto the held column fails and
# leaves it where it was.
run_script 'seg-open p.mp
seg-view 3 0
seg-edit
answer-light 4
target light
press 5 5
seg-move left yes
status
seg-move right no
seg-cancel'
expect_eq "refused move status" 1 "$STATUS"
expect_eq "refused move" "line 7: Segments held by another editor: A100102 ($ME on $HOST since T), A101102 ($ME on $HOST since T), A102102 ($ME on $HOST since T)" "$(printf '%s\n' "$ERR" | times)"
expect_eq "the window stayed, with its change" "map=120x120 modified=1 segment=1" "$(echo "$OUT" | cut -d' ' -f1-3)"
expect_eq "the window stayed, named" "mapname=未保存A100103" "$(echo "$OUT" | grep -o 'mapname=[^ ]*')"
expect_eq "the held file is unchanged" "$before" "$(od -An -tx1 "$WORK"/A100102.sem)"

# The writers refuse held segments unless --force; a dry run checks nothing.
"$CLI" replace "$WORK/p.mp" --layer lights --from 0 --to 3 --quiet > "$WORK/replace.out" 2> "$WORK/replace.err"
expect_eq "replace refuses held segments" 1 "$?"
expect_eq "replace names each" "9" \
    "$(grep -c "not replaced: Segments held by another editor: A1[0-9]* ($ME on $HOST since [^)]*) (--force writes it)$" "$WORK/replace.err")"
expect_eq "replace did the free ones" "6" "$(grep -c ': replaced 1600$' "$WORK/replace.out")"
expect_eq "held file untouched by replace" "$before" "$(od -An -tx1 "$WORK"/A100102.sem)"
"$CLI" replace "$WORK/A100102.sem" --layer lights --from 0 --to 3 --dry-run --quiet > /dev/null 2>&1
expect_eq "dry run" 0 "$?"
mkdir "$WORK/copy"
cp "$WORK"/*.sem "$WORK/p.mp" "$WORK/copy/"
"$CLI" merge "$WORK/copy" "$WORK/copy" "$WORK/copy" -o "$WORK" > /dev/null 2> "$WORK/merge.err"
expect_eq "merge into a held folder" 2 "$?"
expect_eq "merge names the held segments" "merge: Segments held by another editor: $(for n in $WINDOW0; do printf '%s (%s on %s since T), ' "$n" "$ME" "$HOST"; done | sed 's/, $//') (--force writes them)" \
    "$(times < "$WORK/merge.err")"
"$CLI" merge "$WORK/copy" "$WORK/copy" "$WORK/copy" -o "$WORK" --force > /dev/null 2>&1
expect_eq "merge --force" 0 "$?"
"$CLI" replace "$WORK/A100102.sem" --layer lights --from 0 --to 3 --force --quiet > /dev/null 2>&1
expect_eq "replace --force" 0 "$?"

# The first editor is killed: its holds stay behind, stale, and hold nothing.
{ kill -9 "$FIRST"; wait "$FIRST"; } 2>/dev/null
exec 3>&-
# shellcheck disable=SC2086
expect_eq "holds of a killed editor" "$(held_by "$ME $HOST" "$FIRST" stale $WINDOW0)" "$(holds)"
run_script 'seg-open p.mp
seg-view 2 0
seg-edit
status'
expect_eq "a killed editor's segments are free" 0 "$STATUS"
expect_eq "loaded" "map=120x120 modified=0 segment=1" "$(echo "$OUT" | cut -d' ' -f1-3)"
# shellcheck disable=SC2086
expect_eq "taken over and let go" "$(held_by "$ME $HOST" "$FIRST" stale A100100 A100101 A101100 A101101 A102100 A102101)" "$(holds)"

# An editor whose pipe closes lets go of its holds.
mkfifo "$WORK/pipe2"
"$CLI" run -C "$WORK" - < "$WORK/pipe2" > "$WORK/third.out" 2>&1 &
THIRD=$!
exec 4> "$WORK/pipe2"
printf '%s\n' 'seg-open p.mp' 'seg-view 2 0' 'seg-edit' 'status' >&4
for _ in $(seq 300); do [ -s "$WORK/third.out" ] && break; sleep 0.1; done
expect_eq "third editor holds its window" 9 "$(holds | grep -c " $THIRD T alive$")"
exec 4>&-
wait "$THIRD"
expect_eq "third editor's exit" 0 "$?"
expect_eq "its holds went with it" 0 "$(holds | grep -c " $THIRD ")"

# A hold from another host counts while it is refreshed.
rm -f "$WORK"/*.hold
now="$(date +%s)"
hold_from_elsewhere() { # hold_from_elsewhere SEGMENT REFRESHED
    printf 'mapedit segment hold\nsegment=%s\nuser=zed\nhost=elsewhere.example\npid=1\neditor=e1\nsince=%s\nrefreshed=%s\n' \
        "$1" "$now" "$2" > "$WORK/$1.sem.hold"
}
hold_from_elsewhere A101104 "$now"
hold_from_elsewhere A102104 $((now - 400))
expect_eq "holds from another host" "A101104 zed elsewhere.example 1 T alive
A102104 zed elsewhere.example 1 T stale" "$(holds)"
run_script 'seg-open p.mp
seg-view 2 0
seg-edit'
expect_eq "a fresh hold of another host refuses" "line 3: Segments held by another editor: A101104 (zed on elsewhere.example since T)" "$(printf '%s\n' "$ERR" | times)"
hold_from_elsewhere A101104 $((now - 400))
run_script 'seg-open p.mp
seg-view 2 0
seg-edit'
expect_eq "a stale hold of another host is free" 0 "$STATUS"
expect_eq "and is gone once taken and let go" "" "$(holds)"

finish
