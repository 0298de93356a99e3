# Shared helpers of the script tests. MAPEDIT_CLI names the program under test.
set -u
CLI="${MAPEDIT_CLI:?MAPEDIT_CLI must name mapedit-cli}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# expect_eq NAME EXPECTED ACTUAL
expect_eq() {
    if [ "$2" != "$3" ]; then
        fail "$1"
        echo "--- expected" >&2; printf '%s\n' "$2" >&2
        echo "--- actual" >&2; printf '%s\n' "$3" >&2
    fi
}

# run_script SCRIPT_TEXT: runs it in $WORK; sets OUT, ERR and STATUS.
run_script() {
    printf '%s\n' "$1" > "$WORK/script.txt"
    OUT="$("$CLI" run -C "$WORK" "$WORK/script.txt" 2>"$WORK/stderr")"
    STATUS=$?
    ERR="$(grep -v '文件不存在' "$WORK/stderr")"
}

finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "ok"
}
