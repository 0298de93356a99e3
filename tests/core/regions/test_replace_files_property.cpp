// A randomized property test of replace over files. From a seed, a case
// generates a map file (some cut short, some with bytes after the cells and
// a header of another writer), a segment file (any header, any length) or a
// project (some segments missing) and a rule whose FROM mostly is a value
// the file holds and whose TO sometimes does not fit the layer. Then:
// - a map: replacing through the files equals opening it in the editor and
//   running the script command `replace` (the cells, the count);
// - a segment: it equals loading it as a segment window does, replacing on
//   the grid and saving it as the editor saves a segment, byte for byte;
// - a project: each segment file it has as a segment; a missing one stays
//   missing;
// - nothing outside the matched cells changes: every other byte of the file
//   (its header, its other cells, the bytes after the cells) stays, a
//   matched cell changes only in the layer's value bits, and a file with
//   nothing to change (or a rule that does not fit the layer) is not
//   rewritten; a dry run counts the same and writes nothing.
// A failing case prints its seed and recipe.
//
// Cases: 200 by default; MAPEDIT_PROPERTY_CASES=N runs N (the long mode,
// e.g. 100000), MAPEDIT_PROPERTY_SEED=S starts at seed S (to rerun one case:
// MAPEDIT_PROPERTY_SEED=S MAPEDIT_PROPERTY_CASES=1).

#include "core/map/map_file.h"
#include "core/regions/replace_files.h"
#include "core/segments/file_cells.h"
#include "core/segments/project_file.h"
#include "core/segments/segment_files.h"
#include "core/session/editor_session.h"
#include "recording_host.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>

using namespace mapedit;
using test::ReadBytes;
using test::WriteBytes;

namespace {

using Bytes = std::vector<unsigned char>;

uint64_t EnvNumber(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    return std::strtoull(text, nullptr, 10);
}

constexpr RegionLayer kLayers[] = {RegionLayer::Background, RegionLayer::Middle, RegionLayer::Objects,
                                   RegionLayer::Lights, RegionLayer::Doors};

class Generator {
public:
    explicit Generator(uint64_t seed) : rng_(seed) {}

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    int range(int lo, int hi) { return lo + pick(hi - lo + 1); }
    bool chance(int percent) { return pick(100) < percent; }

    // Cell bytes from a few values, so that equal layer values are common.
    MapCell cell() {
        static constexpr unsigned char kByte[] = {0, 0, 0, 1, 2, 0x80, 0x81, 0xFF};
        MapCell c;
        auto* b = reinterpret_cast<unsigned char*>(&c);
        for (size_t i = 0; i < sizeof c; ++i) b[i] = kByte[pick(8)];
        return c;
    }
    Bytes cells(size_t n) {
        Bytes out;
        for (size_t i = 0; i < n; ++i) {
            const MapCell c = cell();
            const auto* b = reinterpret_cast<const unsigned char*>(&c);
            out.insert(out.end(), b, b + sizeof c);
        }
        return out;
    }
    Bytes noise(size_t n) {
        Bytes out(n);
        for (unsigned char& b : out) b = uint8_t(pick(256));
        return out;
    }

    // A rule for one of the file's cells (or any value), TO mostly fitting.
    ReplaceRule rule(const Bytes& cellBytes, std::ostringstream& recipe) {
        ReplaceRule r;
        r.layer = kLayers[pick(5)];
        const size_t cells = cellBytes.size() / sizeof(MapCell);
        if (cells > 0 && chance(75)) {
            MapCell c;
            std::memcpy(static_cast<void*>(&c), cellBytes.data() + size_t(pick(int(cells))) * sizeof c, sizeof c);
            r.from = LayerValueOf(r.layer, c);
        } else {
            r.from = value(r.layer);
        }
        r.to = value(r.layer);
        if (chance(10)) r.to.value = chance(50) ? -1 : RangeOf(r.layer)->valueMax + 1;
        recipe << "; rule " << LayerName(r.layer) << " " << LayerValueText(r.layer, r.from) << " -> "
               << LayerValueText(r.layer, r.to);
        return r;
    }

private:
    LayerValue value(RegionLayer layer) {
        const LayerRange limits = *RangeOf(layer);
        static constexpr int64_t kSmall[] = {0, 1, 2, 0x80, 0x81, 0xFF, 0x101, 0x8081};
        const auto one = [&](int64_t max) {
            return chance(70) ? std::min(kSmall[pick(8)], max) : int64_t(range(0, int(max)));
        };
        return {one(limits.valueMax), layer == RegionLayer::Objects ? one(limits.libraryMax) : 0};
    }

