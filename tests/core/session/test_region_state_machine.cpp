// Random sessions of region commands mixed with painting, loading, New,
// Resize, Clear Edited and Ctrl+Z, checked after every step against a small
// reference model written from the edit-script contract's text (not from the
// code): the map, the undo copy, the modified flag, the selection, the
// clipboard, the replace counts, the redraw request and the History row.
//
// The steps are logged in the edit-script syntax. MAPEDIT_REGION_SEQUENCES=N
// runs N sequences instead of the quick default, MAPEDIT_REGION_SEED=S starts
// at seed S; a failure prints its seed and the steps that led to it.

#include "core/map/map_file.h"
#include "core/session/editor_session.h"
#include "recording_host.h"
#include "region_reference.h"
#include "regions/cell_text.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace mapedit;
using namespace mapedit::test;

namespace {

// Maps stay within kMaxSide cells; everything the steps can touch lies in
// the first kWin columns and rows, which the model holds.
constexpr int kMaxSide = 30;
// The model stores only this kWin by kWin corner of the grid. check() compares that corner cell by
// cell, so cells beyond the current map size must match too.
constexpr int kWin = 40;

using Cell = std::pair<int, int>;

// Reference state built only from the contract. It holds the cells and their undo copy, the
// modified flag, the chosen layers, the selection as in-map cells, and the clipboard. The
// clipboard keeps the layers it was copied with, its top-left corner bx,by, and its cells under
// their original map coordinates.
struct Model {
    std::vector<MapCell> map = std::vector<MapCell>(size_t(kWin) * kWin);
    std::vector<MapCell> undo = std::vector<MapCell>(size_t(kWin) * kWin);
    int width = 0, height = 0;
    bool modified = false;
    std::array<bool, kLayers> choice{true, true, true, true, true, true};
    std::set<Cell> selection;
    bool hasClip = false;
    std::array<bool, kLayers> clipLayers{};
    int bx = 0, by = 0;
    std::map<Cell, MapCell> clip;

    // Column-major with stride kWin, so cell (3,5) lives at index 3*40+5 = 125.
    MapCell& at(int x, int y) { return map[size_t(x) * kWin + size_t(y)]; }
    // Takes 64-bit coordinates so rectangle and paste arithmetic can run past int before the
    // bounds test.
    bool inMap(int64_t x, int64_t y) const { return x >= 0 && x < width && y >= 0 && y < height; }
};

// What a command changed: the cells whose bytes differ.
struct Changes {
    bool any = false;
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Returns the bounding box of the cells whose bytes differ. The first differing cell seeds all
// four edges, and later ones only widen it. If (2,3) and (5,1) differ, the box is left 2, top 1,
// right 5, bottom 3.
Changes diff(const std::vector<MapCell>& a, const std::vector<MapCell>& b) {
    Changes c;
    for (int x = 0; x < kWin; ++x)
        for (int y = 0; y < kWin; ++y) {
            if (sameCell(a[size_t(x) * kWin + size_t(y)], b[size_t(x) * kWin + size_t(y)])) continue;
            if (!c.any) c = {true, x, y, x, y};
            c.left = std::min(c.left, x), c.top = std::min(c.top, y);
            c.right = std::max(c.right, x), c.bottom = std::max(c.bottom, y);
        }
    return c;
}

// An unset or empty variable gives the fallback. Text that strtol cannot read yields 0.
long EnvNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

class Sequence {
public:
    // The session is created and shown before its palettes and history are touched. A tile set
    // count of 10 lets the tileset picks in paint() (0 to 3) take effect.
    Sequence(const std::string& folder, uint64_t seed) : folder_(folder), rng_(seed) {
        s_.formCreate(folder);
        s_.formShow();
        s_.palettes().tileSetCount = 10;
        s_.attachHistory(&history_);
    }

