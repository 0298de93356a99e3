// Replace and select-same on cells: values as dump prints them (objects as
// L:V), the range of each layer with the message that refuses a value
// outside it, a rule with FROM or TO outside matching nothing (never cut to
// the bits), every other field and bit kept; the order in which select-same
// picks its layer.

#include "cell_text.h"
#include "core/regions/cell_replace.h"
#include "core/regions/region_edits.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace mapedit;
using test::CellOf;
using test::Fields;

namespace {

// A value is accepted only when the whole text is read as one decimal number with an optional sign
// that fits a 32-bit int. Objects use L:V, and layers holding no values accept nothing. LayerValue
// stores the value first and the library second, so "3:45" becomes {45, 3}.
TEST(LayerValues, ParseAsDumpPrints) {
    struct Case {
        RegionLayer layer;
        const char* text;
        std::optional<LayerValue> value;
    };
    const Case cases[] = {
        {RegionLayer::Background, "12", LayerValue{12, 0}},
        {RegionLayer::Background, "+12", LayerValue{12, 0}},
        {RegionLayer::Background, "-3", LayerValue{-3, 0}},
        {RegionLayer::Middle, "2147483647", LayerValue{2147483647, 0}},
        {RegionLayer::Middle, "2147483648", std::nullopt},
        {RegionLayer::Lights, "-2147483648", LayerValue{-2147483648LL, 0}},
        {RegionLayer::Lights, "", std::nullopt},
        {RegionLayer::Lights, "-", std::nullopt},
        {RegionLayer::Lights, "0x10", std::nullopt},
        {RegionLayer::Lights, "1 ", std::nullopt},
        {RegionLayer::Doors, "1:2", std::nullopt},
        {RegionLayer::Objects, "3:45", LayerValue{45, 3}},
        {RegionLayer::Objects, "-1:+4", LayerValue{4, -1}},
        {RegionLayer::Objects, "45", std::nullopt},
        {RegionLayer::Objects, "3:", std::nullopt},
        {RegionLayer::Objects, ":4", std::nullopt},
        {RegionLayer::Objects, "1:2:3", std::nullopt},
        {RegionLayer::Marks, "1", std::nullopt},
    };
    // The input text is streamed after each check to name the failing case.
    for (const Case& c : cases) EXPECT_EQ(ParseLayerValue(c.layer, c.text), c.value) << c.text;
}

// Each layer's range: its ends fit, one beyond either end is refused with a
// message naming the layer and the range; the same message refuses a rule.
TEST(LayerValues, RangeOfEachLayer) {
    struct Case {
        RegionLayer layer;
        LayerValue value;
        const char* misfit; // nullptr: fits
    };
    // Object values are written here as {picture, library}, while the message prints
    // library:picture; for example, {32768, 2} reads "2:32768".
    const Case cases[] = {
        {RegionLayer::Background, {0, 0}, nullptr},
        {RegionLayer::Background, {32767, 0}, nullptr},
        {RegionLayer::Background, {32768, 0}, "32768 does not fit background (0 to 32767)"},
        {RegionLayer::Background, {-1, 0}, "-1 does not fit background (0 to 32767)"},
        {RegionLayer::Middle, {65535, 0}, nullptr},
        {RegionLayer::Middle, {65536, 0}, "65536 does not fit middle (0 to 65535)"},
        {RegionLayer::Middle, {-1, 0}, "-1 does not fit middle (0 to 65535)"},
        {RegionLayer::Lights, {255, 0}, nullptr},
        {RegionLayer::Lights, {256, 0}, "256 does not fit lights (0 to 255)"},
        {RegionLayer::Doors, {255, 0}, nullptr},
        {RegionLayer::Doors, {-1, 0}, "-1 does not fit doors (0 to 255)"},
        {RegionLayer::Objects, {32767, 255}, nullptr},
        {RegionLayer::Objects, {0, 0}, nullptr},
        {RegionLayer::Objects, {32768, 2}, "2:32768 does not fit objects (L 0 to 255, V 0 to 32767)"},
        {RegionLayer::Objects, {5, 256}, "256:5 does not fit objects (L 0 to 255, V 0 to 32767)"},
        {RegionLayer::Objects, {5, -1}, "-1:5 does not fit objects (L 0 to 255, V 0 to 32767)"},
        {RegionLayer::Marks, {0, 0}, "marks holds no values"},
    };
    for (const Case& c : cases) {
        // Labels each failure with the layer name and the value as LayerValueText prints it.
        const std::string what = std::string(LayerName(c.layer)) + " " + LayerValueText(c.layer, c.value);
        EXPECT_EQ(FitsLayer(c.layer, c.value), c.misfit == nullptr) << what;
        EXPECT_EQ(LayerValueMisfit(c.layer, c.value).value_or(""), c.misfit ? c.misfit : "") << what;
        EXPECT_EQ(ValueCell(c.layer, c.value).has_value(), c.misfit == nullptr) << what;
        // As FROM or as TO of a rule whose other value fits.
        const LayerValue fits{1, 1};
        EXPECT_EQ(ReplaceMisfit({c.layer, c.value, fits}).value_or(""), c.misfit ? c.misfit : "") << what;
        EXPECT_EQ(ReplaceMisfit({c.layer, fits, c.value}).value_or(""), c.misfit ? c.misfit : "") << what;
    }
}

// before and after are Fields text for a single cell; no after means the rule must leave the cell
// unchanged.
struct ReplaceCase {
    const char* what;
    RegionLayer layer;
    LayerValue from, to;
    const char* before;
    const char* after; // nullptr: no match
};

// Background and front object keep bit 15 as a mark: 32773 is 32768 + 5, so replacing 5 with 9
// gives 32777. Only the layer's own bits are compared, so a FROM holding the mark bit never
// matches. A TO that does not fit leaves the cell alone instead of being masked into range.
// Objects match picture and library together and keep AniFrame and AniTick; doors touch Door, not
// DoorOffset. For example, 32780 (mark + 12) in library 3 becomes 32788 (mark + 20) in library 6.
const ReplaceCase kReplaceCases[] = {
    {"background keeps its mark", RegionLayer::Background, {5, 0}, {9, 0},
     "32773 1 2 3 4 5 6 7 8", "32777 1 2 3 4 5 6 7 8"},
    {"background value is bits 0-14", RegionLayer::Background, {32773, 0}, {9, 0}, "32773 0 0 0 0 0 0 0 0", nullptr},
    {"background TO beyond 15 bits changes nothing", RegionLayer::Background, {5, 0}, {40000, 0},
     "5 0 0 0 0 0 0 0 0", nullptr},
    {"background TO -1 changes nothing", RegionLayer::Background, {0, 0}, {-1, 0}, "32768 0 0 0 0 0 0 0 0", nullptr},
    {"background largest value", RegionLayer::Background, {0, 0}, {32767, 0},
     "32768 0 0 0 0 0 0 0 0", "65535 0 0 0 0 0 0 0 0"},
    {"middle all 16 bits", RegionLayer::Middle, {65535, 0}, {7, 0}, "0 65535 0 0 0 0 0 0 0", "0 7 0 0 0 0 0 0 0"},
    {"middle TO 65536 does not erase the tile", RegionLayer::Middle, {7, 0}, {65536, 0},
     "0 7 0 0 0 0 0 0 0", nullptr},
    {"middle FROM beyond 16 bits", RegionLayer::Middle, {65536 + 7, 0}, {1, 0}, "0 7 0 0 0 0 0 0 0", nullptr},
    {"objects L:V keep mark and animation", RegionLayer::Objects, {12, 3}, {20, 6},
     "0 0 32780 0 0 4 5 3 0", "0 0 32788 0 0 4 5 6 0"},
    {"objects: another library", RegionLayer::Objects, {12, 3}, {20, 6}, "0 0 12 0 0 0 0 4 0", nullptr},
    {"objects TO picture beyond 15 bits", RegionLayer::Objects, {12, 3}, {32768 + 1, 1},
     "0 0 12 0 0 0 0 3 0", nullptr},
    {"objects TO library 256", RegionLayer::Objects, {12, 3}, {1, 256}, "0 0 12 0 0 0 0 3 0", nullptr},
    {"objects FROM library 256", RegionLayer::Objects, {12, 256}, {1, 1}, "0 0 12 0 0 0 0 0 0", nullptr},
    {"objects FROM picture 32768", RegionLayer::Objects, {32768, 0}, {1, 1}, "0 0 32768 0 0 0 0 0 0", nullptr},
    {"lights", RegionLayer::Lights, {2, 0}, {255, 0}, "1 1 1 1 1 1 1 1 2", "1 1 1 1 1 1 1 1 255"},
    {"lights TO 300", RegionLayer::Lights, {2, 0}, {300, 0}, "1 1 1 1 1 1 1 1 2", nullptr},
    {"lights FROM -1", RegionLayer::Lights, {-1, 0}, {0, 0}, "0 0 0 0 0 0 0 0 255", nullptr},
    {"doors: Door only, offset kept", RegionLayer::Doors, {130, 0}, {5, 0},
     "0 0 0 130 9 0 0 0 0", "0 0 0 5 9 0 0 0 0"},
    {"doors FROM 256", RegionLayer::Doors, {256, 0}, {5, 0}, "0 0 0 0 9 0 0 0 0", nullptr},
    {"FROM equal to TO matches", RegionLayer::Lights, {3, 0}, {3, 0}, "0 0 0 0 0 0 0 0 3", "0 0 0 0 0 0 0 0 3"},
    {"empty layer matches 0", RegionLayer::Doors, {0, 0}, {4, 0}, "0 0 0 0 9 0 0 0 0", "0 0 0 4 9 0 0 0 0"},
};

TEST(CellReplace, ChangesOnlyTheLayersValueBits) {
    for (const ReplaceCase& c : kReplaceCases) {
        MapCell cell = CellOf(c.before);
        const CellReplacer replacer({c.layer, c.from, c.to});
        // count and apply must report the same number for one cell, so counting predicts exactly
        // what applying will change.
        EXPECT_EQ(replacer.count(&cell, 1), c.after ? 1u : 0u) << c.what;
        EXPECT_EQ(replacer.apply(&cell, 1), c.after ? 1u : 0u) << c.what;
        EXPECT_EQ(Fields(cell), c.after ? c.after : c.before) << c.what;
    }
}

// Each test gets a fresh MapGrid. Map width and height are passed separately, so grid cells beyond
// them exist but count as outside the map.
struct GridFixture : ::testing::Test {
    std::unique_ptr<MapGrid> grid = std::make_unique<MapGrid>();
    MapGrid& g() { return *grid; }
};

TEST_F(GridFixture, ReplaceCoversTheMapOrTheSelection) {
    // Lights are set on 12x12 cells, more than the 10x8 map used below, so any cell scanned beyond
    // the map would show up in the counts.
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 12; ++y) g().at(x, y).light = 4;
    const ReplaceRule rule{RegionLayer::Lights, {4, 0}, {6, 0}};
    // Without a selection, exactly the map's 10 * 8 = 80 cells are scanned.
    EXPECT_EQ(CountReplace(g(), 10, 8, rule, nullptr), 80u);
    CellSelection sel;
    sel.apply({2, 3, 4, 5}, SelectOp::Set);
    sel.apply({11, 11, 12, 12}, SelectOp::Add); // outside the map, inside the selection
    // The selection is taken as it stands: the 2x2 cells of {2,3}-{4,5} plus (11,11), which lies
    // beyond the 10x8 map, give 4 + 1 = 5.
    EXPECT_EQ(CountReplace(g(), 10, 8, rule, &sel), 5u);
    ReplaceCount r = ReplaceInGrid(g(), 10, 8, rule, &sel);
    EXPECT_EQ(r.matched, 5u);
    // changed is the half-open bounds of the changed cells, here from (2,3) to just past (11,11).
    EXPECT_EQ(r.changed, (CellBox{2, 3, 12, 12}));
    EXPECT_EQ(g().at(3, 4).light, 6);
    // Column 4 is the box's right edge and is excluded.
    EXPECT_EQ(g().at(4, 4).light, 4);
    r = ReplaceInGrid(g(), 10, 8, rule, nullptr);
    // The four cells changed by the first pass no longer hold 4, leaving 80 - 4 = 76.
    EXPECT_EQ(r.matched, 76u);
    EXPECT_EQ(r.changed, (CellBox{0, 0, 10, 8}));
    EXPECT_EQ(g().at(10, 0).light, 4) << "beyond the map's width";
}

