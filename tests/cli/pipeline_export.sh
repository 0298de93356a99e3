# mapedit-cli export of maps and of whole segment projects (written band by
# band): BMP and PNG give the same pixels, the editor's own export too, and a
# world gives the same picture as the same cells in one map.
. "$(dirname "$0")/lib.sh"
DEMO="${MAPEDIT_DEMO:?MAPEDIT_DEMO must name mapedit-demo-assets}"
DIFF="${PICTURE_DIFF:?PICTURE_DIFF must name picture-diff}"
"$DEMO" "$WORK" --map demo.map 120 80 >/dev/null || fail "demo map"
"$DEMO" "$WORK" --world world.mp 3 2 >/dev/null || fail "demo world"

export_() { (cd "$WORK" && "$CLI" export "$@" 2>"$WORK/stderr"); STATUS=$?; ERR="$(grep -v '文件不存在' "$WORK/stderr")"; }
same() { "$DIFF" "$WORK/$2" "$WORK/$3" >/dev/null || fail "$1: $("$DIFF" "$WORK/$2" "$WORK/$3")"; }

export_ demo.map
expect_eq "default output" 0 "$STATUS"
[ -s "$WORK/map.bmp" ] || fail "no map.bmp"
expect_eq "bmp header" "BM" "$(head -c 2 "$WORK/map.bmp")"
export_ demo.map -o demo.png
expect_eq "png header" "PNG" "$(head -c 4 "$WORK/demo.png" | tail -c 3)"
expect_eq "size" "720x320 720x320 0 230400 0" "$("$DIFF" "$WORK/map.bmp" "$WORK/demo.png")"

run_script 'open demo.map
export-bmp editor.bmp'
same "the editor's export" map.bmp editor.bmp

# The world holds the same cells as the map, cut into six segments.
export_ world.mp -o world.png
expect_eq "world" 0 "$STATUS"
same "world against map" world.png demo.png
export_ world.mp -o world.bmp -C "$WORK"
same "world bmp" world.bmp demo.png

# A missing segment is white; the others stay.
rm "$WORK/W101102.sem"
export_ world.mp -o holes.png
expect_eq "missing segment" 0 "$STATUS"
expect_eq "the missing block differs" "720x320 720x320" "$("$DIFF" "$WORK/holes.png" "$WORK/demo.png" | cut -d' ' -f1-2)"

# The output is never one of the files read: the map, a segment of the
# project, a library; through a link or a second name as well.
cp "$WORK/demo.map" "$WORK/keep.map" && ln -s demo.map "$WORK/link.map"
for case in "demo.map demo.map" "demo.map link.map" "world.mp W100100.sem" "demo.map Tiles.orb" "demo.map Tiles.ORX"; do
    set -- $case
    cp "$WORK/$2" "$WORK/before" 2>/dev/null || cp "$WORK/$(readlink "$WORK/$2")" "$WORK/before"
    export_ "$1" -o "$2"
    case "$2" in link.map) input=demo.map ;; *.sem) input="./$2" ;; *) input="$2" ;; esac
    expect_eq "$case" "1 $2: the output is the same file as the input $input; choose another output" "$STATUS $ERR"
    cmp -s "$WORK/before" "$WORK/$2" || fail "$case: the input was written over"
done
cmp -s "$WORK/keep.map" "$WORK/demo.map" || fail "the map was written over"

# Errors name the file; usage errors exit 2.
export_ none.map
expect_eq "missing map" "1 No such file: none.map" "$STATUS $ERR"
export_ demo.map -o nowhere/x.png
expect_eq "unwritable" 1 "$STATUS"
case "$ERR" in *nowhere/x.png*) ;; *) fail "reason names the file: $ERR" ;; esac
[ "$(printf '%s\n' "$ERR" | wc -l)" -eq 1 ] || fail "one line: $ERR"
{ printf '\001E'; head -c 14 /dev/zero; printf '\001\000\000\000\000\000\000\000'; } > "$WORK/empty.mp"
export_ empty.mp
expect_eq "empty project" "1 empty.mp: the project has 1 x 0 segments" "$STATUS $ERR"
export_
expect_eq "no input" 2 "$STATUS"
export_ demo.map -o
expect_eq "-o without value" 2 "$STATUS"
export_ demo.map other.map
expect_eq "two inputs" 2 "$STATUS"

finish