    bool run(int steps) {
        // Every sequence starts from a fresh map of 8 to kMaxSide cells per side, since pick(23)
        // gives 0..22.
        newMap(8 + pick(kMaxSide - 7), 8 + pick(kMaxSide - 7));
        // Stops at the first failed expectation, so the log ends with the step that broke.
        for (int i = 0; i < steps && !::testing::Test::HasFailure(); ++i) step();
        return !::testing::Test::HasFailure();
    }
    std::string log() const { return log_.str(); }

private:
    // n must be at least 1. pick(5) draws uniformly from 0..4.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    // Inclusive on both ends: range(-1, 12) can return -1 and 12.
    int range(int lo, int hi) { return lo + pick(hi - lo + 1); }
    bool chance(int percent) { return pick(100) < percent; }
    RegionEditing& regions() { return s_.regions(); }
    const MapGrid& grid() const { return std::as_const(s_).doc().grid; }

    // Copies the first kWin cells of each of the first kWin columns out of the session grid, which
    // uses a column stride of kGridSize, into the model's kWin-stride layout.
    std::vector<MapCell> window(const MapCell* cells) const {
        std::vector<MapCell> out(size_t(kWin) * kWin);
        for (int x = 0; x < kWin; ++x)
            std::copy(cells + size_t(x) * kGridSize, cells + size_t(x) * kGridSize + kWin, out.begin() + x * kWin);
        return out;
    }
    // Used after commands whose cells the model does not predict. The model adopts the session's
    // cells, undo copy and modified flag, and keeps its own selection and clipboard.
    void resync() {
        m_.map = window(grid().cells());
        m_.undo = window(grid().undoCells());
        m_.modified = s_.doc().modified;
    }

    // Resets what check() expects, then records the cells and History length from before the step
    // so the diff and the row count can be measured against them.
    void step() {
        host_.redraws.clear();
        expectedTool_.clear();
        regionStep_ = false;
        before_ = m_.map;
        rows_ = history_.entries().size();
        // A single draw of 0..99 picks the command by band. For example, 45 falls in 43..47 and
        // runs a delete, and 91 falls in 90..94 and runs a resize.
        const int kind = pick(100);
        if (kind < 6) selectLayers();
        else if (kind < 20) selectRect();
        else if (kind < 23) selectAll();
        else if (kind < 25) selectNone();
        else if (kind < 31) selectSame();
        else if (kind < 38) copy();
        else if (kind < 43) cut();
        else if (kind < 48) deleteCells();
        else if (kind < 60) paste();
        else if (kind < 70) replace();
        else if (kind < 78) paint();
        else if (kind < 84) load();
        else if (kind < 87) ctrlZ();
        else if (kind < 90) newMap(range(0, kMaxSide), range(0, kMaxSide));
        else if (kind < 95) resize();
        else clearEdited();
        // A step that already failed is not checked again, so one fault gives one report.
        if (!::testing::Test::HasFailure()) check();
    }

    // --- Region commands, each beside what the contract says it does --------

    void selectLayers() {
        std::array<bool, kLayers> choice{};
        std::string text;
        // 30% of the time every layer is chosen. Otherwise each layer gets a 35% chance, and if
        // none is drawn, one random layer is forced on, so the list is never empty.
        if (chance(30)) {
            choice.fill(true);
            text = "all";
        } else {
            for (int l = 0; l < kLayers; ++l) choice[size_t(l)] = chance(35);
            if (std::none_of(choice.begin(), choice.end(), [](bool b) { return b; })) choice[size_t(pick(kLayers))] = true;
            for (int l = 0; l < kLayers; ++l)
                if (choice[size_t(l)]) text += (text.empty() ? "" : ",") + std::string(kRefNames[l]);
        }
        log_ << "select-layers " << text << '\n';
        // The layer list goes through the same text parser as the logged script line, so replaying
        // the log selects the same layers.
        regions().setLayers(*ParseLayerList(text));
        m_.choice = choice;
        regionStep_ = true;
    }

