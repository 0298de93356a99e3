/*
 * Builds the "Objects" tool window: a library list and a picture-number finder sit above an
 * ObjectGrid that shows the session's object browser. Each user action goes to the browser first:
 * a library choice, a column click or a picture looked up by number. After that the grid is
 * refreshed, so it takes up the browser's new column count, width and current column.
 */
#include "app/palettes/object_browser_window.h"

#include "app/palettes/object_grid.h"
#include "app/palettes/palette_finder.h"
#include "app/widgets/window_placement.h"
#include "core/session/editor_session.h"

#include <QComboBox>
#include <QScrollBar>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace mapedit {
namespace {

// The list index, 0 to 6, is what cbOrbIndexListChange receives.
const char* const kLibraryItems[] = {"0~9999",      "10000~19999", "20000~29999", "30000~39999",
                                     "40000~49999", "50000~59999", "60000~69999"};

} // namespace

ObjectBrowserWindow::ObjectBrowserWindow(EditorSession& session, QWidget* parent)
    : QWidget(parent, Qt::Tool), session_(session),
      list_(new QComboBox(this)), grid_(new ObjectGrid(session.objectBrowser(), this)) {
    setWindowTitle(tr("Objects"));
    list_->setObjectName("CbOrbIndexList");
    grid_->setObjectName("ObjGrid");
    for (const char* item : kLibraryItems) list_->addItem(item);
    list_->setCurrentIndex(0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The number field beside the list, so that the one row of pictures
    // keeps its height.
    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    top->addWidget(list_, 1);
    // The finder calls showPicture with the typed number and receives its true or false result.
    auto* finder = new PaletteFinder(tr("Picture number"), [this](int picture) { return showPicture(picture); }, this);
    finder->setMaximumWidth(140);
    top->addWidget(finder);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    resize(620, 163);
    // PlaceAtMapRight is given the offsets 20 and 600.
    PlaceAtMapRight(this, 20, 600);
    connect(list_, &QComboBox::currentIndexChanged, this, &ObjectBrowserWindow::libraryChosen);
    connect(grid_, &ObjectGrid::columnClicked, this, &ObjectBrowserWindow::columnClicked);
}

QScrollBar* ObjectBrowserWindow::scrollBar() const { return grid_->scrollBar(); }

void ObjectBrowserWindow::showEvent(QShowEvent* event) {
    // The browser is told about the show before refresh reads its state.
    session_.objectBrowser().formShow();
    grid_->refresh();
    QWidget::showEvent(event);
}

// A picture of the library shown, chosen as a click on it would.
bool ObjectBrowserWindow::showPicture(int picture) {
    if (!session_.objectBrowser().showsPicture(picture)) return false;
    // columnClicked refreshes the grid with the browser's new state before showColumn scrolls, so
    // the scroll works against the updated range.
    columnClicked(picture);
    grid_->showColumn(picture);
    return true;
}

void ObjectBrowserWindow::libraryChosen(int index) {
    session_.objectBrowser().cbOrbIndexListChange(index);
    grid_->refresh();
}

void ObjectBrowserWindow::columnClicked(int col) {
    session_.objectBrowser().objGridClick(col);
    grid_->refresh();
}

} // namespace mapedit
