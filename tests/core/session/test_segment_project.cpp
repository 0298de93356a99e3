// The segment project window: names, the .mp file, the buttons and the
// movement of the segment window.

#include "segment_test_host.h"

#include <filesystem>

using namespace mapedit;
using test::ReadBytes;
using test::WriteBytes;

namespace {

using SegmentProjectTest = test::SegmentSessionTest;

// Builds the 24 bytes a saved project is expected to hold. Byte 0 is the identifier's length, or
// lengthByte when that is given, to test a length the reader must cap. The identifier's bytes
// follow from byte 1. Columns are little-endian in bytes 16 to 19 and rows in bytes 20 to 23: rows
// -3 becomes 0xFFFFFFFD, stored as FD FF FF FF.
std::vector<unsigned char> ProjectBytes(const std::string& ident, int cols, int rows,
                                        int lengthByte = -1) {
    std::vector<unsigned char> b(24, 0);
    b[0] = uint8_t(lengthByte < 0 ? int(ident.size()) : lengthByte);
    // Up to 23 identifier bytes are copied, but the counts are written afterwards over bytes 16 to
    // 23. So only the first 15 identifier bytes survive, which matches what saveProject is
    // expected to write.
    for (size_t i = 0; i < ident.size() && i < 23; ++i) b[1 + i] = uint8_t(ident[i]);
    for (int i = 0; i < 4; ++i) {
        b[size_t(16 + i)] = uint8_t(uint32_t(cols) >> (8 * i));
        b[size_t(20 + i)] = uint8_t(uint32_t(rows) >> (8 * i));
    }
    return b;
}

} // namespace

// The counts already read 3 x 3 from the form's texts, yet no cell has a name until New or
// fillGrid builds the grid.
TEST_F(SegmentProjectTest, StartsWithTheFormsTextsAndAnEmptyGrid) {
    EXPECT_EQ(project().edIdent, "A");
    EXPECT_EQ(project().edCol, "3");
    EXPECT_EQ(project().edRow, "3");
    EXPECT_TRUE(project().projectDir.empty());
    EXPECT_EQ(project().colCount(), 3);
    EXPECT_EQ(project().rowCount(), 3);
    EXPECT_EQ(project().cellName(0, 0), "");
}