// matched counts cells holding FROM. changed covers only cells whose bits actually differ, so a
// rule with FROM equal to TO matches one cell and reports an empty box.
TEST_F(GridFixture, ReplaceThatChangesNothingReportsNoChangedCells) {
    g().at(1, 1).light = 3;
    const ReplaceCount r = ReplaceInGrid(g(), 10, 10, {RegionLayer::Lights, {3, 0}, {3, 0}}, nullptr);
    EXPECT_EQ(r.matched, 1u);
    EXPECT_TRUE(r.changed.empty());
}

// Select-same: the first chosen layer filled at the cell decides.
struct SameCase {
    // Comma-separated layer names, or "all", parsed by ParseLayerList.
    const char* layers;
    const char* cell; // the clicked cell
    std::optional<RegionLayer> layer;
};

// Layers are tried in a fixed order, not in the order listed: "middle,background" still picks
// background. Middle comes before objects, objects before lights, and lights before doors. A layer
// counts only when its value bits are nonzero. A background of 32768 is a mark alone and is
// skipped. A Door of 0 with a DoorOffset does not fill doors. Library or animation fields with
// picture 0 leave objects empty. Marks never decides.
const SameCase kSameCases[] = {
    {"all", "5 6 7 8 9 1 1 1 3", RegionLayer::Background},
    {"all", "32768 6 7 8 9 1 1 1 3", RegionLayer::Middle},
    {"middle,background", "5 6 0 0 0 0 0 0 0", RegionLayer::Background},
    {"objects,lights", "5 6 7 8 9 1 1 1 3", RegionLayer::Objects},
    {"objects,lights", "5 6 32768 8 9 1 1 1 3", RegionLayer::Lights},
    {"doors,lights", "0 0 0 8 9 0 0 0 3", RegionLayer::Lights},
    {"doors", "0 0 0 8 9 0 0 0 3", RegionLayer::Doors},
    {"doors", "0 0 0 0 9 0 0 0 3", std::nullopt},
    {"marks", "32768 0 32768 0 0 0 0 0 0", std::nullopt},
    {"all", "32768 0 32768 0 0 5 5 5 0", std::nullopt},
};

