// The diff: changed cells grouped into rectangles per layer, the size change
// first, a summary, and the JSON list of every changed cell.

#include "core/merge/map_diff.h"
#include "merge_fixture.h"

#include <gtest/gtest.h>

using namespace mapedit;
using namespace mapedit::test;

TEST(MapDiff, EqualMapsGiveNothing) {
    const MapDiff diff = DiffCells(SmallMap(5, 4), SmallMap(5, 4));
    EXPECT_TRUE(diff.equal());
    EXPECT_EQ(DiffText(diff), "");
}

TEST(MapDiff, GroupsNearbyCellsOfALayerIntoRectangles) {
    FileCells a = SmallMap(60, 20), b = SmallMap(60, 20);
    // Nine objects spread over 40..47 x 12..15, at most one cell apart.
    const int cells[][2] = {{40, 12}, {42, 12}, {44, 13}, {46, 14}, {47, 15}, {41, 14}, {43, 15}, {45, 15}, {40, 15}};
    for (const auto& c : cells) b.at(c[0], c[1]).frontObject = 5;
    b.at(2, 3).light = 1;        // far away: a rectangle of its own
    b.at(2, 3).backTile = 0x8000; // and a mark in the same cell
    const MapDiff diff = DiffCells(a, b);
    EXPECT_EQ(DiffText(diff), "objects 40,12\u201347,15: 9 cells\n"
                              "marks 2,3: 1 cell\n"
                              "lights 2,3: 1 cell\n"
                              "10 cells differ (objects 9, marks 1, lights 1)\n");
}

TEST(MapDiff, SizeChangeComesFirstAndCountsTheCellsBeyond) {
    FileCells a = SmallMap(3, 3), b = SmallMap(4, 3);
    a.at(1, 1).middleTile = 2;
    b.at(1, 1).middleTile = 2;
    b.at(3, 0).middleTile = 9; // a cell the growth added
    const MapDiff diff = DiffCells(a, b);
    EXPECT_EQ(DiffText(diff, "m: "), "m: size 3 x 3 -> 4 x 3\nm: middle 3,0: 1 cell\nm: 1 cell differs (middle 1)\n");
    // Shrinking drops cells that held something: they differ too.
    EXPECT_EQ(DiffCells(b, a).changes.size(), 1u);
}

TEST(MapDiff, JsonListsEveryCellWithItsFieldsBeforeAndAfter) {
    FileCells a = SmallMap(2, 2), b = SmallMap(2, 2);
    b.at(1, 0).door = 130;
    EXPECT_EQ(DiffJson(DiffCells(a, b)),
              "{\"sizeA\":[2,2],\"sizeB\":[2,2],\"cells\":[\n"
              "{\"x\":1,\"y\":0,\"layers\":[\"doors\"],"
              "\"old\":{\"BackTile\":0,\"MiddleTile\":0,\"FrontObject\":0,\"Door\":0,\"DoorOffset\":0,\"AniFrame\":0,"
              "\"AniTick\":0,\"ObjectLibrary\":0,\"Light\":0},"
              "\"new\":{\"BackTile\":0,\"MiddleTile\":0,\"FrontObject\":0,\"Door\":130,\"DoorOffset\":0,\"AniFrame\":0,"
              "\"AniTick\":0,\"ObjectLibrary\":0,\"Light\":0}}]}");
}

TEST(LayerFields, FollowTheRegionLayersInDumpOrder) {
    // Every bit of a cell belongs to exactly one layer's fields.
    CellBits seen;
    for (RegionLayer l : kAllLayers) {
        EXPECT_TRUE((seen & InfoOf(l).fields).zero()) << LayerName(l);
        seen = seen | InfoOf(l).fields;
    }
    EXPECT_TRUE(seen.full());
    MapCell c{0x8123, 0, 0x8001, 0, 0, 0x85, 3, 2, 0};
    EXPECT_EQ(FieldsText(c, FieldsOf(RegionLayer::Objects)), "FrontObject=1 AniFrame=133 AniTick=3 ObjectLibrary=2");
    EXPECT_EQ(FieldsText(c, FieldsOf(RegionLayer::Marks)), "BackMark=1 FrontMark=1");
    EXPECT_EQ(FieldsText(c, FieldsOf(RegionLayer::Background)), "BackTile=291");
}
