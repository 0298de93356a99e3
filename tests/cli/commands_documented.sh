# One table of commands drives `mapedit-cli --help`, each command's --help,
# the man page (made from it at build time) and the manual's list: each
# names every command and no other. `run --help` lists the script commands
# from the table the runner dispatches from: every one it lists runs.
. "$(dirname "$0")/lib.sh"
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${MAPEDIT_BUILD:?MAPEDIT_BUILD must name the build folder}"

help="$("$CLI" --help | sed -n 's/^  \(mapedit-cli .*\)$/\1/p')"
names="$(printf '%s\n' "$help" | awk '{ print $2 }')"
[ "$(wc -l <<<"$names")" -ge 13 ] || fail "--help lists only: $names"

manual="$(sed -n '/^### Every command of mapedit-cli/,/^##/p' "$ROOT/docs/manual.md" |
          sed -n 's/^    \(mapedit-cli .*\)$/\1/p')"
expect_eq "the manual's list is --help's" "$help" "$manual"

page="$BUILD/data/man/mapedit-cli.1"
if [ -s "$page" ]; then
    # The first word of each entry (after .TP) of the COMMANDS section.
    entries="$(awk '/^\.SH COMMANDS/ { on = 1; next } /^\.SH/ { on = 0 } on && prev == ".TP" { print $1 } { prev = $0 }' "$page" |
               sed 's/^\\fB//; s/\\fR.*//; s/\\-/-/g')"
    expect_eq "the man page's commands are --help's" "$names" "$entries"
    grep -q '^\.\\" COMMANDS' "$page" && fail "the man page still holds its marker line"
    if command -v man >/dev/null 2>&1; then
        text="$(MANWIDTH=200 man -l "$page" 2>/dev/null)"
        for name in $names; do
            grep -q "^ *$name " <<<"$text" || fail "man mapedit-cli does not show $name"
        done
    fi
else
    fail "no man page at $page"
fi

while IFS= read -r line; do
    name="$(awk '{ print $2 }' <<<"$line")"
    expect_eq "$name --help" "usage: $line" "$("$CLI" "$name" --help | head -1)"
    grep -q "mapedit-cli $name " "$ROOT/README.md" || fail "README.md does not show mapedit-cli $name"
done <<<"$help"

# The script commands.
out="$("$CLI" run --help)"
expect_eq "run --help: exit" 0 "$?"
expect_eq "run --help: usage" "usage: mapedit-cli run [-C DIR] SCRIPT|-" "$(head -1 <<<"$out")"
listed="$(sed -n 's/^    \([a-z][a-z0-9-]*\).*/\1/p' <<<"$out")"
[ "$(wc -l <<<"$listed")" -ge 50 ] || fail "run --help lists only: $listed"
for line in 'replace LAYER FROM TO [selection]' 'new W H' 'render PATH W H [SX SY]'; do
    grep -qxF "    $line" <<<"$out" || fail "run --help lacks $line"
done
# Each listed command is one the runner takes: too many arguments is a
# script error of that command, never an unknown command.
run_script 'no-such-command'
case "$ERR" in *"unknown command: no-such-command"*) ;; *) fail "an unknown command: $ERR" ;; esac
for name in $listed; do
    run_script "$name 1 2 3 4 5 6 7 8 9 10 11"
    case "$ERR" in *"unknown command"*) fail "run --help lists $name, which the runner does not take" ;; esac
done

finish
