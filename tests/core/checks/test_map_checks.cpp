// The check of map files reports what the editor would refuse, not draw or
// change on saving, and nothing that the editor's own tools write: maps
// painted through the session with any sequence of tools check clean.

#include "core/checks/map_checks.h"
#include "core/images/orb_writer.h"
#include "core/map/map_file.h"
#include "core/session/editor_session.h"
#include "recording_host.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace mapedit;
using test::RecordingHost;
using test::TempDir;

namespace {

std::vector<OrbPicture> Pictures(int count) {
    OrbPicture p;
    p.width = 4;
    p.height = 4;
    p.pixels.assign(16, 0x336699);
    return std::vector<OrbPicture>(size_t(count), p);
}

// Two big-tile sets, two small-tile sets and two object libraries, so every
// tool has complete sets to choose from.
void WriteLibraries(const TempDir& dir) {
    // A failing ASSERT here returns from this helper only, not from the constructor that called
    // it, which then carries on without that library. The four files hold 100, 120, 6 and 6
    // pictures.
    ASSERT_TRUE(WriteOrbLibrary(dir.file("Tiles.orb"), Pictures(100), OrbFormat::Rgb565));
    ASSERT_TRUE(WriteOrbLibrary(dir.file("SmTiles.Orb"), Pictures(120), OrbFormat::Rgb565));
    ASSERT_TRUE(WriteOrbLibrary(dir.file("Objects.orb"), Pictures(6), OrbFormat::Rgb565));
    ASSERT_TRUE(WriteOrbLibrary(dir.file("Objects2.orb"), Pictures(6), OrbFormat::Rgb565));
}

// One line per finding, as x,y: kind: message, in report order, so a failed expectation shows
// which cell raised what.
std::string Describe(const CheckReport& report) {
    std::string text;
    for (const Finding& f : report.findings)
        text += std::to_string(f.x) + "," + std::to_string(f.y) + ": " + FindingKindName(f.kind) + ": " + f.message + "\n";
    return text;
}

} // namespace

// --- Files as others may leave them ----------------------------------------------

TEST(MapChecks, EmptyAndShortFilesAreReportedNotRead) {
    // The libraries are opened before any map is written, since CheckMapFile takes a LibrarySet
    // even for files it refuses.
    TempDir dir;
    LibrarySet libraries;
    libraries.openAll(dir.path().string());
    // Sizes from empty up to one byte short of the header; each must give exactly one finding, and
    // that finding must be RefusedHeader.
    for (size_t size : {size_t(0), size_t(1), size_t(3), kMapHeaderSize - 1}) {
        const std::string path = dir.file("short.map");
        test::WriteBytes(path, std::vector<unsigned char>(size, 0));
        CheckReport report;
        std::string error;
        // The check itself succeeds on these files: a refused header is a finding in the report,
        // separate from the returned flag and the error text. The size is streamed into each
        // failure message to tell the cases apart.
        ASSERT_TRUE(CheckMapFile(path, libraries, report, error)) << size;
        ASSERT_EQ(report.findings.size(), 1u) << size;
        EXPECT_EQ(report.findings[0].kind, FindingKind::RefusedHeader) << size;
    }
}

