/*
 * Shows a segment project as a three-by-three view onto its grid of segment names, beside three
 * fields and six buttons that hand each action to the session's SegmentProject and then redraw
 * from it. The grid's scroll bars and the project's top-left cell follow each other both ways:
 * user scrolling calls scrollTo, and refresh or showing scrolls the grid to the project, with
 * syncing_ muting the bars meanwhile. The project is held by reference and must outlive the
 * window.
 */
#include "app/segment_window.h"

#include "core/session/editor_session.h"

#include <QAbstractTableModel>
#include <algorithm>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

namespace mapedit {

// The names are made when a cell is shown, so a large project costs nothing.
class SegmentNameModel : public QAbstractTableModel {
public:
    explicit SegmentNameModel(const SegmentProject& project, QObject* parent)
        : QAbstractTableModel(parent), project_(project) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        // A flat table: only the invisible root has rows and columns, no cell has children.
        return parent.isValid() ? 0 : project_.rowCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : project_.colCount();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        // cellName takes the column first, then the row.
        return QString::fromStdString(project_.cellName(index.column(), index.row()));
    }
    void reload() {
        // A reset with nothing in between makes the view drop its cached counts and names and ask
        // the project again.
        beginResetModel();
        endResetModel();
    }

private:
    const SegmentProject& project_;
};

namespace {

constexpr int kCellWidth = 120;
constexpr int kCellHeight = 40;

QLineEdit* Field(QWidget* parent, const char* label, const std::string& text, int y) {
    (new QLabel(QString::fromUtf8(label), parent))->setGeometry(16, y + 3, 60, 16);
    auto* edit = new QLineEdit(QString::fromStdString(text), parent);
    edit->setGeometry(80, y, 90, 22);
    return edit;
}

} // namespace

SegmentWindow::SegmentWindow(EditorSession& session, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), session_(session),
      project_(session.segments()) {
    setWindowTitle("Segments");
    model_ = new SegmentNameModel(project_, this);
    grid_ = new QTableView(this);
    grid_->setModel(model_);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setDefaultSectionSize(kCellWidth);
    grid_->verticalHeader()->setDefaultSectionSize(kCellHeight);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    grid_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Exactly three by three cells are visible: scrolling one step moves the
    // top-left cell by one segment.
    const int bar = grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid_);
    const int frame = 2 * grid_->frameWidth();
    // With, say, a 16-pixel scroll bar and a 1-pixel frame this gives 3*120+2+16 = 378 by
    // 3*40+2+16 = 138 pixels.
    grid_->setGeometry(16, 16, 3 * kCellWidth + frame + bar, 3 * kCellHeight + frame + bar);
    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { readScroll(); });
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { readScroll(); });

    // The fields and buttons start 16 pixels below the grid, whatever size the scroll bars gave
    // it.
    const int top = grid_->geometry().bottom() + 16;
    edIdent_ = Field(this, "识别号", project_.edIdent, top);
    edCol_ = Field(this, "列数目", project_.edCol, top + 30);
    edRow_ = Field(this, "行数目", project_.edRow, top + 60);
    // textEdited fires only on typing, not on the setText calls in refresh, so refreshing never
    // writes back into the project.
    connect(edIdent_, &QLineEdit::textEdited, this,
            [this](const QString& t) { project_.edIdent = t.toStdString(); });
    connect(edCol_, &QLineEdit::textEdited, this,
            [this](const QString& t) { project_.edCol = t.toStdString(); });
    connect(edRow_, &QLineEdit::textEdited, this,
            [this](const QString& t) { project_.edRow = t.toStdString(); });

    struct ButtonItem {
        const char* text;
        // A pointer to a member handler, so one table drives all six connects.
        void (SegmentWindow::*handler)();
        int x, y;
    };
    const ButtonItem buttons[] = {
        {"新建", &SegmentWindow::newClicked, 190, top},
        {"打开", &SegmentWindow::openClicked, 280, top},
        {"保存", &SegmentWindow::saveClicked, 190, top + 30},
        {"进行编辑", &SegmentWindow::editClicked, 280, top + 30},
        {"保存编辑方案", &SegmentWindow::saveSegmentsClicked, 190, top + 60},
        {"取消数据编辑", &SegmentWindow::cancelClicked, 280, top + 60},
    };
    for (const ButtonItem& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.text), this);
        button->setGeometry(b.x, b.y, 86, 24);
        connect(button, &QPushButton::clicked, this, b.handler);
    }
    // At least 366 wide, the right edge of the second button column (280 + 86), plus a 16-pixel
    // margin.
    setFixedSize(std::max(grid_->geometry().right(), 366) + 16, top + 100);
}

QPushButton* SegmentWindow::button(const QString& text) const {
    // The first button whose text matches wins; nullptr when none does.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// --- Buttons ------------------------------------------------------------------

void SegmentWindow::newClicked() {
    project_.btnNewClick(); // an unsafe identifier is reported
    refresh();
}

void SegmentWindow::openClicked() {
    project_.btnOpenClick(); // a file it cannot read is reported
    refresh();
}

void SegmentWindow::saveClicked() {
    project_.btnSaveClick(); // a file it cannot write is reported
    refresh();
}

void SegmentWindow::editClicked() {
    // A true result means editing started, and the window steps aside.
    if (project_.btnEditClick()) hide();
    refresh();
}

// No refresh follows, unlike the other buttons.
void SegmentWindow::saveSegmentsClicked() { project_.btnSaveSegsClick(); }

void SegmentWindow::cancelClicked() {
    project_.btnCancelClick();
    // Hidden whatever the project made of the cancel.
    hide();
}

void SegmentWindow::moveWindowClicked(SegmentDirection direction) {
    // Moves are ignored unless the session is editing segments; a true result hides the window as
    // Edit does.
    if (!session_.doc().segmentEditing) return;
    if (project_.moveWindow(direction)) hide();
    refresh();
}

// --- Showing the project -----------------------------------------------------------

void SegmentWindow::refresh() {
    // Setting texts and resetting the model can move the scroll bars; with syncing_ set,
    // readScroll ignores them so the project's cell is not overwritten by a passing value.
    syncing_ = true;
    edIdent_->setText(QString::fromStdString(project_.edIdent));
    edCol_->setText(QString::fromStdString(project_.edCol));
    edRow_->setText(QString::fromStdString(project_.edRow));
    model_->reload();
    syncing_ = false;
    applyScroll();
}

// Scrolls the grid to the project's top-left cell; where the grid cannot
// scroll that far, the project takes the grid's top-left cell instead.
void SegmentWindow::applyScroll() {
    syncing_ = true;
    // Lays out the items now so the scroll ranges match the new row and column counts; otherwise
    // setValue would be clamped to the old range.
    grid_->doItemsLayout();
    grid_->horizontalScrollBar()->setValue(project_.leftCol());
    grid_->verticalScrollBar()->setValue(project_.topRow());
    syncing_ = false;
    // If a value was clamped, the project takes it: with 5 columns and 3 shown, the bar's maximum
    // is 2, so leftCol 4 becomes 2. Only while shown; showEvent runs this again on showing.
    if (isVisible()) readScroll();
}

void SegmentWindow::readScroll() {
    // Only the user's scrolling reaches the project.
    if (syncing_) return;
    project_.scrollTo(grid_->horizontalScrollBar()->value(), grid_->verticalScrollBar()->value());
}

void SegmentWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Catches up with any project change made while the window was hidden.
    applyScroll();
}

} // namespace mapedit
