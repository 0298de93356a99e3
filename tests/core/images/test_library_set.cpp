// Opening the libraries of a working folder: entries that cannot even be
// looked at count as missing libraries, with the usual warning, and never
// stop the start.

#include "core/images/library_set.h"
#include "core/images/orb_writer.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace mapedit;
namespace fs = std::filesystem;

TEST(LibrarySet, LinkLoopsAreMissingLibraries) {
    test::TempDir dir;
    OrbPicture picture;
    picture.width = 2;
    picture.height = 2;
    picture.pixels.assign(4, 0x112233u);
    ASSERT_TRUE(WriteOrbLibrary(dir.file("objects9.orb"), {picture}, OrbFormat::Palette8));
    // Each link points at itself: looking at it fails with "too many links".
    for (const char* name : {"Tiles.orb", "objects10.orb"})
        fs::create_symlink(name, dir.path() / name);

    LibrarySet libraries;
    std::vector<std::string> warnings;
    ASSERT_NO_THROW(warnings = libraries.openAll(dir.path().string()));
    EXPECT_EQ(libraries.extraCount(), 1); // objects9 only; the search ends at the loop
    EXPECT_EQ(libraries.tilesImageCount(), 0);
    const std::string tiles = dir.file("Tiles.orb") + " 文件不存在.";
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), tiles), warnings.end());
}

// Whether a folder holds any library at all decides the start-up hint: each
// file the editor looks for counts alone, other files do not.
TEST(LibrarySet, AnyLibraryInAFolder) {
    const std::vector<std::string> looked = LibrarySet::fileNamesLookedFor();
    EXPECT_EQ(looked.front(), "Tiles.orb");
    EXPECT_EQ(looked.size(), 11u); // two tile libraries, eight object libraries, the first extra one
    for (const std::string& name : looked) {
        test::TempDir dir;
        std::ofstream(dir.file("village.map")) << "x";
        std::ofstream(dir.file("Tiles.orx")) << "x"; // an index alone is no library
        EXPECT_FALSE(LibrarySet::anyLibraryIn(dir.path().string())) << name;
        std::ofstream(dir.file(name)) << "x";
        EXPECT_TRUE(LibrarySet::anyLibraryIn(dir.path().string())) << name;
    }
}
