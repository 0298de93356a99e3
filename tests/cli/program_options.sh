# Every program answers --help with its usage and refuses options it does
# not know, before it reads or writes anything: neither is ever taken for a
# file or a folder.
. "$(dirname "$0")/lib.sh"
DEMO="${MAPEDIT_DEMO:?MAPEDIT_DEMO must name mapedit-demo-assets}"
EDITOR="${MAPEDIT_EDITOR:?MAPEDIT_EDITOR must name mapedit}"
mkdir "$WORK/here"

# in_here PROGRAM ARGS...: runs it in an empty folder; sets OUT, ERR, STATUS.
in_here() { OUT="$(cd "$WORK/here" && timeout 60 "$@" 2>"$WORK/stderr")"; STATUS=$?; ERR="$(cat "$WORK/stderr")"; }
nothing_written() { expect_eq "$1: nothing written" "" "$(ls -A "$WORK/here")"; }

for help in --help -h; do
    in_here "$CLI" $help
    expect_eq "cli $help" "0 usage:" "$STATUS $(printf '%s\n' "$OUT" | head -1)"
    expect_eq "cli $help lists the commands" 15 "$(printf '%s\n' "$OUT" | grep -c '^  mapedit-cli ')"
done
for command in info check convert-old export export-tmx import-tmx pictures pack run diff text merge; do
    in_here "$CLI" "$command" x.map --help
    expect_eq "$command --help" "0 usage: mapedit-cli $command" "$STATUS $(printf '%s\n' "$OUT" | head -1 | cut -d' ' -f1-3)"
    in_here "$CLI" "$command" --bogus x.map
    expect_eq "$command --bogus" 2 "$STATUS"
    case "$ERR" in *"usage: mapedit-cli $command"*) ;; *) fail "$command --bogus shows its usage: $ERR" ;; esac
done
in_here "$CLI" --help
case "$OUT" in *"--version"*"-C DIR"*"-o OUT"*) ;; *) fail "cli --help lists the options: $OUT" ;; esac
in_here "$CLI" --version
case "$STATUS $OUT" in "0 mapedit-cli "[0-9]*.[0-9]*) ;; *) fail "cli --version: $STATUS $OUT" ;; esac
in_here "$CLI" --bogus
expect_eq "cli --bogus" "2 mapedit-cli: unknown command: --bogus" "$STATUS $(printf '%s\n' "$ERR" | head -1)"
case "$ERR" in *usage:*) ;; *) fail "cli --bogus shows the usage: $ERR" ;; esac
in_here "$CLI" bogus
expect_eq "unknown command" "2 mapedit-cli: unknown command: bogus" "$STATUS $(printf '%s\n' "$ERR" | head -1)"
nothing_written "cli"

in_here "$DEMO" --help
expect_eq "demo --help" "0 usage:" "$STATUS $(printf '%s\n' "$OUT" | head -1 | cut -d' ' -f1)"
in_here "$DEMO" --bogus
expect_eq "demo --bogus" 2 "$STATUS"
case "$ERR" in *"unknown option --bogus"*usage:*) ;; *) fail "demo --bogus: $ERR" ;; esac
in_here "$DEMO" -x --map a.map 3 3
expect_eq "demo -x --map" 2 "$STATUS"
nothing_written "demo"

in_here env QT_QPA_PLATFORM=offscreen "$EDITOR" --help
expect_eq "editor --help" 0 "$STATUS"
case "$OUT" in *Usage:*FILE.map*) ;; *) fail "editor --help: $OUT" ;; esac
for option in --help --version "--libraries <DIR>" "--lang <CODE>"; do
    case "$OUT" in *"$option"*) ;; *) fail "editor --help lists $option: $OUT" ;; esac
done
in_here env QT_QPA_PLATFORM=offscreen "$EDITOR" --version
case "$STATUS $OUT" in "0 mapedit "[0-9]*.[0-9]*) ;; *) fail "editor --version: $STATUS $OUT" ;; esac
in_here env QT_QPA_PLATFORM=offscreen "$EDITOR" --bogus
expect_eq "editor --bogus" 2 "$STATUS"
case "$ERR" in *"nknown option"*bogus*Usage:*) ;; *) fail "editor --bogus shows the usage: $ERR" ;; esac
in_here env QT_QPA_PLATFORM=offscreen "$EDITOR" --libraries "$WORK/no-such-folder"
expect_eq "editor --libraries of no folder" 2 "$STATUS"
case "$ERR" in *"no-such-folder"*Usage:*) ;; *) fail "editor --libraries of no folder: $ERR" ;; esac
in_here env QT_QPA_PLATFORM=offscreen "$EDITOR" --libraries
expect_eq "editor --libraries without a folder" 2 "$STATUS"
in_here env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$WORK/config" "$EDITOR" --lang xx
expect_eq "editor --lang of no language" 2 "$STATUS"
case "$ERR" in *"Unknown language: xx"*Usage:*) ;; *) fail "editor --lang xx: $ERR" ;; esac
[ -e "$WORK/config" ] && fail "editor --lang xx remembered something"
nothing_written "editor"

finish