    void selectRect() {
        // Origins reach up to 4 cells outside the map and sizes go down to -1. This exercises
        // clipping and the refused cases.
        const int x = range(-4, m_.width + 3), y = range(-4, m_.height + 3);
        const int w = range(-1, 12), h = range(-1, 12);
        const int op = pick(3);
        log_ << "select " << x << ' ' << y << ' ' << w << ' ' << h << (op == 1 ? " add" : op == 2 ? " remove" : "")
             << '\n';
        const bool done = regions().select(x, y, w, h, SelectOp(op)) == RegionResult::Done;
        // Only a positive width and height make the command succeed. A zero or negative side must
        // fail and leave the selection as it was.
        expectCommand(done, w >= 1 && h >= 1);
        if (!done) return;
        // Right and bottom are exclusive edges, computed in 64 bits.
        int64_t l = x, t = y, r = int64_t(x) + w, b = int64_t(y) + h;
        // With the BG layer chosen, left and top pass through refEven while right and bottom pass
        // through it mirrored by negation. The two pairs of edges are therefore moved in opposite
        // directions before clipping.
        if (m_.choice[BG]) l = refEven(l), t = refEven(t), r = -refEven(-r), b = -refEven(-b);
        std::set<Cell> rect;
        for (int64_t cx = l; cx < r; ++cx)
            for (int64_t cy = t; cy < b; ++cy)
                if (m_.inMap(cx, cy)) rect.insert({int(cx), int(cy)});
        // Op 0 replaces the selection with the rectangle, op 1 adds it, and op 2 removes it. Cells
        // outside the map never enter the rectangle.
        if (op == 0) m_.selection = rect;
        for (const Cell& c : rect) {
            if (op == 2) m_.selection.erase(c);
            else m_.selection.insert(c);
        }
    }

    void selectAll() {
        log_ << "select-all\n";
        regions().selectAll();
        regionStep_ = true;
        m_.selection.clear();
        for (int x = 0; x < m_.width; ++x)
            for (int y = 0; y < m_.height; ++y) m_.selection.insert({x, y});
    }

    void selectNone() {
        log_ << "select-none\n";
        regions().selectNone();
        regionStep_ = true;
        m_.selection.clear();
    }

    void selectSame() {
        // The point can be one cell outside the map on each side, which must make the command
        // fail.
        const int x = range(-1, m_.width), y = range(-1, m_.height);
        const bool add = chance(30);
        log_ << "select-same " << x << ' ' << y << (add ? " add" : "") << '\n';
        const bool done = regions().selectSame(x, y, add) == RegionResult::Done;
        std::optional<int> layer;
        // The layer that decides the match is the first chosen one, in this fixed order of five,
        // that is non-empty at the point. An empty point on all chosen layers means failure.
        if (m_.inMap(x, y))
            for (int l : {BG, MID, OBJ, LIGHTS, DOORS})
                if (m_.choice[size_t(l)] && !refEmpty(m_.at(x, y), l)) {
                    layer = l;
                    break;
                }
        expectCommand(done, layer.has_value());
        if (!done || !layer) return;
        const auto value = refValue(m_.at(x, y), *layer);
        // Without add, the selection is replaced by every in-map cell holding the same value on
        // that layer, the clicked cell included.
        if (!add) m_.selection.clear();
        for (int cx = 0; cx < m_.width; ++cx)
            for (int cy = 0; cy < m_.height; ++cy)
                if (refValue(m_.at(cx, cy), *layer) == value) m_.selection.insert({cx, cy});
    }

    // An empty selection copies nothing and leaves the old clipboard in place. That is why a
    // failed copy or cut must not clear it.
    bool modelCopy() {
        if (m_.selection.empty()) return false;
        m_.hasClip = true;
        m_.clipLayers = m_.choice;
        m_.clip.clear();
        // The set is ordered by (x, y), so its first cell has the smallest x. by then takes the
        // smallest y over all cells, making bx,by the selection's top-left corner.
        m_.bx = m_.selection.begin()->first;
        m_.by = m_.selection.begin()->second;
        for (const auto& [x, y] : m_.selection) {
            m_.by = std::min(m_.by, y);
            MapCell c{};
            for (int l = 0; l < kLayers; ++l)
                if (m_.choice[size_t(l)]) refWrite(c, m_.at(x, y), l);
            m_.clip[{x, y}] = c;
        }
        return true;
    }

    void modelDelete() {
        // The undo copy is taken before any cell is cleared, even when nothing ends up changing.
        m_.undo = m_.map;
        for (const auto& [x, y] : m_.selection)
            for (int l = 0; l < kLayers; ++l)
                if (m_.choice[size_t(l)]) refClear(m_.at(x, y), l);
        // Deleting cells that were already empty on the chosen layers leaves the modified flag as
        // it was.
        if (!sameCells(m_.map, before_)) m_.modified = true;
    }

