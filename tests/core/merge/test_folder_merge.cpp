// Merging whole segment projects: the project is one map, so seams across a
// segment border are warned of like any other, and a segment that the merged
// project's size leaves out keeps the changes made to it listed as cut.

#include "core/merge/conflicts_file.h"
#include "core/merge/folder_merge.h"
#include "core/segments/project_file.h"
#include "merge_fixture.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace mapedit;
using namespace mapedit::test;

namespace {

class Projects : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* side : {"base", "ours", "theirs"}) {
            std::filesystem::create_directories(folder(side));
            setGrid(side, 2, 1);
            for (int col = 0; col < 2; ++col) ASSERT_TRUE(WriteFileCells(segment(side, col), EmptySegment()).ok);
        }
    }
    std::string folder(const std::string& side) const { return dir.file(side); }
    std::string segment(const std::string& side, int col) const {
        return folder(side) + "/" + SegmentName("w", col, 0) + ".sem";
    }
    void setGrid(const std::string& side, int cols, int rows) {
        ASSERT_TRUE(WriteProjectFile(folder(side) + "/w.mp", {"w", cols, rows}).ok);
    }
    void paint(const std::string& side, int col, int x, int y, RegionLayer layer, uint32_t value) {
        FileCells cells;
        ASSERT_TRUE(ReadFileCells(segment(side, col), cells).ok);
        SetLayer(cells, x, y, layer, value);
        ASSERT_TRUE(WriteFileCells(segment(side, col), cells).ok);
    }
    const FolderEntry& entry(const FolderMerge& merge, int col) const {
        const std::string name = SegmentName("w", col, 0) + ".sem";
        for (const FolderEntry& e : merge.entries)
            if (e.name == name) return e;
        throw std::runtime_error("no entry " + name);
    }
    FolderMerge merge() const { return MergeFolders(folder("base"), folder("ours"), folder("theirs")); }

    TempDir dir;
};

} // namespace

TEST_F(Projects, SeamsAcrossASegmentBorderAreWarnedOf) {
    paint("ours", 0, 39, 5, RegionLayer::Background, 3);  // the last column of the first segment
    paint("theirs", 1, 0, 6, RegionLayer::Background, 4); // the first column of the next one
    const FolderMerge m = merge();
    ASSERT_TRUE(m.result.ok) << m.result.reason;
    EXPECT_EQ(m.conflicts(), 0u);
    ASSERT_EQ(entry(m, 0).outcome.near.size(), 1u);
    EXPECT_EQ(entry(m, 0).outcome.near[0].x, 39);
    EXPECT_EQ(entry(m, 0).outcome.near[0].side, MergeSide::Ours);
    ASSERT_EQ(entry(m, 1).outcome.near.size(), 1u);
    EXPECT_EQ(entry(m, 1).outcome.near[0].x, 0);
    EXPECT_EQ(entry(m, 1).outcome.near[0].side, MergeSide::Theirs);

    // Written: each segment's list beside it, with its bytes' fingerprint.
    const std::string out = dir.file("out");
    ASSERT_TRUE(WriteFolderMerge(m, folder("base"), folder("ours"), folder("theirs"), out).ok);
    ConflictsFile list;
    const std::string written = out + "/" + SegmentName("w", 1, 0) + ".sem";
    ASSERT_TRUE(ReadConflictsFile(ConflictsPathFor(written), list).ok);
    EXPECT_EQ(list.near.size(), 1u);
    EXPECT_TRUE(ConflictsMatchFile(list, written));

    // Three cells apart across the border is no seam.
    paint("theirs", 1, 0, 6, RegionLayer::Background, 0);
    paint("theirs", 1, 2, 5, RegionLayer::Background, 4);
    EXPECT_EQ(merge().near(), 0u);
}

TEST_F(Projects, ChangesToASegmentTheMergedProjectLeavesOutAreCut) {
    setGrid("ours", 1, 1); // ours drops the second column of segments
    paint("theirs", 1, 7, 8, RegionLayer::Lights, 5);
    const FolderMerge m = merge();
    ASSERT_TRUE(m.result.ok) << m.result.reason;
    EXPECT_EQ(m.cut(), 1u);
    EXPECT_EQ(m.conflicts(), 1u); // the merge stops
    const MergeConflict& cut = entry(m, 1).outcome.conflicts.at(0);
    EXPECT_EQ(cut.kind, ConflictKind::Cut);
    EXPECT_EQ(cut.side, MergeSide::Theirs);
    EXPECT_EQ(cut.theirs.light, 5);

    // Ours' own segments outside its smaller project are no one's loss.
    paint("theirs", 1, 7, 8, RegionLayer::Lights, 0);
    paint("ours", 1, 1, 1, RegionLayer::Lights, 2);
    EXPECT_EQ(merge().conflicts(), 0u);
}

// A segment file one side removed is an empty segment there: taken away
// when the other side left it alone, merged cell by cell when it changed it.
TEST_F(Projects, ASegmentRemovedOnOneSide) {
    paint("base", 1, 3, 3, RegionLayer::Lights, 2);
    paint("theirs", 1, 3, 3, RegionLayer::Lights, 2);
    paint("ours", 1, 3, 3, RegionLayer::Lights, 2);
    std::filesystem::remove(segment("ours", 1));
    FolderMerge m = merge();
    ASSERT_TRUE(m.result.ok) << m.result.reason;
    EXPECT_EQ(entry(m, 1).take, FolderEntry::Take::Absent);

    paint("theirs", 1, 3, 3, RegionLayer::Lights, 4);
    m = merge();
    ASSERT_TRUE(m.result.ok) << m.result.reason;
    EXPECT_EQ(entry(m, 1).take, FolderEntry::Take::Cells);
    EXPECT_EQ(m.conflicts(), 1u); // ours cleared the light theirs changed
}
