// Random pairs of maps: the diff's JSON, applied to A, gives B exactly (the
// size from sizeB, each listed cell's "new" fields), every listed cell's
// "old" fields are A's, and the layers listed are those that differ.
//
// MAPEDIT_DIFF_CASES=N runs N cases (the long mode); a failure prints its seed.

#include "core/merge/map_diff.h"
#include "core/segments/map_cells_stream.h"
#include "merge_model.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>

using namespace mapedit;
using namespace mapedit::test;

namespace {

uint32_t cases() {
    const char* v = std::getenv("MAPEDIT_DIFF_CASES");
    return v && *v ? uint32_t(std::strtoul(v, nullptr, 10)) : 2000;
}

} // namespace

TEST(DiffProperties, TheJsonTurnsAIntoB) {
    for (uint32_t seed = 1; seed <= cases(); ++seed) {
        std::mt19937 rng(seed);
        const int w = 1 + int(rng() % 12), h = 1 + int(rng() % 12);
        FileCells a = RandomCells(rng, CellFileKind::Map, w, h, 20), b = a;
        if (rng() % 3 == 0) b.resize(1 + int(rng() % 12), 1 + int(rng() % 12));
        FileCells scratch = b;
        ChangeSides(rng, b, scratch, int(rng() % 30));
        const std::string text = DiffJson(DiffCells(a, b));
        const nlohmann::ordered_json diff = nlohmann::ordered_json::parse(text, nullptr, false);
        ASSERT_FALSE(diff.is_discarded()) << "seed " << seed;
        FileCells applied = a;
        applied.resize(diff["sizeB"][0].get<int>(), diff["sizeB"][1].get<int>());
        for (const auto& cell : diff["cells"]) {
            const int x = cell["x"].get<int>(), y = cell["y"].get<int>();
            MapCell old{};
            ASSERT_TRUE(FieldsFromJson(cell["old"], AllCellFields(), old)) << "seed " << seed;
            const MapCell before = a.cellOrEmpty(x, y);
            ASSERT_EQ(std::memcmp(&old, &before, sizeof old), 0) << "seed " << seed << " cell " << x << "," << y;
            uint8_t layers = 0;
            for (const auto& name : cell["layers"])
                layers |= uint8_t(1u << int(*LayerFromName(name.get<std::string>())));
            ASSERT_EQ(layers, ChangedLayers(a.cellOrEmpty(x, y), b.cellOrEmpty(x, y))) << "seed " << seed;
            if (applied.contains(x, y)) FieldsFromJson(cell["new"], AllCellFields(), applied.at(x, y));
        }
        ASSERT_TRUE(SameCells(applied, b)) << "seed " << seed << ": " << text;
    }
}

// The files read a block of columns at a time give the diff of the cells
// read whole, also for maps of other sizes, tall maps (a block of one
// column) and files that end early, whose lacking bytes both count alike.
TEST(DiffProperties, ReadingSideBySideGivesTheDiffOfTheWholeFiles) {
    TempDir dir;
    const std::string pathA = dir.file("a.map"), pathB = dir.file("b.map");
    // Maps of full height are slow to write: a fiftieth of the cases (this
    // runs in the sanitizer build too).
    for (uint32_t seed = 1; seed <= cases() / 50; ++seed) {
        std::mt19937 rng(seed);
        const auto side = [&] { return rng() % 4 == 0 ? 1 + int(rng() % 1011) : 1 + int(rng() % 40); };
        const int w = side(), h = side();
        FileCells a = RandomCells(rng, CellFileKind::Map, w, h, 20), b = a;
        if (rng() % 3 == 0) b.resize(side(), side());
        FileCells scratch = b;
        ChangeSides(rng, b, scratch, int(rng() % 30));
        ASSERT_TRUE(WriteFileCells(pathA, a)) << "seed " << seed;
        ASSERT_TRUE(WriteFileCells(pathB, b)) << "seed " << seed;
        if (rng() % 4 == 0)
            std::filesystem::resize_file(pathB, rng() % std::filesystem::file_size(pathB));
        FileCells readA, readB;
        MapCellsStream streamA, streamB;
        const FileResult wholeB = ReadFileCells(pathB, readB), openB = streamB.open(pathB);
        ASSERT_EQ(bool(wholeB), bool(openB)) << "seed " << seed;
        if (!wholeB) {
            EXPECT_EQ(wholeB.reason, openB.reason) << "seed " << seed;
            continue;
        }
        ASSERT_TRUE(ReadFileCells(pathA, readA) && streamA.open(pathA)) << "seed " << seed;
        EXPECT_EQ(streamB.missingBytes(), readB.missingBytes) << "seed " << seed;
        MapDiff streamed;
        ASSERT_TRUE(DiffMapStreams(streamA, streamB, streamed)) << "seed " << seed;
        const MapDiff whole = DiffCells(readA, readB);
        ASSERT_EQ(DiffJson(streamed), DiffJson(whole)) << "seed " << seed;
        ASSERT_EQ(DiffText(streamed), DiffText(whole)) << "seed " << seed;
    }
}
