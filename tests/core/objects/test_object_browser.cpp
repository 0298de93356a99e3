// The object browser over a folder of small libraries: which library each
// list item shows, the column count and width, the current column, and the
// object number the Object tool receives.

#include "core/session/editor_session.h"
#include "core/images/orb_writer.h"
#include "recording_host.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

using namespace mapedit;

namespace {

std::vector<OrbPicture> Pictures(int count) {
    return std::vector<OrbPicture>(size_t(count), OrbPicture{2, 2, 0, 0, {1, 2, 3, 4}});
}

// A library whose data file claims `claimed` pictures but holds one.
void WriteClaimingLibrary(const std::string& path, int32_t claimed) {
    ASSERT_TRUE(WriteOrbLibrary(path, Pictures(1), OrbFormat::Rgb565));
    std::vector<unsigned char> bytes = test::ReadBytes(path);
    ASSERT_GE(bytes.size(), 48u);
    for (int i = 0; i < 4; ++i) bytes[size_t(44 + i)] = uint8_t(uint32_t(claimed) >> (8 * i));
    test::WriteBytes(path, bytes);
}

} // namespace

// Objects.orb 3 pictures, Objects2.orb claims 70000, Objects3.orb 20,
// Objects4.orb missing, Objects5.orb claims -5, Objects6.orb 0 pictures,
// objects9.orb (library 8) 4 pictures; objects10.orb missing.
class ObjectBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteOrbLibrary(dir.file("Objects.orb"), Pictures(3), OrbFormat::Rgb565));
        WriteClaimingLibrary(dir.file("Objects2.orb"), 70000);
        ASSERT_TRUE(WriteOrbLibrary(dir.file("Objects3.orb"), Pictures(20), OrbFormat::Rgb565));
        WriteClaimingLibrary(dir.file("Objects5.orb"), -5);
        ASSERT_TRUE(WriteOrbLibrary(dir.file("Objects6.orb"), {}, OrbFormat::Rgb565));
        ASSERT_TRUE(WriteOrbLibrary(dir.file("objects9.orb"), Pictures(4), OrbFormat::Palette8));
        session = std::make_unique<EditorSession>(host);
        session->formCreate(dir.path().string());
        session->formShow();
    }
    ObjectBrowser& browser() { return session->objectBrowser(); }
    void placeAt(int col, int row, ShiftState s = {}) {
        session->mouseDownAtCell(MouseButton::Left, s, col, row);
    }

    test::TempDir dir;
    test::RecordingHost host;
    std::unique_ptr<EditorSession> session;
};

TEST_F(ObjectBrowserTest, StartsOnTheFirstLibraryAtHalfSize) {
    EXPECT_EQ(browser().libraryIndex(), 0);
    EXPECT_FALSE(browser().normalSize());
    EXPECT_EQ(browser().currentColumn(), 0);
    EXPECT_FALSE(browser().shown());
    browser().formShow();
    EXPECT_TRUE(browser().shown());
    EXPECT_EQ(browser().columnCount(), 3);
    EXPECT_EQ(browser().columnWidth(), 24);
    EXPECT_EQ(browser().pictureScale(), 0.5);
    EXPECT_EQ(browser().selectedObjectNumber(), 0);
}

TEST_F(ObjectBrowserTest, EachListIndexShowsItsLibrary) {
    struct Case {
        int index;
        int library;     // LibraryIndex afterwards
        int columns;
        int pictures;    // the count the cells are tested against
    };
    const Case cases[] = {
        {0, 0, 3, 3},
        {1, 1, 65535, 70000},  // the rest cannot be picked
        {2, 2, 20, 20},        // "20000~29999" is Objects3.orb
        {3, 3, 1, 0},          // missing file: one empty column
        {4, 4, 1, -5},         // a negative header count
        {5, 5, 1, 0},          // no pictures
        {8, 8, 4, 4},          // objects9.orb, an extra library
        {9, 9, 1, 0},          // an extra library that was not created
        {14, 14, 1, 0},
        {15, 14, 1, 0},        // out of the list: nothing changes
        {-1, 14, 1, 0},        // no selection
        {7, 7, 1, 0},          // Objects8.orb, missing here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        browser().cbOrbIndexListChange(c.index);
        EXPECT_EQ(browser().libraryIndex(), c.library);
        EXPECT_EQ(browser().columnCount(), c.columns);
        EXPECT_EQ(browser().pictureCount(), c.pictures);
        EXPECT_EQ(browser().showsPicture(0), c.pictures > 0);
        EXPECT_FALSE(browser().showsPicture(-1));
        EXPECT_EQ(browser().currentColumn(), 0);
        EXPECT_EQ(browser().selectedObjectNumber(), c.pictures > 0 ? c.library * 65535 : -1);
    }
    browser().cbOrbIndexListChange(9);
    EXPECT_EQ(browser().library(), nullptr);
    browser().cbOrbIndexListChange(8);
    EXPECT_EQ(browser().library(), session->libraries().extra(0));
}