// New trims the identifier, so " A " becomes "A", and forgets the project's folder. Each cell is
// named identifier + (100 + row) + (100 + column): column 2, row 1 gives "A101102". Any cell
// outside the grid, including negative indexes, has the empty name.
TEST_F(SegmentProjectTest, NewNamesEveryCellByRowThenColumn) {
    project().edIdent = " A ";
    project().edCol = "3";
    project().edRow = "2";
    project().projectDir = "/somewhere/";
    project().btnNewClick();
    EXPECT_TRUE(project().projectDir.empty());
    ASSERT_EQ(project().colCount(), 3);
    ASSERT_EQ(project().rowCount(), 2);
    const char* expected[2][3] = {{"A100100", "A100101", "A100102"},
                                  {"A101100", "A101101", "A101102"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(project().cellName(c, r), expected[r][c]);
    EXPECT_EQ(project().cellName(3, 0), "");
    EXPECT_EQ(project().cellName(0, 2), "");
    EXPECT_EQ(project().cellName(-1, 0), "");
}

// Zero, negative, non-numeric and empty counts each leave the old 4 x 4 grid and its folder
// untouched.
TEST_F(SegmentProjectTest, NewWithoutPositiveCountsDoesNothing) {
    project().fillGrid("B", 4, 4);
    project().projectDir = "/kept/";
    const std::pair<const char*, const char*> counts[] = {
        {"0", "3"}, {"3", "0"}, {"-2", "3"}, {"abc", "3"}, {"3", ""}};
    for (const auto& [cols, rows] : counts) {
        project().edCol = cols;
        project().edRow = rows;
        project().btnNewClick();
        EXPECT_EQ(project().projectDir, "/kept/") << cols << " x " << rows;
        EXPECT_EQ(project().colCount(), 4);
        EXPECT_EQ(project().cellName(0, 0), "B100100");
    }
}

// The columns are capped at kMaxSegmentCount and the negative rows become 0, so no cell exists at
// first. With one row, column 899 is named 100 + 899 = "A100999".
TEST_F(SegmentProjectTest, CountsAreKeptToTheGridLimit) {
    project().fillGrid("A", 5000, -7);
    EXPECT_EQ(project().colCount(), kMaxSegmentCount);
    EXPECT_EQ(project().rowCount(), 0);
    EXPECT_EQ(project().cellName(899, 0), "");
    project().fillGrid("A", 5000, 1);
    EXPECT_EQ(project().cellName(899, 0), "A100999");
}

// The identifier is stored trimmed. The counts are stored as signed 32-bit values without any
// check, so -3 round-trips. Loading writes all three form texts back.
TEST_F(SegmentProjectTest, SaveWritesTwentyFourBytesAndOpenRestoresTheFields) {
    project().edIdent = "  Town  ";
    project().edCol = "12";
    project().edRow = "-3";
    const std::string path = dir.file("t.mp");
    ASSERT_TRUE(project().saveProject(path));
    // saveProject must give exactly the bytes ProjectBytes builds, including the sign-extended
    // rows.
    EXPECT_EQ(ReadBytes(path), ProjectBytes("Town", 12, -3));

    project().edIdent = "X";
    project().edCol = project().edRow = "1";
    ASSERT_TRUE(project().loadProject(path));
    EXPECT_EQ(project().edIdent, "Town");
    EXPECT_EQ(project().edCol, "12");
    EXPECT_EQ(project().edRow, "-3");
}

// The old file's 100 bytes of 0xEE must be gone: the saved file is cut to exactly 24 bytes, not
// written over its start.
TEST_F(SegmentProjectTest, SavingOverALongerFileLeavesExactlyTheProject) {
    const std::string path = dir.file("t.mp");
    WriteBytes(path, std::vector<unsigned char>(100, 0xEE));
    ASSERT_TRUE(project().saveProject(path));
    EXPECT_EQ(ReadBytes(path), ProjectBytes("A", 3, 3));
}

// Cell names keep all 20 characters, but the file has room for only 15 before the counts begin.
// Reopening therefore names the cells from the shortened identifier.
TEST_F(SegmentProjectTest, ALongIdentifierIsStoredAsItsFirstFifteenCharacters) {
    project().edIdent = "ABCDEFGHIJKLMNOPQRST";
    project().edCol = project().edRow = "2";
    project().btnNewClick();
    EXPECT_EQ(project().cellName(0, 0), "ABCDEFGHIJKLMNOPQRST100100");
    host.projectSave = dir.file("long.mp");
    ASSERT_TRUE(project().btnSaveClick());
    EXPECT_EQ(ReadBytes(dir.file("long.mp")), ProjectBytes("ABCDEFGHIJKLMNO", 2, 2));
    host.projectOpen = dir.file("long.mp");
    ASSERT_TRUE(project().btnOpenClick());
    EXPECT_EQ(project().cellName(0, 0), "ABCDEFGHIJKLMNO100100");
}

// "AB" is 2 bytes and each Hangul syllable is 3 bytes. Four syllables end at byte 14, and the
// fifth would straddle the 15-byte limit, so it is dropped whole and the identifier keeps 14
// bytes.
TEST_F(SegmentProjectTest, AMultiByteIdentifierIsNeverCutInsideACharacter) {
    project().edIdent = "AB가나다라마바"; // 2 + 6 x 3 bytes
    ASSERT_TRUE(project().saveProject(dir.file("k.mp")));
    ASSERT_TRUE(project().loadProject(dir.file("k.mp")));
    EXPECT_EQ(project().edIdent, "AB가나다라");
}

// Each file is written over the same path, and every field is first set to "old", so every field
// must be overwritten even when its bytes are missing.
TEST_F(SegmentProjectTest, ReadingStaysWithinTheIdentifierAndTheFile) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        std::string ident, cols, rows;
    };
    // A length byte of 200 must be capped at 15, so the count bytes are never read as identifier.
    std::vector<unsigned char> longLength = ProjectBytes("ABCDEFGHIJKLMNO", 7, 8, 200);
    std::vector<unsigned char> cut = ProjectBytes("Q", 0x0102, 9);
    // Cutting the file at 18 bytes keeps two of the four column bytes. The low 0x02 and 0x01 give
    // 258, and the absent rows read as 0.
    cut.resize(18);
    const Case cases[] = {
        {"length byte above 15", longLength, "ABCDEFGHIJKLMNO", "7", "8"},
        {"file cut inside the column count", cut, "Q", "258", "0"},
        {"empty file", {}, "", "0", "0"},
        {"identifier only", {3, 'X', 'Y', 'Z'}, "XYZ", "0", "0"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file("c.mp");
        WriteBytes(path, c.bytes);
        project().edIdent = project().edCol = project().edRow = "old";
        EXPECT_TRUE(project().loadProject(path)) << c.what;
        EXPECT_EQ(project().edIdent, c.ident) << c.what;
        EXPECT_EQ(project().edCol, c.cols) << c.what;
        EXPECT_EQ(project().edRow, c.rows) << c.what;
    }
}

// A file that cannot be read is reported and the previous project stays.
TEST_F(SegmentProjectTest, OpenOfAMissingFileIsReportedAndChangesNothing) {
    // A read failure reports exactly one error that names the file. The form texts, the empty
    // folder and the unnamed 3 x 3 grid all stay as they were.
    project().edIdent = "M";
    project().edCol = "2";
    project().edRow = "1";
    host.projectOpen = dir.file("missing.mp");
    EXPECT_FALSE(project().btnOpenClick());
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_NE(host.errors[0].find("missing.mp"), std::string::npos);
    EXPECT_EQ(project().edIdent, "M");
    EXPECT_TRUE(project().projectDir.empty());
    EXPECT_EQ(project().colCount(), 3);
    EXPECT_EQ(project().cellName(1, 0), "");
}

// Saving sets the folder to the saved file's folder with a trailing "/". New clears the folder
// again, and Open of the same file restores it.
TEST_F(SegmentProjectTest, SaveAndOpenGiveTheProjectItsFolder) {
    std::filesystem::create_directory(dir.path() / "sub");
    host.projectSave = (dir.path() / "sub" / "p.mp").string();
    EXPECT_TRUE(project().btnSaveClick());
    EXPECT_EQ(project().projectDir, (dir.path() / "sub").string() + "/");
    EXPECT_EQ(ReadBytes(*host.projectSave).size(), 24u);

    project().btnNewClick();
    EXPECT_TRUE(project().projectDir.empty());
    host.projectOpen = host.projectSave;
    EXPECT_TRUE(project().btnOpenClick());
    EXPECT_EQ(project().projectDir, (dir.path() / "sub").string() + "/");

    // A name without a folder lies in the working folder.
    host.projectSave = "rel.mp";
    EXPECT_TRUE(project().btnSaveClick());
    EXPECT_EQ(project().projectDir, dir.path().string() + "/");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "rel.mp"));
}

