# Sourced after lib.sh by the tests that drive a real git: an empty
# repository in $WORK/repo, `g ARGS` to run git there as a test user, and
# `light X Y V`, the script lines that set one cell's light.
command -v git >/dev/null || { echo "FAIL: git is not installed (scripts/deps.sh installs it)" >&2; exit 1; }

repo="$WORK/repo"
mkdir "$repo"
g() { git -C "$repo" -c user.name=Tester -c user.email=tester@example.invalid -c init.defaultBranch=main "$@"; }
light() { printf 'select-layers lights\nselect %s %s 1 1\nreplace lights 0 %s selection\n' "$1" "$2" "$3"; }