// Exactly what the save does to each kind of library-7 cell (index + 9999
// must fit below the mark bit, and an empty index is renumbered too).
TEST(MapChecks, Library7SaysWhatTheSaveDoes) {
    TempDir dir;
    LibrarySet libraries;
    libraries.openAll(dir.path().string());
    // frontObject holds the object number plus one, with 0 meaning no object, and the mark bit is
    // not part of the number; the save adds 9999. Traced: 6 is object 5, and 5 + 9999 = 10004; 0
    // is object -1, giving 9998; kMarkBit | 1 is object 0, giving 9999; 22768 is object 22767,
    // giving 32766, the largest picture number; 22769 is object 22768, and 32767 would exceed
    // that, so the cell stays in library 7.
    struct Case {
        uint16_t frontObject;
        const char* map;     // the finding in a map
    } cases[] = {
        {6, "object 5 of library 7 becomes object 10004 of library 6 when the map is saved"},
        {0, "library 7 without an object becomes object 9998 of library 6 when the map is saved"},
        {kMarkBit | 1, "object 0 of library 7 becomes object 9999 of library 6 when the map is saved"},
        {22768, "object 22767 of library 7 becomes object 32766 of library 6 when the map is saved"},
        {22769, "object 22768 of library 7 stays in library 7 when the map is saved (22768 + 9999 is beyond the "
                "largest picture number, 32766)"},
    };
    for (const Case& c : cases) {
        auto grid = std::make_unique<MapGrid>();
        // Cell (1, 1) of a scratch grid only supplies a correctly laid out MapCell; the grid
        // itself is never saved.
        grid->at(1, 1).objectLibrary = 7;
        grid->at(1, 1).frontObject = c.frontObject;
        // The file holds the cell as another tool left it: written without the save's conversion.
        std::vector<unsigned char> bytes(kMapHeaderSize + 4 * sizeof(MapCell), 0);
        // The header must give the 2 x 2 size that matches the four cells that follow it.
        BuildMapHeader(bytes.data(), 2, 2);
        std::memcpy(bytes.data() + kMapHeaderSize + 3 * sizeof(MapCell), &grid->at(1, 1), sizeof(MapCell));
        // The same bytes are checked under both extensions. Only the file name differs, and it
        // alone decides whether a Library7Object finding is expected.
        for (const char* name : {"seven.map", "seven.sem"}) {
            test::WriteBytes(dir.file(name), bytes);
            CheckReport report;
            std::string error;
            ASSERT_TRUE(CheckMapFile(dir.file(name), libraries, report, error));
            // Only Library7Object findings are compared, so anything else the check says about
            // this hand-built file does not affect the case.
            std::vector<std::string> library7;
            for (const Finding& f : report.findings)
                if (f.kind == FindingKind::Library7Object) library7.push_back(f.message);
            // Segment files are saved as they are.
            if (std::string(name) == "seven.sem")
                EXPECT_TRUE(library7.empty()) << c.frontObject;
            else
                EXPECT_EQ(library7, std::vector<std::string>{c.map}) << c.frontObject;
        }
    }
}

// --- Maps the editor paints --------------------------------------------------------

namespace {

// A live editor session on a new map in its own folder. The host's answers to the map-size, light
// and door questions are set in advance, so tools that ask the host get an answer.
class PaintedMap {
public:
    explicit PaintedMap(int width = 24, int height = 20) {
        // The libraries must be in the folder before formCreate is given that folder.
        WriteLibraries(dir);
        session = std::make_unique<EditorSession>(host);
        session->formCreate(dir.path().string());
        session->formShow();
        // The size answer is set before newMap, the call it answers; width and height are given as
        // text.
        host.mapSize = {{std::to_string(width), std::to_string(height)}};
        session->newMap();
        // Light and door answers are set after the map exists and are read by later Light and Door
        // clicks. The random test changes them through Step::Answers.
        host.lightAnswered = true;
        host.lightText = "3";
        host.door = DoorAnswer{false, "4", "1"};
    }

    // Shift state and button default to none and the left button, the plain click that most cases
    // use.
    void click(int col, int row, ShiftState shift = {}, MouseButton button = MouseButton::Left) {
        session->mouseDownAtCell(button, shift, col, row);
    }
    // Mode is set before target. Both are needed to choose a tool.
    void use(EditMode mode, DrawTarget target) {
        session->setEditMode(mode);
        session->drawTargetItemClicked(target);
    }

    // Saves through the session, as Save As does, and checks the file.
    CheckReport saveAndCheck() {
        const std::string path = dir.file("painted.map");
        // The queued file name is what runSaveAs receives in place of the Save As dialog.
        host.saveFiles = {path};
        // EXPECT is used rather than ASSERT, because gtest's fatal assertions work only in
        // functions returning void. On failure the host's last error, if there is one, is printed,
        // and the check below still runs on whatever file exists.
        EXPECT_EQ(session->runSaveAs(), SaveOutcome::Saved) << (host.errors.empty() ? "" : host.errors.back());
        CheckReport report;
        std::string error;
        // The session's own libraries are used, the same ones its tools painted from.
        EXPECT_TRUE(CheckMapFile(path, session->libraries(), report, error)) << error;
        return report;
    }