// An empty answer from the host's file dialog means the dialog was cancelled. Both buttons then
// return false and change neither the folder nor the grid.
TEST_F(SegmentProjectTest, CancelledDialogsChangeNothing) {
    project().projectDir = "/kept/";
    host.projectSave.reset();
    host.projectOpen.reset();
    EXPECT_FALSE(project().btnSaveClick());
    EXPECT_FALSE(project().btnOpenClick());
    EXPECT_EQ(project().projectDir, "/kept/");
    EXPECT_EQ(project().cellName(0, 0), "");
}

// The folder is taken from the chosen path before the write is tried. It stays set even though
// writing into the nonexistent "nowhere" fails.
TEST_F(SegmentProjectTest, AProjectFileThatCannotBeWrittenStillSetsTheFolder) {
    host.projectSave = (dir.path() / "nowhere" / "p.mp").string();
    EXPECT_FALSE(project().btnSaveClick());
    EXPECT_EQ(project().projectDir, (dir.path() / "nowhere").string() + "/");
    ASSERT_EQ(host.errors.size(), 1u); // reported, not silent
    EXPECT_NE(host.errors[0].find("p.mp"), std::string::npos);
}

// windowNames is indexed [column][row] over the 3 x 3 window. In the 2 x 2 grid only four cells
// exist, so the stale name at [2][2] must be cleared.
TEST_F(SegmentProjectTest, CollectWindowNamesOnlyTheSegmentsThatExist) {
    project().fillGrid("A", 2, 2);
    project().windowNames[2][2] = "stale";
    project().collectWindow();
    int named = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) named += !project().windowNames[i][j].empty();
    EXPECT_EQ(named, 4);
    EXPECT_EQ(project().windowNames[1][0], "A100101");
    EXPECT_EQ(project().windowNames[0][1], "A101100");
    EXPECT_EQ(session->segmentTopLeftName, "A100100");

    // The window's top-left cell is column 4, row 1. [1][2] is therefore column 5, row 3, giving
    // "A103105", and column 6 lies outside the 6-column grid, so it is empty.
    project().fillGrid("A", 6, 5);
    project().scrollTo(4, 1);
    project().collectWindow();
    EXPECT_EQ(project().windowNames[0][0], "A101104");
    EXPECT_EQ(project().windowNames[1][2], "A103105");
    EXPECT_EQ(project().windowNames[2][0], "");
}