TEST_F(GridFixture, SelectSameTakesTheFirstFilledChosenLayer) {
    for (const SameCase& c : kSameCases) {
        g().at(3, 3) = CellOf(c.cell);
        // The parsed list is dereferenced unchecked, so every layers string in the table must
        // parse.
        const std::optional<SameValue> same = SameValueAt(g(), 10, 10, 3, 3, *ParseLayerList(c.layers));
        ASSERT_EQ(same.has_value(), c.layer.has_value()) << c.layers << " at " << c.cell;
        if (same) {
            EXPECT_EQ(same->layer, *c.layer) << c.layers << " at " << c.cell;
        }
    }
    // x = 3 lies outside a map 3 wide, and a negative column is outside too; neither yields a
    // value.
    EXPECT_FALSE(SameValueAt(g(), 3, 10, 3, 3, LayerSet::all())) << "outside the map";
    EXPECT_FALSE(SameValueAt(g(), 10, 10, -1, 3, LayerSet::all()));
}

// The clicked value is picture 12 in library 3. Matching ignores the mark bit, AniFrame and
// AniTick but needs the same library, and skips columns past the map width.
TEST_F(GridFixture, SelectSameMatchesTheValueBitsOnly) {
    g().at(0, 0) = CellOf("0 0 12 0 0 1 2 3 0");    // the clicked object
    g().at(1, 0) = CellOf("0 0 32780 0 0 9 9 3 0"); // same object, marked, other animation
    g().at(2, 0) = CellOf("0 0 12 0 0 1 2 4 0");    // another library
    g().at(3, 0) = CellOf("0 0 12 0 0 1 2 3 0");    // outside a map 3 wide
    const std::optional<SameValue> same = SameValueAt(g(), 3, 3, 0, 0, LayerSet::all());
    ASSERT_TRUE(same);
    CellSelection sel;
    sel.apply({0, 2, 1, 3}, SelectOp::Set);
    // AddSameCells adds to the existing selection: (0,2), already selected, plus (0,0) and (1,0)
    // gives a count of 3.
    AddSameCells(g(), 3, 3, *same, sel);
    EXPECT_EQ(sel.count(), 3u);
    EXPECT_TRUE(sel.contains(0, 0));
    EXPECT_TRUE(sel.contains(1, 0));
    EXPECT_FALSE(sel.contains(2, 0));
    EXPECT_FALSE(sel.contains(3, 0));
}

// Clearing objects and marks zeroes FrontObject, AniFrame, AniTick and ObjectLibrary, and removes
// bit 15 from the background (32773 becomes 5). Middle, doors and light are kept. The returned box
// bounds the changed cells, so a second clear that finds nothing returns an empty box.
TEST_F(GridFixture, ClearLayersOfTheSelection) {
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) g().at(x, y) = CellOf("32773 6 32775 8 9 1 2 3 4");
    CellSelection sel;
    sel.apply({1, 1, 3, 3}, SelectOp::Set);
    LayerSet layers = LayerSet::of(RegionLayer::Objects);
    layers.add(RegionLayer::Marks);
    EXPECT_EQ(ClearLayers(g(), sel, layers), (CellBox{1, 1, 3, 3}));
    EXPECT_EQ(Fields(g().at(1, 1)), "5 6 0 8 9 0 0 0 4");
    EXPECT_EQ(Fields(g().at(0, 0)), "32773 6 32775 8 9 1 2 3 4");
    EXPECT_TRUE(ClearLayers(g(), sel, layers).empty()) << "nothing left to clear";
}

} // namespace
