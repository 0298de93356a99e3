# The Debian package: `cpack -G DEB` makes mapedit_VERSION_amd64.deb holding
# what `cmake --install` installs, under /usr, and depending on the Debian
# packages of the libraries the programs link against.
. "$(dirname "$0")/lib.sh"
BUILD="${MAPEDIT_BUILD:?MAPEDIT_BUILD must name the build folder}"
for tool in cpack dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { fail "$tool is missing (scripts/deps.sh installs dpkg-dev)"; finish; }
done
version="$("$CLI" --version)"
version="${version#mapedit-cli }"

(cd "$BUILD" && cpack -G DEB -B "$WORK/pkg") >"$WORK/cpack.log" 2>&1 || { cat "$WORK/cpack.log" >&2; fail "cpack"; finish; }
deb="$WORK/pkg/mapedit_${version}_amd64.deb"
[ -f "$deb" ] || { fail "no $(basename "$deb") among: $(ls "$WORK/pkg")"; finish; }

expected="./usr/bin/mapedit
./usr/bin/mapedit-cli
./usr/share/applications/mapedit.desktop"
for size in 128 16 24 256 32 48 64; do
    expected="$expected
./usr/share/icons/hicolor/${size}x${size}/apps/mapedit.png"
done
expected="$expected
./usr/share/icons/hicolor/scalable/apps/mapedit.svg
./usr/share/man/man1/mapedit-cli.1
./usr/share/man/man1/mapedit.1
./usr/share/mime/packages/mapedit.xml"
expect_eq "packaged files" "$expected" "$(dpkg-deb -c "$deb" | grep -v '/$' | awk '{print $6}' | LC_ALL=C sort)"

expect_eq "package name" "mapedit" "$(dpkg-deb -f "$deb" Package)"
expect_eq "package version" "$version" "$(dpkg-deb -f "$deb" Version)"
expect_eq "architecture" "amd64" "$(dpkg-deb -f "$deb" Architecture)"
depends="$(dpkg-deb -f "$deb" Depends)"
# Each library the programs link against, by its Debian package.
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libpng16-16; do
    case ", $depends," in *", $package "*|*", $package,"*) ;; *) fail "Depends lacks $package: $depends" ;; esac
done
# The build's own tools are not in the package, nor what only they need.
case "$depends" in *svg*|*gtest*|*benchmark*) fail "Depends names a build-only library: $depends" ;; esac

# The packaged programs run from the package's files.
mkdir "$WORK/root"
dpkg-deb -x "$deb" "$WORK/root"
expect_eq "packaged mapedit-cli --version" "mapedit-cli $version" "$("$WORK/root/usr/bin/mapedit-cli" --version)"
finish