// scrollTo clamps each index to 0 through count - 1: (9, 9) on a 4 x 3 grid becomes (3, 2), and
// (-1, -5) becomes (0, 0).
TEST_F(SegmentProjectTest, ScrollingKeepsTheTopLeftCellInsideTheGrid) {
    project().fillGrid("A", 4, 3);
    const int cases[][4] = {{2, 1, 2, 1}, {9, 9, 3, 2}, {-1, -5, 0, 0}};
    for (const auto& c : cases) {
        project().scrollTo(c[0], c[1]);
        EXPECT_EQ(project().leftCol(), c[2]);
        EXPECT_EQ(project().topRow(), c[3]);
    }
    project().scrollTo(3, 2);
    project().fillGrid("A", 2, 2); // a smaller grid pulls the top-left cell in
    EXPECT_EQ(project().leftCol(), 1);
    EXPECT_EQ(project().topRow(), 1);
}

// The window is three segments wide, so on a 5 x 4 project it stops at left 5 - 3 = 2 and top 4 -
// 3 = 1. A move past an edge still returns true. Each segment is 40 cells, so left 2 gives an
// origin of 80.
TEST_F(SegmentProjectTest, MovesStopAtTheProjectsEdges) {
    newSavedProject("A", "5", "4");
    struct Step {
        SegmentDirection dir;
        int left, top;
    };
    const Step steps[] = {
        {SegmentDirection::Right, 1, 0}, {SegmentDirection::Right, 2, 0},
        {SegmentDirection::Right, 2, 0}, {SegmentDirection::Down, 2, 1},
        {SegmentDirection::Down, 2, 1},  {SegmentDirection::Left, 1, 1},
        {SegmentDirection::Up, 1, 0},    {SegmentDirection::Up, 1, 0},
        {SegmentDirection::Left, 0, 0},  {SegmentDirection::Left, 0, 0},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(project().moveWindow(s.dir));
        EXPECT_EQ(project().leftCol(), s.left);
        EXPECT_EQ(project().topRow(), s.top);
        EXPECT_EQ(project().originX, s.left * 40);
        EXPECT_EQ(project().originY, s.top * 40);
        EXPECT_EQ(session->segmentOriginX, s.left * 40);
        EXPECT_EQ(project().windowNames[0][0], SegmentName("A", s.left, s.top));
    }
    EXPECT_EQ(host.saveQuestions, 0); // nothing was changed
}

// Without a folder, Edit only shows its message. The 200-cell map and its change are kept.
TEST_F(SegmentProjectTest, EditWithoutAFolderIsRefused) {
    project().btnNewClick();
    doc().grid.at(3, 3).light = 2;
    EXPECT_FALSE(project().btnEditClick());
    EXPECT_EQ(host.messages, std::vector<std::string>{kSaveProjectFirstText});
    EXPECT_FALSE(doc().segmentEditing);
    EXPECT_EQ(doc().width, 200);
    EXPECT_EQ(doc().grid.at(3, 3).light, 2);
}

// The window at column 2, row 1 is loaded as 3 x 40 = 120 cells square and starts unmodified. The
// map name is that of its top-left segment.
TEST_F(SegmentProjectTest, EditStartsSegmentEditingAndShowsTheTopLeftSegment) {
    newSavedProject("S", "4", "4");
    project().scrollTo(2, 1);
    doc().grid.saveUndo();
    doc().grid.undoCells()[5].light = 1;
    EXPECT_TRUE(project().btnEditClick());
    EXPECT_TRUE(doc().segmentEditing);
    EXPECT_EQ(doc().width, 120);
    EXPECT_EQ(doc().height, 120);
    EXPECT_FALSE(doc().modified);
    EXPECT_EQ(session->paintBoxWidth(), 2305); // nearest(120 x 48 x 0.4) + 1
    EXPECT_EQ(doc().grid.undoCells()[5].light, 1); // the undo copy is not touched
    EXPECT_EQ(mapName(), "S101102");
    doc().modified = true;
    EXPECT_EQ(mapName(), "未保存S101102");
    // The cursor cell is shown in the whole map's coordinates.
    session->mouseMoveAtCell(ShiftState{}, 5, 7);
    EXPECT_EQ(session->statusText(StatusPanel::Coord), "(x:85, y:47)");
}