    std::mt19937_64 rng_;
};

// What a replace may change in a cell: the layer's value bits, to TO.
// `before` holds the cells as the editor reads them, `after` as written.
void ExpectOnlyMatchedCellsChange(const Bytes& before, const Bytes& after, const ReplaceRule& rule, size_t cells,
                                  size_t& matched) {
    const std::optional<MapCell> to = ValueCell(rule.layer, rule.to);
    const CellBits mask = InfoOf(rule.layer).value;
    matched = 0;
    for (size_t i = 0; i < cells; ++i) {
        MapCell b{}, a{};
        std::memcpy(static_cast<void*>(&b), before.data() + i * sizeof b, sizeof b);
        std::memcpy(static_cast<void*>(&a), after.data() + i * sizeof a, sizeof a);
        const bool matches = FitsLayer(rule.layer, rule.from) && to && LayerValueOf(rule.layer, b) == rule.from;
        matched += matches;
        const MapCell expected = matches ? MergeBits(b, *to, mask) : b;
        if (std::memcmp(&expected, &a, sizeof a) != 0) {
            ADD_FAILURE() << "cell " << i << (matches ? " (matched)" : " (not matched)")
                          << " changed beyond the layer's value bits";
            return;
        }
    }
}

Bytes Slice(const Bytes& b, size_t from, size_t n) {
    if (from >= b.size()) return {};
    return Bytes(b.begin() + ptrdiff_t(from), b.begin() + ptrdiff_t(std::min(b.size(), from + n)));
}

class ReplaceFilesProperty : public ::testing::Test {
protected:
    ReplaceFilesProperty() {
        session.formCreate(dir.path().string());
        session.formShow();
    }

