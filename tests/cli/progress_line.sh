# Long jobs show a progress line on standard error when it is a terminal
# (done/total and what is counted, drawn with carriage returns and wiped at
# the end), nothing when it is not, and nothing with --quiet. `script` gives
# the job a terminal; standard output goes to a file, so the terminal's log
# holds standard error alone.
. "$(dirname "$0")/lib.sh"
DEMO="${MAPEDIT_DEMO:?MAPEDIT_DEMO must name mapedit-demo-assets}"
command -v script >/dev/null || { fail "script (util-linux) is missing"; finish; }
"$DEMO" "$WORK/lib" --map demo.map 60 40 >/dev/null || fail "demo"
cd "$WORK" || exit 1
for i in 1 2 3; do cp lib/demo.map "m$i.map"; done
"$CLI" pictures lib/Tiles.orb -o pics --to 30 >/dev/null 2>&1 || fail "pictures"

# The jobs: NAME|ARGUMENTS|what the line shows. Each writes fresh outputs.
jobs=(
    "export|export lib/demo.map -o out.png -C lib|export: "
    "check|check m1.map m2.map m3.map -C lib|check: 0/3 files"
    "replace|replace m1.map m2.map m3.map --layer lights --from 0 --to 0 --dry-run|replace: 0/3 files"
    "convert-old|convert-old m1.map m2.map m3.map|convert-old: 0/3 files"
    "pack|pack pics -o packed.orb|pack: "
)
# on_terminal ARGS...: runs the CLI with standard error on a terminal; sets
# TTY (what the terminal showed) and OUT.
on_terminal() {
    rm -f typescript out.txt
    script -q -e -c "$(printf '%q ' "$CLI" "$@") >out.txt" typescript </dev/null >/dev/null 2>&1
    TTY="$(sed '/^Script \(started\|done\)/d' typescript)"
    OUT="$(cat out.txt)"
}
for job in "${jobs[@]}"; do
    IFS='|' read -r name args shows <<<"$job"
    # shellcheck disable=SC2086
    on_terminal $args
    case "$TTY" in *"$shows"*) ;; *) fail "$name on a terminal shows no progress: $(printf '%q' "$TTY")" ;; esac
    case "$TTY" in *$'\r'*) ;; *) fail "$name: the line is not redrawn in place" ;; esac
    # Wiped at the end: the terminal's last state is an empty line.
    case "$TTY" in *$'\r\033[K') ;; *) fail "$name: the line is not wiped at the end: $(printf '%q' "${TTY: -40}")" ;; esac
    tty_out="$OUT"
    # shellcheck disable=SC2086
    on_terminal $args --quiet
    case "$TTY" in *"$name: "*) fail "$name --quiet on a terminal: $(printf '%q' "$TTY")" ;; esac
    expect_eq "$name prints the same with and without the line" "$tty_out" "$OUT"
    # Not a terminal: standard error is what --quiet gives.
    # shellcheck disable=SC2086
    "$CLI" $args >/dev/null 2>plain.err
    # shellcheck disable=SC2086
    "$CLI" $args --quiet >/dev/null 2>quiet.err
    expect_eq "$name on a pipe: nothing extra" "$(cat quiet.err)" "$(cat plain.err)"
    case "$(cat plain.err)" in *"$name: "[0-9]*) fail "$name on a pipe shows progress" ;; esac
done
finish