TEST_F(ObjectBrowserTest, ThirdListItemColumnTwelvePlacesObjectsThreePictureTwelve) {
    browser().cbOrbIndexListChange(2);
    browser().objGridClick(12);
    EXPECT_EQ(session->tools().drawTarget, DrawTarget::Object);
    EXPECT_EQ(browser().selectedObjectNumber(), 2 * 65535 + 12);
    placeAt(30, 40);
    EXPECT_EQ(session->doc().grid.getObjectNumber(30, 40), 2 * 65535 + 12);
    EXPECT_EQ(session->doc().grid.at(30, 40).frontObject, 13);
    EXPECT_EQ(session->doc().grid.at(30, 40).objectLibrary, 2);
}

TEST_F(ObjectBrowserTest, SeventyThousandPicturesGiveTheLastColumnOnly) {
    browser().cbOrbIndexListChange(1);
    browser().objGridClick(65534);
    EXPECT_EQ(browser().selectedObjectNumber(), 65535 + 65534);
    session->tileDetailClick(0, 0);
    for (int beside : {65535, 70000, -1}) { // no such column: no cell is hit
        browser().objGridClick(beside);
        EXPECT_EQ(browser().currentColumn(), 65534);
        EXPECT_EQ(session->tools().drawTarget, DrawTarget::BigTile);
    }
    session->drawTargetItemClicked(DrawTarget::Object);
    EXPECT_TRUE(browser().showsPicture(65534));
    placeAt(1, 1);
    // Stored as 65535 + 65534 + 1 = 2 * 65535: picture index 0 of library 2,
    // which still reads back as the number placed.
    EXPECT_EQ(session->doc().grid.at(1, 1).frontObject, 0);
    EXPECT_EQ(session->doc().grid.at(1, 1).objectLibrary, 2);
    EXPECT_EQ(session->doc().grid.getObjectNumber(1, 1), 65535 + 65534);
}

TEST_F(ObjectBrowserTest, ClickOnAnEmptyColumnSwitchesTheTargetAndSelectsNothing) {
    session->tileDetailClick(0, 0); // big tiles, Block mode
    browser().cbOrbIndexListChange(5);
    browser().objGridClick(0);
    EXPECT_EQ(session->tools().drawTarget, DrawTarget::Object);
    EXPECT_EQ(browser().selectedObjectNumber(), -1);
    placeAt(2, 2);
    EXPECT_EQ(session->doc().grid.at(2, 2).frontObject, 0);
    EXPECT_TRUE(session->doc().modified);
}

TEST_F(ObjectBrowserTest, FewerColumnsKeepTheCurrentColumnInside) {
    browser().cbOrbIndexListChange(2);
    browser().objGridClick(15);
    browser().cbOrbIndexListChange(0); // 3 pictures
    EXPECT_EQ(browser().currentColumn(), 2);
    EXPECT_EQ(browser().selectedObjectNumber(), 2);
    browser().cbOrbIndexListChange(2); // more columns again: the column stays
    EXPECT_EQ(browser().currentColumn(), 2);
    EXPECT_EQ(browser().selectedObjectNumber(), 2 * 65535 + 2);
}

TEST_F(ObjectBrowserTest, NormalSizeScalesAtOnceAndWidensAtTheNextShowing) {
    browser().formShow();
    session->setObjectViewNormalSize(true);
    EXPECT_TRUE(browser().normalSize());
    EXPECT_EQ(browser().pictureScale(), 1.0);
    EXPECT_EQ(browser().columnWidth(), 24);
    browser().formShow();
    EXPECT_EQ(browser().columnWidth(), 48);
    session->setObjectViewNormalSize(false);
    EXPECT_EQ(browser().pictureScale(), 0.5);
    EXPECT_EQ(browser().columnWidth(), 48);
    browser().cbOrbIndexListChange(2); // a library change runs the showing step
    EXPECT_EQ(browser().columnWidth(), 24);
}