    // A map file: the files path against the editor's open + replace.
    void mapCase(Generator& g, std::ostringstream& recipe) {
        const int w = g.range(1, 24), h = g.range(1, 24);
        Bytes header = g.chance(50) ? g.noise(kMapHeaderSize) : Bytes(kMapHeaderSize, 0);
        header[0] = uint8_t(w), header[1] = uint8_t(w >> 8), header[2] = uint8_t(h), header[3] = uint8_t(h >> 8);
        const size_t cellBytes = size_t(w) * size_t(h) * sizeof(MapCell);
        Bytes cells = g.cells(size_t(w) * size_t(h));
        size_t cut = 0, tail = 0;
        if (g.chance(20)) cut = size_t(g.range(1, int(cellBytes)));
        else if (g.chance(25)) tail = size_t(g.range(1, 40));
        recipe << "map " << w << " x " << h << (cut ? ", cut short by " + std::to_string(cut) + " bytes" : "")
               << (tail ? ", " + std::to_string(tail) + " bytes after the cells" : "");
        Bytes file = header;
        file.insert(file.end(), cells.begin(), cells.end() - ptrdiff_t(cut));
        const Bytes trailer = g.noise(tail);
        file.insert(file.end(), trailer.begin(), trailer.end());
        const ReplaceRule rule = g.rule(Slice(file, kMapHeaderSize, cellBytes - cut), recipe);
        SCOPED_TRACE(recipe.str());

        const std::string original = dir.file("original.map"), path = dir.file("replaced.map");
        WriteBytes(original, file);
        WriteBytes(path, file);
        // The editor: open, the script command's replace over the whole map.
        session.doc().modified = false;
        ASSERT_TRUE(session.openMapFile(original));
        ASSERT_EQ(session.doc().width, w);
        const size_t scripted = session.regions().replace(rule);
        // The files path, dry and for real.
        const FileReplace dry = FileReplacer(rule, true).replaceInMap(path);
        ASSERT_TRUE(dry.result) << dry.result.reason;
        EXPECT_EQ(dry.matched, scripted) << "the dry run's count";
        EXPECT_EQ(ReadBytes(path), file) << "a dry run wrote";
        const FileReplace r = FileReplacer(rule, false).replaceInMap(path);
        ASSERT_TRUE(r.result) << r.result.reason;
        EXPECT_EQ(r.matched, scripted) << "the count of the script command";

        const Bytes after = ReadBytes(path);
        FileCells read;
        ASSERT_TRUE(ReadFileCells(path, read));
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                if (std::memcmp(&read.at(x, y), &session.doc().grid.at(x, y), sizeof(MapCell)) != 0) {
                    ADD_FAILURE() << "cell " << x << "," << y << " differs from the script command's";
                    return;
                }
        Bytes cellsBefore = Slice(file, kMapHeaderSize, cellBytes);
        cellsBefore.resize(cellBytes, 0); // what a short file lacks is empty
        if (!r.written) {
            EXPECT_EQ(after, file) << "not written, yet changed";
            EXPECT_EQ(std::memcmp(cellsBefore.data(), read.cells.data(), cellBytes), 0)
                << "a change was left unwritten";
            return;
        }
        ASSERT_EQ(after.size(), kMapHeaderSize + cellBytes + tail);
        EXPECT_EQ(Slice(after, 0, kMapHeaderSize), header) << "the header changed";
        EXPECT_EQ(Slice(after, kMapHeaderSize + cellBytes, tail), trailer) << "the bytes after the cells changed";
        size_t matched = 0;
        ExpectOnlyMatchedCellsChange(cellsBefore, Slice(after, kMapHeaderSize, cellBytes), rule,
                                     size_t(w) * size_t(h), matched);
        EXPECT_EQ(matched, r.matched);
    }

    // A segment file of any header and length.
    Bytes segmentFile(Generator& g, std::ostringstream& recipe) {
        Bytes header(kMapHeaderSize, 0);
        const int w = g.chance(70) ? 40 : g.range(0, 60), h = g.chance(70) ? 40 : g.range(0, 60);
        header[0] = uint8_t(w), header[2] = uint8_t(h);
        const size_t length = g.chance(60) ? kSegmentFileSize - kMapHeaderSize : size_t(g.range(0, 20000));
        recipe << "segment " << w << " x " << h << " of " << length << " cell bytes";
        Bytes file = header;
        const Bytes cells = g.cells(length / sizeof(MapCell) + 1);
        file.insert(file.end(), cells.begin(), cells.begin() + ptrdiff_t(length));
        return file;
    }

    // One segment file against the grid path of the segment window: loaded
    // into a zeroed block, replaced on the grid, saved as the editor saves it.
    void segmentCheck(const std::string& path, const Bytes& file, const ReplaceRule& rule, FileReplacer& replacer) {
        for (int x = 0; x < kSegmentCells; ++x)
            std::memset(static_cast<void*>(grid->column(x)), 0, kSegmentCells * sizeof(MapCell));
        ASSERT_TRUE(LoadSegment(*grid, 0, 0, path));
        const Bytes before = blockBytes(*grid);
        const ReplaceCount expected = ReplaceInGrid(*grid, kSegmentCells, kSegmentCells, rule, nullptr);
        const FileReplace r = replacer.replaceInSegment(path);
        ASSERT_TRUE(r.result) << r.result.reason;
        EXPECT_EQ(r.matched, expected.matched) << "the count";
        EXPECT_EQ(r.written, !expected.changed.empty());
        if (expected.changed.empty()) {
            EXPECT_EQ(ReadBytes(path), file) << "not written, yet changed";
            return;
        }
        const std::string saved = dir.file("expected.sem");
        ASSERT_TRUE(SaveSegment(*grid, 0, 0, saved));
        const Bytes after = ReadBytes(path);
        EXPECT_EQ(after, ReadBytes(saved)) << "not as the editor saves the replaced segment";
        size_t matched = 0;
        ExpectOnlyMatchedCellsChange(before, Slice(after, kMapHeaderSize, before.size()), rule,
                                     size_t(kSegmentCells) * kSegmentCells, matched);
        EXPECT_EQ(matched, r.matched);
    }

