// The sample map "village.map": painted through the editing session with the
// demo libraries just written, one tool call after another, as a user would
// paint it. Nothing is written into cells directly, so the map follows the
// tools when they change. The painting starts with the random generator at
// seed 0, as a new run of the editor does, so the map is the same every time.

#include "art.h"

#include "core/host/editor_host.h"
#include "core/objects/object_set.h"
#include "core/session/editor_session.h"
#include "core/util/random.h"

#include <QDir>

#include <algorithm>
#include <cstdlib>

#include <cstdio>

namespace demo {
namespace {

using mapedit::DrawTarget;
using mapedit::EditMode;
using mapedit::MouseButton;
using mapedit::ShiftState;

// Answers the dialogs the script opens; messages go to standard error.
class ScriptedHost : public mapedit::EditorHost {
public:
    std::string sizeWidth = "120", sizeHeight = "120";
    std::string light = "1";
    mapedit::DoorAnswer door;
    std::string savePath;

    bool askMapSize(std::string& width, std::string& height) override {
        width = sizeWidth, height = sizeHeight;
        return true;
    }
    std::string askLight(const std::string&) override { return light; }
    bool askDoor(mapedit::DoorAnswer& answer) override {
        answer = door;
        return true;
    }
    std::optional<std::string> chooseSaveFile() override { return savePath; }
    void showMessage(const std::string& text) override { report(text); }
    void showWarning(const std::string& text) override { report(text); }
    void showError(const std::string& text) override { report(text); }

private:
    static void report(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }
};

// Grounds of the big-tile library and patches of the small-tile library
// (see big_tiles.cpp and small_tiles.cpp), object libraries as the browser
// lists them (item 0 is "Objects.orb").
enum BigSet { Grass = 0, Sand = 1, Water = 2, Stone = 3, Dirt = 4 };
enum SmallSet { Cobbles = 1, Gravel = 3 };
enum BrowserItem { Woods = 0, Houses = 1, Props = 3 };

class VillageScript {
public:
    VillageScript(mapedit::EditorSession& session, ScriptedHost& host) : s_(session), host_(host) {}

    void groundEverywhere(int size) {
        bigArea(Grass, 0, 0, size - 1, size - 1);
    }
    // Area clicks on every fourth cell of a rectangle of cells.
    void bigArea(int set, int left, int top, int right, int bottom) {
        s_.mainPalClick(set);
        s_.setEditMode(EditMode::Area);
        for (int col = left; col <= right; col += 4)
            for (int row = top; row <= bottom; row += 4) press(col, row);
    }
    // Area clicks along a list of cells (blocks of 4 x 4 cells).
    void bigBlocks(int set, std::initializer_list<std::pair<int, int>> blocks) {
        s_.mainPalClick(set);
        s_.setEditMode(EditMode::Area);
        for (auto [col, row] : blocks) press(col * 4, row * 4);
    }
    // Small-tile Area clicks on every cell of a straight line.
    void smallLine(int set, int col0, int row0, int col1, int row1) {
        s_.smallPalClick(set);
        s_.setEditMode(EditMode::Area);
        const int steps = std::max(std::abs(col1 - col0), std::abs(row1 - row0));
        for (int i = 0; i <= steps; ++i)
            press(col0 + (col1 - col0) * i / std::max(steps, 1), row0 + (row1 - row0) * i / std::max(steps, 1));
    }
    void object(int item, int picture, int col, int row) {
        s_.objectBrowser().cbOrbIndexListChange(item);
        s_.objectBrowser().objGridClick(picture);
        s_.setEditMode(EditMode::Block);
        press(col, row);
    }
    void light(int value, int col, int row) {
        host_.light = std::to_string(value);
        s_.drawTargetItemClicked(DrawTarget::Light);
        s_.setEditMode(EditMode::Block);
        press(col, row);
    }
    void door(int index, int offset, bool core, int col, int row) {
        host_.door = {core, std::to_string(index), std::to_string(offset)};
        s_.drawTargetItemClicked(DrawTarget::Door);
        s_.setEditMode(EditMode::Block);
        press(col, row);
    }
    // The Attrib tool: the left button sets the background mark, the right
    // button the front mark.
    void mark(bool front, int col, int row) {
        s_.setEditMode(EditMode::Attrib);
        s_.mouseDownAtCell(front ? MouseButton::Right : MouseButton::Left, {}, col, row);
    }
    void objectSet(const mapedit::ObjectSet& set, int col, int row) {
        auto& palette = s_.objectSets();
        palette.insertSet(palette.count(), set);
        s_.objectSetGridClick(palette.count() - 1);
        s_.setEditMode(EditMode::Block);
        press(col, row);
    }

private:
    void press(int col, int row) { s_.mouseDownAtCell(MouseButton::Left, ShiftState{}, col, row); }

