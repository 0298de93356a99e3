// The layer table: which bits each layer holds, when it is empty, and the
// layer lists scripts give.

#include "cell_text.h"
#include "core/regions/region_layers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

using namespace mapedit;

namespace {

// Every byte is set to 0xFF, so every field reads at its maximum; clearing one layer from this
// cell leaves zeros or partial values exactly where that layer's bits lie.
MapCell fullCell() {
    MapCell c;
    std::memset(static_cast<void*>(&c), 0xFF, sizeof c);
    return c;
}

using test::CellOf;
using test::Fields;

// What a full cell keeps when one layer is cleared, as dump prints the fields.
struct ClearCase {
    RegionLayer layer;
    const char* kept;
};

// A kept value of 32768 or 32767 in a 16-bit field means the layer owns only part of it. For
// example, Background keeps 32768 in the first field, so it clears that field's low 15 bits, while
// Marks clears the top bit of the first and third fields.
const ClearCase kClearCases[] = {
    {RegionLayer::Background, "32768 65535 65535 255 255 255 255 255 255"},
    {RegionLayer::Middle, "65535 0 65535 255 255 255 255 255 255"},
    {RegionLayer::Objects, "65535 65535 32768 255 255 0 0 0 255"},
    {RegionLayer::Marks, "32767 65535 32767 255 255 255 255 255 255"},
    {RegionLayer::Lights, "65535 65535 65535 255 255 255 255 255 0"},
    {RegionLayer::Doors, "65535 65535 65535 0 0 255 255 255 255"},
};

TEST(RegionLayers, ClearingOneLayerKeepsEveryOtherBit) {
    for (const ClearCase& c : kClearCases) {
        // The mask is built as the complement of the layer's field bits, so the AND keeps every
        // bit outside the layer. The result is turned back into a cell so it can be compared as
        // dump text.
        const MapCell cleared = (CellBits::of(fullCell()) & ~LayerSet::of(c.layer).fields()).cell();
        EXPECT_EQ(Fields(cleared), c.kept) << LayerName(c.layer);
    }
}

// A layer's bits are intersected with the union of all earlier rows before joining it, so any
// shared bit fails on the later of the two layers. The check relies on kClearCases naming each
// layer once.
TEST(RegionLayers, LayersShareNoBitAndTogetherHoldTheWholeCell) {
    CellBits seen;
    for (const ClearCase& c : kClearCases) {
        const CellBits f = InfoOf(c.layer).fields;
        EXPECT_TRUE((seen & f).zero()) << LayerName(c.layer) << " overlaps another layer";
        seen = seen | f;
    }
    // Full coverage means no bit of a cell is left out of every listed layer; LayerSet::all() must
    // give the same full mask.
    EXPECT_TRUE(seen.full());
    EXPECT_TRUE(LayerSet::all().fields().full());
}

// A layer is empty when its deciding fields are 0: an object's animation
// without its picture, or a door's offset without its number, is empty.
struct EmptyCase {
    const char* what;
    const char* cell;
    RegionLayer layer;
    bool filled;
};

// The first and second rows, and the seventh and eighth, use the same cell. They show that a lone
// top bit in the first or third field fills Marks but leaves Background or Objects empty.
const EmptyCase kEmptyCases[] = {
    {"back mark only", "32768 0 0 0 0 0 0 0 0", RegionLayer::Background, false},
    {"back mark only", "32768 0 0 0 0 0 0 0 0", RegionLayer::Marks, true},
    {"back tile", "1 0 0 0 0 0 0 0 0", RegionLayer::Background, true},
    {"middle", "0 32768 0 0 0 0 0 0 0", RegionLayer::Middle, true},
    {"animation without picture", "0 0 0 0 0 3 2 4 0", RegionLayer::Objects, false},
    {"object picture", "0 0 1 0 0 0 0 0 0", RegionLayer::Objects, true},
    {"front mark only", "0 0 32768 0 0 0 0 0 0", RegionLayer::Objects, false},
    {"front mark only", "0 0 32768 0 0 0 0 0 0", RegionLayer::Marks, true},
    {"door offset only", "0 0 0 0 5 0 0 0 0", RegionLayer::Doors, false},
    {"door core flag", "0 0 0 128 0 0 0 0 0", RegionLayer::Doors, true},
    {"light", "0 0 0 0 0 0 0 0 1", RegionLayer::Lights, true},
};

TEST(RegionLayers, FilledFollowsTheDecidingFields) {
    for (const EmptyCase& c : kEmptyCases) {
        // filledFields returns only the layer's bits that count as content in this cell; an
        // all-zero result means the layer is empty there.
        const CellBits filled = LayerSet::of(c.layer).filledFields(CellOf(c.cell));
        EXPECT_EQ(!filled.zero(), c.filled) << c.what << " in " << LayerName(c.layer);
    }
}

// Names are lowercase and separated by commas only. Duplicates collapse, and the text comes back
// in a fixed layer order, with the full set of six printed as "all". Empty items, wrong case,
// unknown names, spaces and "all" mixed with other names are refused.
TEST(RegionLayers, LayerLists) {
    struct Case {
        const char* text;
        std::optional<std::string> parsed; // as LayerListText gives it back
    };
    const Case cases[] = {
        {"all", "all"},
        {"background", "background"},
        {"objects,middle", "middle,objects"},
        {"doors,doors", "doors"},
        {"background,middle,objects,marks,lights,doors", "all"},
        {"", std::nullopt},
        {"all,background", std::nullopt},
        {"background,all", std::nullopt},
        {"background,", std::nullopt},
        {",background", std::nullopt},
        {"Background", std::nullopt},
        {"light", std::nullopt},
        {"background middle", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<LayerSet> set = ParseLayerList(c.text);
        // This uses ASSERT rather than EXPECT, so a mismatch stops the test before *c.parsed could
        // be read from an empty optional.
        ASSERT_EQ(set.has_value(), c.parsed.has_value()) << c.text;
        if (set) {
            EXPECT_EQ(LayerListText(*set), *c.parsed) << c.text;
        }
    }
}

} // namespace