// Cancel leaves the 120-cell grid, its change and the modified flag as they were. Only the segment
// mode ends.
TEST_F(SegmentProjectTest, CancelEndsEditingAndKeepsTheWindowsCells) {
    newSavedProject("A", "3", "3");
    ASSERT_TRUE(project().btnEditClick());
    doc().grid.at(10, 10).light = 4;
    doc().modified = true;
    project().btnCancelClick();
    EXPECT_FALSE(doc().segmentEditing);
    EXPECT_EQ(doc().width, 120);
    EXPECT_TRUE(doc().modified);
    EXPECT_EQ(doc().grid.at(10, 10).light, 4);
    // From now on it is an ordinary map: Save is no longer refused.
    host.saveFiles.push_back(dir.file("plain.map"));
    EXPECT_TRUE(session->save());
}

// Saving segments without a folder is reported as cancelled and keeps the map modified.
TEST_F(SegmentProjectTest, SaveSegmentsButtonNeedsAFolder) {
    project().btnNewClick();
    doc().modified = true;
    EXPECT_FALSE(project().btnSaveSegsClick());
    EXPECT_EQ(host.messages, std::vector<std::string>{kSegmentCancelledText});
    EXPECT_TRUE(doc().modified);
}

// Before Edit the grid is still the ordinary 200-cell map. Yes therefore goes through Save As and
// writes the whole map, 52 + 200 x 200 x 12 bytes, and no segment file.
TEST_F(SegmentProjectTest, YesOnAnOrdinaryMapOffersSaveAs) {
    newSavedProject("A", "3", "3");
    doc().grid.at(1, 1).light = 3;
    doc().modified = true;
    host.saveAnswers = {SaveAnswer::Yes};
    host.saveFiles.push_back(dir.file("before.map"));
    ASSERT_TRUE(project().btnEditClick());
    EXPECT_EQ(host.saveQuestions, 1);
    EXPECT_EQ(ReadBytes(dir.file("before.map")).size(), 52u + 200u * 200u * 12u);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "A100100.sem"));
}

// A view that places the window directly goes through Edit's steps: the
// question, the folder check, and a cancel that leaves everything as it was.
TEST_F(SegmentProjectTest, MovingTheWindowToAPlaceIsEditThere) {
    // moveWindowTo asks the save question on every call, Cancel included. Unlike moveWindow it
    // clamps like scrollTo, so (9, 9) on a 6 x 5 project lands at (5, 4).
    newSavedProject("A", "6", "5");
    ASSERT_TRUE(project().btnEditClick());
    struct Case {
        SaveAnswer answer;
        int col, row;
        EditOutcome::Kind outcome;
        int left, top; // where the window is afterwards
    };
    const Case cases[] = {
        {SaveAnswer::No, 2, 1, EditOutcome::Editing, 2, 1},
        {SaveAnswer::Cancel, 0, 2, EditOutcome::Cancelled, 2, 1},
        {SaveAnswer::Yes, 3, 2, EditOutcome::Editing, 3, 2},
        {SaveAnswer::No, 9, 9, EditOutcome::Editing, 5, 4}, // kept inside the grid
    };
    for (const Case& c : cases) {
        doc().grid.at(1, 1).light = 7;
        doc().modified = true;
        host.saveAnswers = {c.answer};
        const int asked = host.saveQuestions;
        // Each outcome is compared with == against its Kind rather than through EXPECT_EQ.
        EXPECT_TRUE(project().moveWindowTo(c.col, c.row) == c.outcome) << c.col << "," << c.row;
        EXPECT_EQ(host.saveQuestions, asked + 1);
        EXPECT_EQ(project().leftCol(), c.left);
        EXPECT_EQ(project().topRow(), c.top);
        EXPECT_EQ(project().originX, c.left * 40);
        EXPECT_EQ(project().originY, c.top * 40);
        EXPECT_EQ(project().windowNames[0][0], SegmentName("A", c.left, c.top));
        // A cancelled move keeps the change; a load starts from the files.
        EXPECT_EQ(doc().modified, c.outcome == EditOutcome::Cancelled);
        EXPECT_TRUE(doc().segmentEditing);
    }
    // Yes at (3, 2) first saved the window it was leaving, whose top-left segment was column 2,
    // row 1.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "A101102.sem")); // Yes saved the window it left
}

// Placing the window without a folder is refused with the same message as Edit, and the grid stays
// an ordinary 200-cell map.
TEST_F(SegmentProjectTest, MovingTheWindowOfAProjectWithoutAFolderIsRefused) {
    project().btnNewClick();
    EXPECT_TRUE(project().moveWindowTo(1, 1) == EditOutcome::Refused);
    EXPECT_EQ(host.messages, std::vector<std::string>{kSaveProjectFirstText});
    EXPECT_FALSE(doc().segmentEditing);
    EXPECT_EQ(doc().width, 200);
}