    mapedit::EditorSession& s_;
    ScriptedHost& host_;
};

// A well in a fenced yard with a barrel and a lamp, on stone.
mapedit::ObjectSet WellYard() {
    const int houses = 1 * mapedit::kObjectMultiplier, props = 3 * mapedit::kObjectMultiplier;
    const int stone = Stone * 50;
    mapedit::ObjectSet set;
    for (int x = 0; x < 6; x += 2)
        for (int y = 0; y < 4; y += 2) set.push_back({x, y, stone + (x + y) / 2 % 5, -1});
    set.push_back({2, 2, -1, houses + 10});            // the well
    for (int x = 0; x < 6; ++x) set.push_back({x, 3, -1, houses + 6 + x % 4}); // fence
    set.push_back({0, 1, -1, props + 4});              // barrel
    mapedit::ObjSetCell lamp{5, 1, -1, props + 1};
    lamp.light = 2;
    set.push_back(lamp);
    set.push_back({4, 2, -1, -1, 0, 0, false, 0, 0, 0, mapedit::kSetBackMark});
    return set;
}

void PaintVillage(VillageScript& v) {
    v.groundEverywhere(120);
    // A lake in the north-east with a beach on its west and south shores.
    v.bigBlocks(Sand, {{16, 9}, {17, 9}, {18, 9}, {19, 9}, {20, 9}, {16, 8}, {16, 7}, {15, 6}, {15, 5}, {16, 4},
                       {21, 9}, {22, 8}, {23, 8}});
    v.bigBlocks(Water, {{17, 3}, {18, 3}, {19, 3}, {20, 3}, {17, 4}, {18, 4}, {19, 4}, {20, 4}, {21, 4},
                        {16, 5}, {17, 5}, {18, 5}, {19, 5}, {20, 5}, {21, 5}, {22, 5}, {17, 6}, {18, 6},
                        {19, 6}, {20, 6}, {21, 6}, {22, 6}, {17, 7}, {18, 7}, {19, 7}, {20, 7}, {21, 7},
                        {18, 8}, {19, 8}, {20, 8}, {21, 3}, {22, 4}, {23, 6}});
    // The village square and the ploughed fields in the south-west.
    v.bigArea(Stone, 44, 44, 67, 63);
    v.bigArea(Dirt, 12, 80, 35, 99);
    v.bigArea(Dirt, 40, 88, 55, 103);
    // Roads of cobbles from the square to the edges, a gravel track to the lake.
    v.smallLine(Cobbles, 4, 54, 43, 54);
    v.smallLine(Cobbles, 4, 55, 43, 55);
    v.smallLine(Cobbles, 68, 54, 115, 54);
    v.smallLine(Cobbles, 68, 55, 115, 55);
    v.smallLine(Cobbles, 55, 64, 55, 115);
    v.smallLine(Cobbles, 56, 64, 56, 115);
    v.smallLine(Gravel, 62, 43, 70, 35);
    // Houses round the square, with their doors and a few marks in front.
    const std::pair<int, int> houses[] = {{46, 50}, {52, 49}, {60, 50}, {46, 62}, {62, 62}, {66, 46}};
    for (size_t i = 0; i < std::size(houses); ++i) {
        const auto [col, row] = houses[i];
        v.object(Houses, int(i % 6), col, row);
        v.door(int(i) + 1, 0, i == 0, col + 1, row);
        v.mark(false, col + 1, row + 1);
    }
    v.mark(true, 50, 58);
    v.mark(true, 51, 58);
    // Lamps along the roads, each with its light.
    for (int col = 12; col <= 108; col += 16) {
        const int row = col < 56 ? 52 : 57;
        v.object(Props, (col / 16) % 4, col, row);
        v.light(3, col, row);
    }
    // Woods in the north-west; rocks east of the lake.
    for (int i = 0; i < 40; ++i) {
        const int col = 4 + (i * 37) % 36, row = 4 + (i * 23) % 42;
        v.object(Woods, i % 11, col, row);
    }
    for (int i = 0; i < 10; ++i) v.object(Woods, 16 + i % 6, 98 + (i * 7) % 16, 42 + (i * 5) % 10);
    // Bushes by the fields.
    for (int col = 10; col <= 38; col += 4) v.object(Woods, 11 + col % 5, col, 78);
    v.objectSet(WellYard(), 76, 66);
}

} // namespace

bool WriteSampleMap(const QString& dir) {
    mapedit::ResetRandom(0);
    ScriptedHost host;
    mapedit::EditorSession session(host);
    session.formCreate(QDir(dir).absolutePath().toStdString());
    session.formShow();
    if (!session.newMap()) return false;
    VillageScript script(session, host);
    PaintVillage(script);
    host.savePath = QDir(dir).absoluteFilePath("village.map").toStdString();
    return session.saveAs();
}

} // namespace demo