    void copy() {
        log_ << "copy\n";
        const bool done = regions().copy() == RegionResult::Done;
        expectCommand(done, modelCopy());
    }

    void cut() {
        log_ << "cut\n";
        const bool done = regions().cut() == RegionResult::Done;
        // Cut is copy followed by delete. The model runs the delete only if the copy found a
        // selection.
        const bool copied = modelCopy();
        expectCommand(done, copied);
        if (copied) modelDelete();
        expectedTool_ = "Cut";
    }

    void deleteCells() {
        log_ << "delete\n";
        const bool done = regions().deleteCells() == RegionResult::Done;
        // Delete needs only a non-empty selection, not a clipboard.
        expectCommand(done, !m_.selection.empty());
        if (done) modelDelete();
        expectedTool_ = "Delete";
    }

    void paste() {
        // Targets reach up to 8 cells before the map and 2 beyond it, so parts of the clipboard
        // fall outside and are dropped.
        const int x = range(-8, m_.width + 2), y = range(-8, m_.height + 2);
        const bool skip = chance(40);
        log_ << "paste " << x << ' ' << y << (skip ? " skip-empty" : "") << '\n';
        const bool done = regions().paste(x, y, skip) == RegionResult::Done;
        expectCommand(done, m_.hasClip);
        if (!done) return;
        int64_t px = x, py = y;
        // With BG in the clipboard, the target moves left or up by one when its offset from the
        // corner is odd. For bx = 3 and x = 6 the offset is 3, so px becomes 5. For x = -2 the C++
        // remainder is -1, which is also non-zero, so px becomes -3.
        if (m_.clipLayers[BG]) {
            if ((px - m_.bx) % 2 != 0) --px;
            if ((py - m_.by) % 2 != 0) --py;
        }
        // The snapshot and the cleared selection happen for every successful paste. Afterwards the
        // selection is exactly the cells that landed inside the map.
        m_.undo = m_.map;
        m_.selection.clear();
        for (const auto& [cell, value] : m_.clip) {
            const int64_t tx = px + (cell.first - m_.bx), ty = py + (cell.second - m_.by);
            if (!m_.inMap(tx, ty)) continue;
            // Any landed cell marks the map modified, even if its bytes did not change.
            m_.modified = true;
            m_.selection.insert({int(tx), int(ty)});
            for (int l = 0; l < kLayers; ++l)
                if (m_.clipLayers[size_t(l)] && !(skip && refEmpty(value, l))) refWrite(m_.at(int(tx), int(ty)), value, l);
        }
        expectedTool_ = "Paste";
    }

    // FROM is usually a value the map holds, sometimes one beyond the bits.
    std::pair<int64_t, int64_t> someValue(int l) {
        // 10% of picks sit within 2 of the layer's limit: 65536 for MID, 32768 for BG and OBJ, and
        // 256 otherwise. Their second part is 0 or 300, so some values do not fit the layer. The
        // next band copies a real cell's value, and the last gives small values.
        if (chance(10)) return {range(-2, 2) + (l == MID ? 65536 : l == BG || l == OBJ ? 32768 : 256), chance(50) ? 0 : 300};
        if (chance(70) && m_.width > 0 && m_.height > 0) return refValue(m_.at(pick(m_.width), pick(m_.height)), l);
        return {range(-3, 6), range(-1, 3)};
    }

