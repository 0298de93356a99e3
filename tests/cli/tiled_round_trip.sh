# The round trip through Tiled: export-tmx, then Tiled's own command line
# reads the map and saves it again (`tiled --export-map tmx`, with the
# tilesets kept in their files or embedded, and in the layer data formats
# Tiled keeps when it saves), then import-tmx gives back the original map
# byte for byte: the demo map and a map of random cells.
. "$(dirname "$0")/lib.sh"
DEMO="${MAPEDIT_DEMO:?MAPEDIT_DEMO must name mapedit-demo-assets}"
TOOLS="$(dirname "$0")/tools"
TILED="$(command -v tiled || true)"
if [ -z "$TILED" ]; then
    echo "SKIP: Tiled is not installed (Debian package tiled; scripts/deps.sh installs it)"
    exit 77
fi
"$DEMO" "$WORK" --map demo.map 40 30 >/dev/null || fail "demo map"
seed=41
python3 "$TOOLS/map_cells.py" random "$WORK/random.map" 45 31 "$seed" || fail "random map"
mkdir -p "$WORK/tiled" "$WORK/back"

cli() { (cd "$WORK" && "$CLI" "$@" 2>"$WORK/stderr"); STATUS=$?; ERR="$(grep -v '文件不存在' "$WORK/stderr")"; }
# resave IN OUT [OPTION]: Tiled reads IN and writes OUT, without a display.
resave() {
    (cd "$WORK" && QT_QPA_PLATFORM=offscreen timeout 120 "$TILED" --export-map $3 tmx "$1" "$2" >"$WORK/tiled.log" 2>&1) ||
        fail "tiled --export-map $3 $1: $(grep -v XDG_RUNTIME_DIR "$WORK/tiled.log")"
}

for map in demo random; do
    cli export-tmx $map.map -o out/$map.tmx
    expect_eq "$map: export" 0 "$STATUS"
    for format in csv zlib gzip zstd base64; do
        python3 "$TOOLS/tmx_recode.py" "$WORK/out/$map.tmx" "$WORK/out/$map-$format.tmx" $format || fail "recode"
        for option in "" --embed-tilesets; do
            saved="tiled/$map-$format$option.tmx"
            resave "out/$map-$format.tmx" "$saved" "$option"
            # Tiled wrote the map itself, in the format it read.
            grep -q 'tiledversion=' "$WORK/$saved" || fail "$saved: not written by Tiled"
            [ "$format" != csv ] && ! grep -q "compression=\"$format\"\|encoding=\"$format\"" "$WORK/$saved" &&
                fail "$saved: Tiled changed the layer format"
            rm -f "$WORK/back/x.map"
            cli import-tmx "$saved" -o back/x.map
            if [ "$format" = zstd ] && [ "$STATUS" -ne 0 ]; then
                expect_eq "zstd refused" "1 $saved: layer \"background\": zstd compression is not supported by this build" "$STATUS $ERR"
                continue
            fi
            expect_eq "$saved: import" "0 " "$STATUS $ERR"
            cmp -s "$WORK/$map.map" "$WORK/back/x.map" ||
                fail "$saved (random map seed $seed): cells differ: $(python3 "$TOOLS/map_cells.py" diff "$WORK/$map.map" "$WORK/back/x.map" | head -5 | tr '\n' ' ')"
        done
    done
done

finish
