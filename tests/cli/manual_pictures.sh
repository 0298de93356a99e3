# The manual's pictures are made by the scripts kept beside it: each script
# runs and leaves its picture, a PNG of the size its render command asks,
# and the manual shows every picture the scripts make.
. "$(dirname "$0")/lib.sh"
DEMO="${MAPEDIT_DEMO:?MAPEDIT_DEMO must name mapedit-demo-assets}"
DOCS="$(cd "$(dirname "$0")/../../docs" && pwd)"
"$DOCS/manual/make-pictures.sh" "$CLI" "$DEMO" "$WORK/out" >"$WORK/made" 2>"$WORK/err" ||
    fail "make-pictures.sh: $(cat "$WORK/err")"
for script in "$DOCS"/manual/*.script; do
    name="$(basename "$script" .script)"
    png="$WORK/out/$name.png"
    [ -s "$png" ] || { fail "$name.script made no picture"; continue; }
    size="$(sed -n 's/^render [^ ]* \([0-9]*\) \([0-9]*\).*/\1x\2/p' "$script")"
    got="$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]) if d[:8]==b"\x89PNG\r\n\x1a\n" else "not a PNG")' "$png")"
    expect_eq "$name.png size" "$size" "$got"
    grep -q "(manual/$name.png)" "$DOCS/manual.md" || fail "manual.md does not show manual/$name.png"
done
finish