    // Members are built in this order and destroyed in reverse. So the folder and the host exist
    // before the session that is made with the host, and they outlive it.
    TempDir dir;
    RecordingHost host;
    std::unique_ptr<EditorSession> session;
};

} // namespace

// What each tool writes by design, each of which the check used to flag.
TEST(MapChecks, WhatTheToolsWriteChecksClean) {
    // Each case names the situation and paints it through a captureless lambda stored as a plain
    // function pointer.
    struct Case {
        const char* what;
        void (*paint)(PaintedMap&);
    } cases[] = {
        {"Block over an Area patch writes the even cell only",
         [](PaintedMap& m) {
             m.use(EditMode::Area, DrawTarget::BigTile);
             m.click(4, 4);
             // Changes the chosen picture between the Area click and the Block click.
             m.session->tileDetailClick(12, 3);
             m.use(EditMode::Block, DrawTarget::BigTile);
             m.click(6, 6);
         }},
        {"Block with Alt clears the even cell only",
         [](PaintedMap& m) {
             m.use(EditMode::Area, DrawTarget::BigTile);
             m.click(4, 4);
             m.use(EditMode::Block, DrawTarget::BigTile);
             // Only alt is held; the other ShiftState fields keep their defaults.
             m.click(6, 6, ShiftState{.alt = true});
         }},
        {"Fill writes the even cells only",
         [](PaintedMap& m) {
             m.use(EditMode::Area, DrawTarget::BigTile);
             m.click(4, 4);
             // Set 1 of the two big-tile sets is chosen before the fill.
             m.session->mainPalClick(1);
             m.use(EditMode::Fill, DrawTarget::BigTile);
             m.click(6, 6);
         }},
        {"the eraser leaves the library of an object",
         [](PaintedMap& m) {
             // Object library 1, then its object 2, so an object of the second library is placed
             // and then erased.
             m.session->objectBrowser().cbOrbIndexListChange(1);
             m.session->objectBrowser().objGridClick(2);
             m.use(EditMode::Block, DrawTarget::Object);
             m.click(3, 3);
             m.use(EditMode::Erase, DrawTarget::Object);
             m.click(3, 3);
         }},
        {"a light and a door on empty cells",
         [](PaintedMap& m) {
             // Light and Door clicks take their values from the host answers set in the PaintedMap
             // constructor.
             m.use(EditMode::Block, DrawTarget::Light);
             m.click(5, 7);
             m.use(EditMode::Block, DrawTarget::Door);
             m.click(9, 2);
         }},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh session, folder and map, so no case's painting carries
        // into the next.
        PaintedMap map;
        c.paint(map);
        const CheckReport report = map.saveAndCheck();
        // On failure, the case name and every finding are printed.
        EXPECT_TRUE(report.findings.empty()) << c.what << "\n" << Describe(report);
    }
}