    void replace() {
        const int layers[] = {BG, MID, OBJ, LIGHTS, DOORS};
        const int l = layers[pick(5)];
        const auto from = someValue(l), to = someValue(l);
        const bool inSelection = chance(40);
        auto text = [&](std::pair<int64_t, int64_t> v) {
            // The OBJ form prints the second part before a colon. The other layers print only the
            // first part.
            return l == OBJ ? std::to_string(v.second) + ":" + std::to_string(v.first) : std::to_string(v.first);
        };
        log_ << "replace " << kRefNames[l] << ' ' << text(from) << ' ' << text(to) << (inSelection ? " selection" : "")
             << '\n';
        const ReplaceRule rule{RegionLayer(l), {from.first, from.second}, {to.first, to.second}};
        // The dry count runs first, on the same cells, and must equal the number the real replace
        // reports.
        const size_t counted = regions().countReplace(rule, inSelection);
        const size_t replaced = regions().replace(rule, inSelection);
        regionStep_ = true;
        // If either value does not fit the layer, both counts must be zero. The model keeps its
        // cells and undo copy.
        if (!refFromFits(l, from) || !refFromFits(l, to)) {
            // Refused whole: no snapshot, no cell cut to the layer's bits.
            EXPECT_EQ(replaced, 0u) << "a value outside the layer";
            EXPECT_EQ(counted, 0u) << "a value outside the layer";
            return;
        }
        // Once accepted, a replace takes the snapshot even when nothing matches. Only a non-zero
        // count sets the modified flag.
        m_.undo = m_.map;
        size_t n = 0;
        auto visit = [&](int x, int y) {
            // On layers other than OBJ, the second part of FROM is ignored by comparing against it
            // as 0.
            if (refValue(m_.at(x, y), l) != (l == OBJ ? from : std::pair{from.first, int64_t(0)})) return;
            ++n;
            refSetValue(m_.at(x, y), l, to);
        };
        if (inSelection)
            for (const auto& [x, y] : m_.selection) visit(x, y);
        else
            for (int x = 0; x < m_.width; ++x)
                for (int y = 0; y < m_.height; ++y) visit(x, y);
        EXPECT_EQ(replaced, n) << "replaced N";
        EXPECT_EQ(counted, n) << "the dry count";
        if (n > 0) m_.modified = true;
        expectedTool_ = "Replace";
    }

    // --- Other commands: the selection and the clipboard as the contract says;
    // their cells are taken from the session ------------------------------------

    void paint() {
        // max(…, 1) keeps pick valid on a zero-size map. The press then lands on cell 0,0.
        const int col = pick(std::max(m_.width, 1)), row = pick(std::max(m_.height, 1));
        const int what = pick(3);
        if (what == 0) {
            s_.tools().curTileSet = pick(4);
            s_.drawTargetItemClicked(DrawTarget::BigTile);
            s_.setEditMode(chance(60) ? EditMode::Area : EditMode::Block);
            log_ << "tileset " << s_.tools().curTileSet << "\nmode " << (s_.tools().editMode == EditMode::Area ? "area" : "block")
                 << "\ntarget bigtile\n";
        } else if (what == 1) {
            // The host answers the light prompt with a level from 1 to 4 before the light target
            // is chosen.
            host_.lightText = std::to_string(range(1, 4));
            host_.lightAnswered = true;
            s_.drawTargetItemClicked(DrawTarget::Light);
            s_.setEditMode(EditMode::Block);
            log_ << "answer-light " << host_.lightText << "\nmode block\ntarget light\n";
        } else {
            s_.setEditMode(EditMode::Erase);
            log_ << "mode erase\n";
        }
        log_ << "press " << col << ' ' << row << '\n';
        s_.mouseDownAtCell(MouseButton::Left, {}, col, row);
        // Painting is not a region command. Its cells, undo copy and modified flag come from the
        // session, and check() does not count History rows or redraws for it.
        resync();
    }

