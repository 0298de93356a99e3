# The editor answers --help, --version and wrong usage with no window system
# at all: started from a terminal without a display, it must not abort.
. "$(dirname "$0")/lib.sh"
EDITOR="${MAPEDIT_EDITOR:?MAPEDIT_EDITOR must name mapedit}"

# bare ARGS...: the editor with no display and no platform named; sets OUT,
# ERR and STATUS.
bare() {
    OUT="$(cd "$WORK" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 60 "$EDITOR" "$@" 2>"$WORK/stderr")"
    STATUS=$?
    ERR="$(cat "$WORK/stderr")"
}

bare --version
case "$STATUS $OUT" in "0 mapedit "[0-9]*.[0-9]*) ;; *) fail "--version: $STATUS $OUT $ERR" ;; esac
expect_eq "--version says nothing on stderr" "" "$ERR"
for help in --help -h; do
    bare $help
    expect_eq "$help" 0 "$STATUS"
    case "$OUT" in *Usage:*FILE.map*--libraries*) ;; *) fail "$help: $OUT $ERR" ;; esac
done
bare --bogus
expect_eq "--bogus" 2 "$STATUS"
case "$ERR" in *"nknown option"*bogus*Usage:*) ;; *) fail "--bogus shows the usage: $ERR" ;; esac
# Qt's own options before them are still taken as Qt's.
bare -platform xcb --version
case "$STATUS $OUT" in "0 mapedit "[0-9]*.[0-9]*) ;; *) fail "-platform xcb --version: $STATUS $OUT $ERR" ;; esac
bare --lang xx
expect_eq "--lang xx is refused" 2 "$STATUS"
expect_eq "nothing written" "" "$(ls -A "$WORK" | grep -v '^stderr$')"
finish