    static Bytes blockBytes(const MapGrid& grid) {
        Bytes out;
        for (int x = 0; x < kSegmentCells; ++x) {
            const auto* b = reinterpret_cast<const unsigned char*>(&grid.at(x, 0));
            out.insert(out.end(), b, b + kSegmentCells * sizeof(MapCell));
        }
        return out;
    }

    void segmentCase(Generator& g, std::ostringstream& recipe) {
        const Bytes file = segmentFile(g, recipe);
        const ReplaceRule rule = g.rule(Slice(file, kMapHeaderSize, file.size()), recipe);
        SCOPED_TRACE(recipe.str());
        const std::string path = dir.file("S100100.sem");
        WriteBytes(path, file);
        FileReplacer replacer(rule, false);
        segmentCheck(path, file, rule, replacer);
    }

    void projectCase(Generator& g, std::ostringstream& recipe) {
        const int cols = g.range(1, 3), rows = g.range(1, 3);
        const std::string folder = (dir.path() / "project").string();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        const std::string project = folder + "/w.mp";
        recipe << "project " << cols << " x " << rows << ":";
        ASSERT_TRUE(WriteProjectFile(project, {"P", cols, rows}));
        std::vector<std::pair<std::string, Bytes>> segments;
        std::vector<std::string> missing;
        Bytes all;
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col) {
                const std::string path = SegmentPath(folder, SegmentName("P", col, row));
                if (g.chance(25)) {
                    recipe << " " << col << "," << row << " missing;";
                    missing.push_back(path);
                    continue;
                }
                recipe << " " << col << "," << row << " ";
                segments.emplace_back(path, segmentFile(g, recipe));
                recipe << ";";
                WriteBytes(path, segments.back().second);
                all.insert(all.end(), segments.back().second.begin() + kMapHeaderSize, segments.back().second.end());
            }
        const ReplaceRule rule = g.rule(all, recipe);
        SCOPED_TRACE(recipe.str());
        std::vector<std::string> files;
        ASSERT_TRUE(FileReplacer::projectSegmentFiles(project, files));
        std::vector<std::string> expected;
        for (const auto& [path, bytes] : segments) expected.push_back(path);
        EXPECT_EQ(files, expected);
        FileReplacer replacer(rule, false);
        for (const auto& [path, bytes] : segments) segmentCheck(path, bytes, rule, replacer);
        for (const std::string& path : missing) EXPECT_FALSE(std::filesystem::exists(path)) << path;
    }

    test::TempDir dir;
    test::RecordingHost host;
    EditorSession session{host};
    std::unique_ptr<MapGrid> grid = std::make_unique<MapGrid>(); // a segment window's top-left block
};

TEST_F(ReplaceFilesProperty, EqualsTheScriptCommandAndChangesOnlyTheMatchedCells) {
    const uint64_t cases = EnvNumber("MAPEDIT_PROPERTY_CASES", 200);
    const uint64_t first = EnvNumber("MAPEDIT_PROPERTY_SEED", 1);
    for (uint64_t seed = first; seed < first + cases && !HasFailure(); ++seed) {
        Generator g(seed);
        std::ostringstream recipe;
        recipe << "seed " << seed << " (MAPEDIT_PROPERTY_SEED=" << seed << " MAPEDIT_PROPERTY_CASES=1): ";
        const int kind = g.pick(10);
        if (kind < 5) mapCase(g, recipe);
        else if (kind < 8) segmentCase(g, recipe);
        else projectCase(g, recipe);
    }
}

} // namespace
