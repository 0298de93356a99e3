# `cmake --install` into a staging folder: the programs, the desktop entry
# (valid for desktop-file-validate), the icon as SVG and PNG sizes, the file
# types and the man pages, nothing else; the installed programs run, and the
# file types claim the editor's maps and projects but no other program's
# .map file.
. "$(dirname "$0")/lib.sh"
BUILD="${MAPEDIT_BUILD:?MAPEDIT_BUILD must name the build folder}"
PROBE="${MIME_PROBE:?MIME_PROBE must name mime-probe}"
STAGE="$WORK/stage"

cmake --install "$BUILD" --prefix "$STAGE" >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log" >&2; fail "cmake --install"; finish; }

expected="bin/mapedit
bin/mapedit-cli
share/applications/mapedit.desktop"
for size in 128 16 24 256 32 48 64; do
    expected="$expected
share/icons/hicolor/${size}x${size}/apps/mapedit.png"
done
expected="$expected
share/icons/hicolor/scalable/apps/mapedit.svg
share/man/man1/mapedit-cli.1
share/man/man1/mapedit.1
share/mime/packages/mapedit.xml"
expect_eq "installed files" "$expected" "$(cd "$STAGE" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)"

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$STAGE/share/applications/mapedit.desktop" >"$WORK/validate.log" 2>&1 ||
        fail "desktop-file-validate: $(cat "$WORK/validate.log")"
    # Hints are printed but do not fail the check; there should be none.
    expect_eq "desktop-file-validate says nothing" "" "$(cat "$WORK/validate.log")"
else
    fail "desktop-file-validate is missing (scripts/deps.sh installs desktop-file-utils)"
fi

# Each PNG is the size its folder names: the width and height of its header.
for png in "$STAGE"/share/icons/hicolor/*x*/apps/mapedit.png; do
    size="$(basename "$(dirname "$(dirname "$png")")")"
    got="$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]) if d[:8]==b"\x89PNG\r\n\x1a\n" else "not a PNG")' "$png")"
    expect_eq "icon $size" "$size" "$got"
done

for page in mapedit mapedit-cli; do
    head -1 "$STAGE/share/man/man1/$page.1" | grep -q '^\.TH .*"mapedit [0-9]' || fail "$page.1: no title line with the version"
    grep -q '@PROJECT_VERSION@' "$STAGE/share/man/man1/$page.1" && fail "$page.1: version not filled in"
done

version="$("$STAGE/bin/mapedit-cli" --version)"
case "$version" in "mapedit-cli "[0-9]*) ;; *) fail "installed mapedit-cli --version: $version" ;; esac
expect_eq "installed editor, same version" "mapedit ${version#mapedit-cli }" \
    "$(QT_QPA_PLATFORM=offscreen timeout 60 "$STAGE/bin/mapedit" --version)"

# The file types, as a file manager sees them once the database is built.
if command -v update-mime-database >/dev/null; then
    # One database of the system's types and ours, as installing into /usr
    # makes it: the header rule then outranks the weak rules of other types
    # (a map of 4 x 3 cells starts like a TGA picture).
    mkdir -p "$WORK/xdg/mime/packages" "$WORK/home"
    cp /usr/share/mime/packages/*.xml "$STAGE/share/mime/packages/mapedit.xml" "$WORK/xdg/mime/packages/"
    update-mime-database "$WORK/xdg/mime" >"$WORK/mime.log" 2>&1 || fail "update-mime-database: $(cat "$WORK/mime.log")"
    mkdir "$WORK/files"
    printf 'new 4 3\nsaveas %s\n' "$WORK/files/ours.map" | "$CLI" run -C "$WORK/files" - >/dev/null 2>&1 ||
        fail "making a map"
    cp "$WORK/files/ours.map" "$WORK/files/ours-renamed"
    printf 'ld -Map output: a linker map\n' > "$WORK/files/linker.map"
    head -c 480052 /dev/zero > "$WORK/files/zeros.map"
    head -c 24 /dev/zero > "$WORK/files/world.mp"
    types="$(XDG_DATA_HOME="$WORK/home" XDG_DATA_DIRS="$WORK/xdg" "$PROBE" \
        "$WORK/files/ours.map" "$WORK/files/ours-renamed" "$WORK/files/linker.map" \
        "$WORK/files/zeros.map" "$WORK/files/world.mp")"
    expect_eq "file types" "application/x-mapedit-map
application/x-mapedit-map
text/plain
application/octet-stream
application/x-mapedit-project" "$types"
else
    fail "update-mime-database is missing (scripts/deps.sh installs shared-mime-info)"
fi

finish