    // Opens a map of random cells whose fields come from small pools, so that
    // select-same and replace find matches.
    void load() {
        const int w = range(1, kMaxSide), h = range(1, kMaxSide);
        // 15% of loads name a file in a folder that is never written, and the open must fail.
        const bool fails = chance(15);
        // Written plainly: the durable save's flushes would cost more than the test.
        std::vector<unsigned char> bytes(kMapHeaderSize);
        BuildMapHeader(bytes.data(), w, h);
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                MapCell c{};
                // The pools are tiny and the high bits are sometimes set (0x8000, 0x80), so
                // matches and unusual values both occur.
                if (chance(70)) c.backTile = uint16_t(pick(4) + (chance(20) ? 0x8000 : 0));
                if (chance(50)) c.middleTile = uint16_t(pick(3));
                if (chance(40)) c.frontObject = uint16_t(pick(3) + (chance(20) ? 0x8000 : 0)), c.objectLibrary = uint8_t(pick(3));
                if (chance(20)) c.aniFrame = uint8_t(pick(3)), c.aniTick = uint8_t(pick(3));
                if (chance(30)) c.light = uint8_t(pick(3));
                if (chance(20)) c.door = uint8_t(pick(3) + (chance(30) ? 0x80 : 0)), c.doorOffset = uint8_t(pick(3));
                // Each cell is appended as the raw bytes of MapCell after the header.
                const auto* p = reinterpret_cast<const unsigned char*>(&c);
                bytes.insert(bytes.end(), p, p + sizeof c);
            }
        const std::string path = folder_ + "/" + (fails ? "missing/x.map" : "m.map");
        if (!fails) test::WriteBytes(path, bytes);
        log_ << "open " << path << "   # " << w << " x " << h << " random cells\n";
        // The save prompt for the current map is answered No before the open.
        host_.saveAnswers = {SaveAnswer::No};
        host_.openFile = path;
        const bool opened = s_.openMap();
        EXPECT_EQ(opened, !fails);
        // A failed open leaves the model's size, selection and clipboard as they were.
        if (!opened) return;
        m_.width = w, m_.height = h;
        m_.selection.clear();
        resync();
    }

    void ctrlZ() {
        log_ << "undo\n";
        s_.formKeyDown(kKeyZ, ShiftState{.ctrl = true});
        // The model restores the cells from its undo copy. The copy itself and the modified flag
        // stay unchanged.
        m_.map = m_.undo;
    }

    void newMap(int w, int h) {
        log_ << "new " << w << ' ' << h << '\n';
        host_.saveAnswers = {SaveAnswer::No};
        host_.mapSize = {{std::to_string(w), std::to_string(h)}};
        // ASSERT_TRUE returns from this function on failure, and run() then stops at the next loop
        // test.
        ASSERT_TRUE(s_.newMap());
        m_.width = w, m_.height = h;
        m_.selection.clear();
        resync();
    }

    void resize() {
        const int w = range(0, kMaxSide), h = range(0, kMaxSide);
        log_ << "resize " << w << ' ' << h << '\n';
        host_.mapSize = {{std::to_string(w), std::to_string(h)}};
        ASSERT_TRUE(s_.resize());
        m_.width = w, m_.height = h;
        // Resize keeps the model's cells and undo copy, so the grid's window must come through
        // unchanged. Only selected cells outside the new size are dropped.
        std::erase_if(m_.selection, [&](const Cell& c) { return !m_.inMap(c.first, c.second); });
    }

    void clearEdited() {
        log_ << "clear\n";
        s_.clearEdited();
        // Only the cells are cleared. The undo copy, modified flag, selection and clipboard are
        // expected to stay.
        std::fill(m_.map.begin(), m_.map.end(), MapCell{});
    }

    // --- Checks -------------------------------------------------------------

    // Every region command: whether it ran; what it changed is checked after.
    void expectCommand(bool done, bool expected) {
        // Marks the step as a region command, so check() also counts History rows and the redraw.
        EXPECT_EQ(done, expected) << (expected ? "the command failed" : "the command should have failed");
        regionStep_ = true;
    }

