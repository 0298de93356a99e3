// The World window: its picture is the overview export's at the same scale,
// missing segments hatched; a file another editor saves is drawn again alone
// (with the neighbours its pictures reach into); a click or a drag of the
// outline moves the segment window through the Segments window's Edit; and
// random file changes and views always end in the pictures a fresh drawing
// gives.

#include "app_fixture.h"
#include "../render/world_fixture.h"

#include "app/segments/segment_window.h"
#include "app/world/world_tiles.h"
#include "app/world/world_view.h"
#include "app/world/world_window.h"
#include "core/segments/segment_world.h"
#include "core/session/segment_editing.h"
#include "core/session/segment_project.h"
#include "render/overview_export.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <set>

using namespace mapedit;
using namespace mapedit::testing;
using namespace mapedit::world_test;

namespace {

SegmentWindow& Segments(AppFixture& f) { return *f.app->windows().segmentWindow; }

// An editor whose folder holds the libraries and a cols x rows project w.mp
// of random cells, opened in the Segments window; the World window shown.
struct WorldFixture {
    std::unique_ptr<MapGrid> grid = std::make_unique<MapGrid>();
    AppFixture f;
    WorldWindow* world = nullptr;

    WorldFixture(int cols, int rows, std::set<std::pair<int, int>> missing = {})
        : f([&](const QString& dir) {
              QVERIFY(WriteLibraries(dir));
              FillRandom(*grid, 0, 0, cols * 40, rows * 40, uint64_t(cols * 100 + rows));
              QVERIFY(WriteWorld(dir, *grid, cols, rows, missing));
          }) {
        f.show();
        Segments(f).openProject(f.dir.filePath("w.mp"));
        world = Segments(f).worldWindow();
        Segments(f).button("World")->click();
        QVERIFY(QTest::qWaitForWindowExposed(world));
    }
    WorldTiles& tiles() { return world->tiles(); }
    WorldView& view() { return world->view(); }
    void waitIdle() { QTRY_VERIFY_WITH_TIMEOUT(tiles().idle(), 20000); }
    std::string file(int col, int row) { return SegmentFile(f.dir.path(), col, row); }
};

// Answers the next modal dialog from inside its own event loop.
template <typename Answer>
void AnswerModal(Answer answer) {
    QTimer::singleShot(0, [answer] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        answer(modal);
    });
}

void ClickSegment(WorldView& view, int col, int row) {
    QTest::mouseClick(&view, Qt::LeftButton, {}, view.segmentRect(col, row).center());
}

} // namespace

class TestWorldWindow : public QObject {
    Q_OBJECT

private slots:
    void opensFromTheSegmentsWindowAndTheShowMenu() {
        AppFixture f;
        f.show();
        WorldWindow* world = Segments(f).worldWindow();
        QVERIFY(world && world->isHidden());
        f.window().findAction("World")->trigger();
        QVERIFY(world->isVisible());
        QCOMPARE(world->windowTitle(), QString("World"));
        world->hide();
        QVERIFY(Segments(f).button("World"));
        Segments(f).button("World")->click();
        QVERIFY(world->isVisible());
        // A project without a folder: every segment hatched, none drawn from a file.
        QCOMPARE(world->tiles().place().cols, 3);
        QCOMPARE(world->tiles().stamp(2, 2).state, FileStamp::State::Missing);
    }

    void pictureIsTheExportAtItsScale() {
        WorldFixture w(3, 2);
        w.world->findChild<QCheckBox*>()->setChecked(false); // no borders
        w.world->resize(900, 600);
        w.view().setZoomStep(WorldView::kOverviewStep);
        w.view().setOrigin({0, 0});
        QCOMPARE(w.view().tileDivisor(), 8);
        w.waitIdle();
        QVERIFY(w.tiles().complete());
        QTRY_VERIFY(w.world->progressLine()->isHidden());

        SegmentWorld world;
        QVERIFY(world.open(w.f.dir.filePath("w.mp").toStdString()).ok);
        QVERIFY(ExportOverview(world, w.f.session().libraries(), w.f.dir.filePath("x.png").toStdString()).ok);
        const QImage exported = QImage(w.f.dir.filePath("x.png")).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(exported.size(), QSize(720, 320));
        const QImage shown = w.view().grab(QRect(QPoint(0, 0), exported.size())).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown, exported);