namespace {

// One random step of a user's session with the tools.
struct Step {
    // a and b are the cell for clicks and drags. c selects the mode, target, set, picture or
    // answers by modulo in Apply. shift and button are used only by clicks and drags.
    enum Kind { Mode, Target, TileSet, TileImage, SmallSet, ObjectPick, Click, Drag, Undo, Answers } kind;
    int a = 0, b = 0, c = 0;
    ShiftState shift;
    MouseButton button = MouseButton::Left;
};

// names follows the order of Step::Kind and is indexed by it, so a new kind needs a name here too.
std::string Text(const Step& s) {
    static const char* names[] = {"mode", "target", "tileset", "tileimage", "smallset",
                                  "object", "click", "drag", "undo", "answers"};
    std::ostringstream out;
    out << names[s.kind] << " " << s.a << " " << s.b << " " << s.c;
    if (s.kind == Step::Click || s.kind == Step::Drag)
        out << " button " << int(s.button) << (s.shift.shift ? " shift" : "") << (s.shift.ctrl ? " ctrl" : "")
            << (s.shift.alt ? " alt" : "") << (s.shift.left ? " left" : "") << (s.shift.right ? " right" : "");
    return out.str();
}

// pick(n) returns 0 to n - 1. Half of the steps are forced to be clicks or drags, so a step is a
// click with chance 1/2 * 2/3 + 1/20 = 23/60 and a drag with 1/6 + 1/20 = 13/60, about 60%
// together. Each draw depends only on earlier draws, so the same seed gives the same sequence.
Step RandomStep(std::mt19937& random, int width, int height) {
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    Step s;
    s.kind = Step::Kind(pick(10));
    // Clicks and drags are what changes the map: make them most steps.
    if (pick(2) == 0) s.kind = pick(3) == 0 ? Step::Drag : Step::Click;
    // The range is 0 to width + 1, so on a 24 x 20 map columns 24 and 25 and rows 20 and 21 lie
    // outside it.
    s.a = pick(width + 2); // a little beyond the map too
    s.b = pick(height + 2);
    s.c = pick(100);
    // Designated members are initialised left to right, which fixes the order of the draws. left
    // is always held during a drag, and then no draw is made for it.
    s.shift = ShiftState{.shift = pick(6) == 0, .ctrl = pick(4) == 0, .alt = pick(5) == 0,
                         .left = s.kind == Step::Drag || pick(2) == 0, .right = pick(5) == 0};
    s.button = pick(4) == 0 ? MouseButton::Right : MouseButton::Left;
    return s;
}

// Each selector is reduced into range by modulo: six modes, five targets, two tile sets, two small
// sets, two object libraries and six objects, matching the libraries PaintedMap writes.
void Apply(PaintedMap& m, const Step& s) {
    static const EditMode modes[] = {EditMode::Area, EditMode::Block, EditMode::Fill,
                                     EditMode::Limit, EditMode::Attrib, EditMode::Erase};
    static const DrawTarget targets[] = {DrawTarget::BigTile, DrawTarget::SmallTile, DrawTarget::Object,
                                         DrawTarget::Light, DrawTarget::Door};
    EditorSession& session = *m.session;
    switch (s.kind) {
    case Step::Mode: session.setEditMode(modes[s.c % 6]); break;
    case Step::Target: session.drawTargetItemClicked(targets[s.c % 5]); break;
    case Step::TileSet: session.mainPalClick(s.c % 2); break;
    case Step::TileImage: session.tileDetailClick(s.c % 20, s.c % 5); break;
    case Step::SmallSet: session.smallPalClick(s.c % 2); break;
    case Step::ObjectPick:
        session.objectBrowser().cbOrbIndexListChange(s.c % 2);
        session.objectBrowser().objGridClick(s.c % 6);
        break;
    case Step::Click: session.mouseDownAtCell(s.button, s.shift, s.a, s.b); break;
    // A drag step sends only a move; any press it continues comes from an earlier Click step.
    case Step::Drag: session.mouseMoveAtCell(s.shift, s.a, s.b); break;
    case Step::Undo: session.undo(); break;
    case Step::Answers:
        // New answers affect only light and door placements made later in the sequence.
        m.host.lightText = std::to_string(s.c % 5);
        m.host.door = DoorAnswer{s.c % 2 == 0, std::to_string(s.c % 9), std::to_string(s.c % 4)};
        break;
    }
}

} // namespace

// Random sequences of tools, clicks, drags and undos; whatever they paint,
// the saved map checks clean. A failure prints the seed and its steps.
TEST(MapChecks, RandomToolSequencesCheckClean) {
    // 150 seeds of 60 steps each, on a 24 x 20 map.
    constexpr int kSequences = 150, kSteps = 60, kWidth = 24, kHeight = 20;
    for (int seed = 1; seed <= kSequences; ++seed) {
        // The seed is the sequence number, so a reported seed replays the same steps.
        std::mt19937 random{unsigned(seed)};
        PaintedMap map(kWidth, kHeight);
        std::vector<Step> steps;
        for (int i = 0; i < kSteps; ++i) {
            steps.push_back(RandomStep(random, kWidth, kHeight));
            // Each step is applied as soon as it is drawn, and it is also kept so the whole
            // sequence can be printed on failure.
            Apply(map, steps.back());
        }
        const CheckReport report = map.saveAndCheck();
        if (!report.findings.empty()) {
            std::string sequence;
            for (const Step& s : steps) sequence += "  " + Text(s) + "\n";
            // FAIL ends the test at the first seed whose map does not check clean.
            FAIL() << "seed " << seed << "\n" << sequence << Describe(report);
        }
    }
}