    void check() {
        const std::vector<MapCell> map = window(grid().cells());
        // Reports only the first mismatching cell. The outer loop ends once a failure exists.
        for (int x = 0; x < kWin && !::testing::Test::HasFailure(); ++x)
            for (int y = 0; y < kWin; ++y)
                if (!sameCell(map[size_t(x) * kWin + size_t(y)], m_.at(x, y))) {
                    ADD_FAILURE() << "cell " << x << "," << y << " is " << Fields(map[size_t(x) * kWin + size_t(y)])
                                  << ", the contract says " << Fields(m_.at(x, y));
                    break;
                }
        EXPECT_TRUE(sameCells(window(grid().undoCells()), m_.undo)) << "the undo copy is not the snapshot";
        EXPECT_EQ(s_.doc().modified, m_.modified) << "MapModified";
        const CellSelection& sel = regions().selection();
        EXPECT_EQ(sel.count(), m_.selection.size()) << "selected=N";
        for (const auto& [x, y] : m_.selection)
            if (!sel.contains(x, y)) {
                ADD_FAILURE() << "cell " << x << "," << y << " should be selected";
                break;
            }
        checkClipboard();
        // One History row and one redraw of the changed cells' box per edit.
        const Changes changed = diff(before_, m_.map);
        const size_t rows = history_.entries().size();
        if (regionStep_) {
            // A region step that changed cells adds exactly one row, named after the command. A
            // step that changed nothing adds none.
            EXPECT_EQ(rows, rows_ + (changed.any ? 1 : 0)) << "History rows";
            if (changed.any && rows > rows_) {
                EXPECT_EQ(history_.entries().back().note.tool, expectedTool_);
            }
            using Redraw = test::RecordingHost::Redraw;
            // A single redraw, with width and height taken as right minus left and bottom minus
            // top. Changes at (2,3) and (5,4) expect {2,3,3,1}, and a single changed cell expects
            // a 0 by 0 redraw. An unchanged map expects no redraw.
            const std::vector<Redraw> redraws =
                changed.any ? std::vector<Redraw>{{changed.left, changed.top, changed.right - changed.left,
                                                   changed.bottom - changed.top}}
                            : std::vector<Redraw>{};
            EXPECT_EQ(host_.redraws, redraws) << "the redraw of the changed cells";
        }
    }

    void checkClipboard() {
        const Clipboard& clip = regions().clipboard();
        // After the emptiness check, the clipboard's layers, corner and cells must all match the
        // model, with cells keyed by their original map coordinates.
        EXPECT_EQ(clip.empty(), !m_.hasClip);
        if (!m_.hasClip) return;
        for (int l = 0; l < kLayers; ++l) EXPECT_EQ(clip.layers.has(RegionLayer(l)), m_.clipLayers[size_t(l)]);
        EXPECT_EQ(clip.box.left, m_.bx);
        EXPECT_EQ(clip.box.top, m_.by);
        std::map<Cell, MapCell> cells;
        clip.forEachCell([&](int x, int y, const MapCell& c) { cells[{x, y}] = c; });
        EXPECT_EQ(cells.size(), m_.clip.size());
        for (const auto& [cell, value] : m_.clip) {
            const auto it = cells.find(cell);
            if (it == cells.end() || !sameCell(it->second, value)) {
                ADD_FAILURE() << "clipboard cell " << cell.first << "," << cell.second;
                break;
            }
        }
    }

    std::string folder_;
    std::mt19937 rng_;
    // host_ and history_ are declared before s_, so both exist when s_ is built from host_ and
    // when the constructor attaches history_.
    test::RecordingHost host_;
    EditHistory history_;
    EditorSession s_{host_};
    Model m_;
    std::vector<MapCell> before_;
    size_t rows_ = 0;
    // Empty for commands that add no row, and for failed or no-op region steps, which check() does
    // not compare.
    std::string expectedTool_; // the History row of an edit
    // Set by region commands. Only for these does check() count History rows and compare redraws.
    bool regionStep_ = false;
    std::ostringstream log_;
};

} // namespace

TEST(RegionStateMachine, RandomSessionsFollowTheContract) {
    test::TempDir dir;
    // 300 sequences by default, starting at seed 1. Unset variables keep these defaults.
    const long sequences = EnvNumber("MAPEDIT_REGION_SEQUENCES", 300);
    const uint64_t firstSeed = uint64_t(EnvNumber("MAPEDIT_REGION_SEED", 1));
    // All sequences share one folder, and each successful load overwrites m.map there.
    for (uint64_t seed = firstSeed; seed < firstSeed + uint64_t(sequences); ++seed) {
        Sequence sequence(dir.path().string(), seed);
        // The step count depends on the seed, from 20 to 79. Seed 7 runs 27 steps.
        if (!sequence.run(20 + int(seed % 60))) {
            ADD_FAILURE() << "seed " << seed << " (MAPEDIT_REGION_SEED=" << seed
                          << " MAPEDIT_REGION_SEQUENCES=1 repeats it), steps:\n"
                          << sequence.log();
            // Stops at the first failing seed, whose log is enough to replay it.
            return;
        }
    }
}