        // A segment file taken away: hatched there, elsewhere the export of
        // the project without it (pictures of its cells reached out of it).
        QVERIFY(QFile::remove(QString::fromStdString(w.file(1, 1))));
        QVERIFY(ExportOverview(world, w.f.session().libraries(), w.f.dir.filePath("y.png").toStdString()).ok);
        const QImage without = QImage(w.f.dir.filePath("y.png")).convertToFormat(QImage::Format_RGB32);
        w.tiles().rescan();
        w.waitIdle();
        const QImage hatched = w.view().grab(QRect(QPoint(0, 0), exported.size())).toImage().convertToFormat(QImage::Format_RGB32);
        const QRect gone = w.view().segmentRect(1, 1);
        int differing = 0;
        for (int y = 0; y < hatched.height(); ++y)
            for (int x = 0; x < hatched.width(); ++x)
                if (hatched.pixel(x, y) != without.pixel(x, y)) {
                    ++differing;
                    QVERIFY2(gone.contains(x, y), qPrintable(QString("%1,%2").arg(x).arg(y)));
                }
        QVERIFY(differing > gone.width() * gone.height() / 10);
        QVERIFY(without != exported);
        QVERIFY(w.view().describe(1, 1).contains("No segment file"));
    }

    // Only the changed segment is drawn again, however the file is written;
    // cells whose pictures reach a neighbour draw the neighbour too.
    void aChangedFileRedrawsOnlyItsSegment() {
        WorldFixture w(4, 4);
        w.waitIdle();
        struct Case {
            const char* what;
            int x, y;      // cell of the world changed
            bool inPlace;  // written over rather than replaced
            std::set<std::pair<int, int>> redrawn;
        };
        const std::vector<Case> cases = {
            {"saved by an editor", 50, 115, false, {{1, 2}}},
            {"written in place", 130, 20, true, {{3, 0}}},
            {"tall object in a top row", 90, 120, false, {{2, 3}, {2, 2}}},
        };
        for (const Case& c : cases) {
            QSignalSpy ready(&w.tiles(), &WorldTiles::tileReady);
            MapCell& cell = w.grid->at(c.x, c.y);
            cell.frontObject = cell.objectLibrary == 1 && cell.frontObject == 2 ? 4 : 2; // 12 x 900 pixels
            cell.objectLibrary = 1;
            const int col = c.x / 40, row = c.y / 40;
            if (c.inPlace) {
                const std::string temp = w.f.dir.filePath("t.sem").toStdString();
                QVERIFY(SaveSegment(*w.grid, col * 40, row * 40, temp).ok);
                QFile from(QString::fromStdString(temp)), to(QString::fromStdString(w.file(col, row)));
                QVERIFY(from.open(QIODevice::ReadOnly) && to.open(QIODevice::ReadWrite));
                QVERIFY(to.write(from.readAll()) == qint64(kSegmentFileSize));
                to.close();
                QFile::remove(QString::fromStdString(temp));
            } else {
                QVERIFY(SaveSegment(*w.grid, col * 40, row * 40, w.file(col, row)).ok);
            }
            // The watcher sees it; no one asks.
            QVERIFY2(ready.wait(5000), c.what);
            w.waitIdle();
            std::set<std::pair<int, int>> redrawn;
            for (const QList<QVariant>& signal : ready) redrawn.insert({signal[0].toInt(), signal[1].toInt()});
            QVERIFY2(redrawn == c.redrawn, c.what);
        }
    }

    void aClickMovesTheSegmentWindowThroughEdit() {
        WorldFixture w(6, 5);
        EditorSession& session = w.f.session();
        // Not editing yet: a click starts it, the window around the segment.
        ClickSegment(w.view(), 3, 2);
        QVERIFY(session.doc().segmentEditing);
        QCOMPARE(session.segments().originX, 2 * 40);
        QCOMPARE(session.segments().originY, 1 * 40);
        QVERIFY(w.view().editedWindow() == QRect(2, 1, 3, 3));
        QVERIFY(Segments(w.f).isHidden()); // as Edit leaves it
        QCOMPARE(Segments(w.f).grid()->model()->data(Segments(w.f).grid()->model()->index(1, 2)).toString(),
                 QString("W101102"));

        // With changes, the question of Edit comes first: Cancel stays.
        session.doc().grid.at(5, 5).light = 3;
        session.doc().modified = true;
        for (const auto answer : {QMessageBox::Cancel, QMessageBox::No}) {
            AnswerModal([answer](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                QVERIFY(box);
                QCOMPARE(box->text(), QString(kSegmentSaveQuestion));
                box->button(answer)->click();
            });
            ClickSegment(w.view(), 0, 4); // the corner: the window is kept inside
            const bool moved = answer == QMessageBox::No;
            QCOMPARE(session.segments().originX, moved ? 0 : 80);
            QCOMPARE(session.segments().originY, moved ? 80 : 40);
            QCOMPARE(session.doc().modified, !moved);
        }
        // A click where the window already is loads nothing again (and asks
        // nothing: no answer is waiting).
        session.doc().modified = true;
        ClickSegment(w.view(), 1, 3);
        QVERIFY(session.doc().modified);

        // Dragging the outline two segments right moves the window there.
        session.doc().modified = false;
        const QRect outline = w.view().segmentRect(1, 3);
        const int step = w.view().segmentRect(1, 3).width();
        QTest::mousePress(&w.view(), Qt::LeftButton, {}, outline.center());
        QTest::mouseMove(&w.view(), outline.center() + QPoint(step, 0));
        QTest::mouseMove(&w.view(), outline.center() + QPoint(2 * step + 2, 0));
        QTest::mouseRelease(&w.view(), Qt::LeftButton, {}, outline.center() + QPoint(2 * step + 2, 0));
        QCOMPARE(session.segments().originX, 2 * 40);
        QCOMPARE(session.segments().originY, 2 * 40);

        // A project that was never saved: Edit's own refusal.
        Segments(w.f).show();
        Segments(w.f).button("新建")->click();
        QTRY_VERIFY(w.tiles().place().folder.empty());
        const size_t shown = w.f.app->host().shownMessages().size();
        ClickSegment(w.view(), 1, 1);
        QCOMPARE(w.f.app->host().shownMessages().size(), shown + 1);
        QVERIFY(w.f.app->host().shownMessages().back() == kSaveProjectFirstText);
    }

    void heldSegmentsAreTintedWithTheirHolder() {
        WorldFixture w(3, 3);
        w.world->setHeldSegmentsSource([] { return std::vector<HeldSegment>{{2, 1, "ana on host7 since 10:02"}}; });
        QVERIFY(w.view().describe(2, 1).contains("Held by ana on host7 since 10:02"));
        QVERIFY(!w.view().describe(1, 1).contains("Held"));
        w.waitIdle();
        w.world->findChild<QCheckBox*>()->setChecked(false);
        const QImage shown = w.view().grab().toImage();
        w.world->setHeldSegmentsSource({});
        const QImage free = w.view().grab().toImage();
        const QRect held = w.view().segmentRect(2, 1);
        QVERIFY(shown.pixel(held.center()) != free.pixel(held.center()));
        const QRect other = w.view().segmentRect(0, 1);
        QCOMPARE(shown.pixel(other.center()), free.pixel(other.center()));
    }

    // Random saves, removals and views; whenever the drawing is done, the
    // pictures are what a fresh drawing of the files gives.
    void randomChangesEndInAFreshDrawing() {
        for (const uint64_t seed : {1u, 2u, 3u}) {
            WorldFixture w(4, 3, {{3, 2}});
            w.world->resize(700, 500);
            Rng rng{seed};
            QStringList steps;
            for (int i = 0; i < 24; ++i) {
                const int col = int(rng.next(4)), row = int(rng.next(3));
                switch (rng.next(4)) {
                case 0:
                    FillRandom(*w.grid, col * 40 + int(rng.next(40)), row * 40 + int(rng.next(40)), 3, 3, rng.next(1000));
                    QVERIFY(SaveSegment(*w.grid, col * 40, row * 40, w.file(col, row)).ok);
                    steps << QString("save %1,%2").arg(col).arg(row);
                    break;
                case 1:
                    QFile::remove(QString::fromStdString(w.file(col, row)));
                    steps << QString("remove %1,%2").arg(col).arg(row);
                    break;
                case 2: {
                    const int step = WorldView::kFinestStep - int(rng.next(24));
                    w.view().setZoomStep(step, QPointF(rng.next(700), rng.next(450)));
                    steps << QString("zoom %1").arg(step);
                    break;
                }
                default:
                    w.view().setOrigin(QPointF(rng.next(4 * 1920), rng.next(3 * 1280)));
                    steps << "pan";
                }
                if (rng.next(3) != 0) continue;
                w.tiles().rescan();
                w.waitIdle();
                WorldFiles files(w.tiles().place());
                files.rescan();
                WorldTileSource fresh(files.place(), w.f.dir.path().toStdString());
                const QString failing = QString("seed %1: %2").arg(seed).arg(steps.join("; "));
                QVERIFY2(w.tiles().base() == fresh.drawAll(w.tiles().baseDivisor(), *files.stamps()), qPrintable(failing));
                const int divisor = w.view().tileDivisor();
                if (divisor >= w.tiles().baseDivisor()) continue;
                // The tiles shown; others may wait to be drawn again until they are.
                const QRect shown = w.view().visibleSegments();
                for (int r = shown.top(); r <= shown.bottom(); ++r)
                    for (int c = shown.left(); c <= shown.right(); ++c) {
                        const QImage* tile = w.tiles().fineTile(c, r, divisor);
                        QVERIFY2(tile && *tile == fresh.draw(c, r, divisor, *files.stamps()).image, qPrintable(failing));
                    }
                QVERIFY2(w.tiles().complete(), qPrintable(failing));
            }
        }
    }
};

QTEST_MAIN(TestWorldWindow)
#include "tst_world_window.moc"
