#include "app/segments/segment_window.h"

#include "app/widgets/window_placement.h"
#include "app/world/world_window.h"
#include "core/session/editor_session.h"

#include <QAbstractTableModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace mapedit {

// The names are made when a cell is shown, so a large project costs nothing.
class SegmentNameModel : public QAbstractTableModel {
public:
    explicit SegmentNameModel(const SegmentProject& project, QObject* parent)
        : QAbstractTableModel(parent), project_(project) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : project_.rowCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : project_.colCount();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        return QString::fromStdString(project_.cellName(index.column(), index.row()));
    }
    void reload() {
        beginResetModel();
        endResetModel();
    }

private:
    const SegmentProject& project_;
};

namespace {

constexpr int kCellWidth = 120;
constexpr int kCellHeight = 40;
// The key of the place the user last moved the window to.
const char* const kPlaceKey = "segments/geometry";

} // namespace

SegmentWindow::SegmentWindow(EditorSession& session, QWidget* parent)
    : QWidget(parent, Qt::Tool), session_(session),
      project_(session.segments()) {
    setWindowTitle(tr("Segments"));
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
    grid_->setFixedSize(3 * kCellWidth + frame + bar, 3 * kCellHeight + frame + bar);
    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { readScroll(); });
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { readScroll(); });

    // Fields and buttons in a grid that takes the room their texts need.
    auto* form = new QGridLayout;
    form->setHorizontalSpacing(8);
    form->setVerticalSpacing(6);
    auto field = [this, form](int row, const char* label, const std::string& text) {
        form->addWidget(new QLabel(tr(label), this), row, 0);
        auto* edit = new QLineEdit(QString::fromStdString(text), this);
        edit->setFixedWidth(90);
        form->addWidget(edit, row, 1);
        return edit;
    };
    edIdent_ = field(0, QT_TR_NOOP("识别号"), project_.edIdent);
    edCol_ = field(1, QT_TR_NOOP("列数目"), project_.edCol);
    edRow_ = field(2, QT_TR_NOOP("行数目"), project_.edRow);
    connect(edIdent_, &QLineEdit::textEdited, this,
            [this](const QString& t) { project_.edIdent = t.toStdString(); });
    connect(edCol_, &QLineEdit::textEdited, this,
            [this](const QString& t) { project_.edCol = t.toStdString(); });
    connect(edRow_, &QLineEdit::textEdited, this,
            [this](const QString& t) { project_.edRow = t.toStdString(); });

    struct ButtonItem {
        const char* text;
        void (SegmentWindow::*handler)();
        int row, col;
    };
    const ButtonItem buttons[] = {
        {QT_TR_NOOP("新建"), &SegmentWindow::newClicked, 0, 2},
        {QT_TR_NOOP("打开"), &SegmentWindow::openClicked, 0, 3},
        {QT_TR_NOOP("保存"), &SegmentWindow::saveClicked, 1, 2},
        {QT_TR_NOOP("进行编辑"), &SegmentWindow::editClicked, 1, 3},
        {QT_TR_NOOP("保存编辑方案"), &SegmentWindow::saveSegmentsClicked, 2, 2},
        {QT_TR_NOOP("取消数据编辑"), &SegmentWindow::cancelClicked, 2, 3},
    };
    for (const ButtonItem& b : buttons) {
        auto* button = new QPushButton(tr(b.text), this);
        form->addWidget(button, b.row, b.col);
        connect(button, &QPushButton::clicked, this, b.handler);
    }
    // After the specified buttons: the whole project as one picture.
    auto* world = new QPushButton(tr("World"), this);
    form->addWidget(world, 3, 3);
    connect(world, &QPushButton::clicked, this, &SegmentWindow::showWorld);
    form->setColumnMinimumWidth(2, 86);
    form->setColumnMinimumWidth(3, 86);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    layout->addWidget(grid_, 0, Qt::AlignLeft);
    layout->addLayout(form);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // A tool window of the main window, like this one, but not inside it:
    // Edit hides this one.
    world_ = new WorldWindow(session_, [this](int col, int row) { moveWindowTo(col, row); }, parentWidget());
}

SegmentWindow::~SegmentWindow() {
    // Without a main window to own it, the World window goes with this one.
    if (world_ && !world_->parent()) delete world_;
}

QPushButton* SegmentWindow::button(const QString& text) const {
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == text || b->text() == tr(text.toUtf8().constData())) return b;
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

void SegmentWindow::openProject(const QString& path) {
    project_.openProjectFile(path.toStdString()); // a file it cannot read is reported
    refresh();
    show();
    raise();
}

void SegmentWindow::saveClicked() {
    project_.btnSaveClick(); // a file it cannot write is reported
    refresh();
}

void SegmentWindow::editClicked() {
    if (project_.btnEditClick()) hide();
    refresh();
}

void SegmentWindow::saveSegmentsClicked() { project_.btnSaveSegsClick(); }

void SegmentWindow::cancelClicked() {
    project_.btnCancelClick();
    hide();
}

void SegmentWindow::moveWindowTo(int col, int row) {
    if (project_.moveWindowTo(col, row)) hide();
    refresh();
}

void SegmentWindow::showWorld() {
    world_->show();
    world_->raise();
    world_->activateWindow();
}

void SegmentWindow::moveWindowClicked(SegmentDirection direction) {
    if (!session_.doc().segmentEditing) return;
    if (project_.moveWindow(direction)) hide();
    refresh();
}

// --- Showing the project -----------------------------------------------------------

void SegmentWindow::refresh() {
    syncing_ = true;
    edIdent_->setText(QString::fromStdString(project_.edIdent));
    edCol_->setText(QString::fromStdString(project_.edCol));
    edRow_->setText(QString::fromStdString(project_.edRow));
    model_->reload();
    syncing_ = false;
    applyScroll();
    world_->refresh();
}

// Scrolls the grid to the project's top-left cell; where the grid cannot
// scroll that far, the project takes the grid's top-left cell instead.
void SegmentWindow::applyScroll() {
    syncing_ = true;
    grid_->doItemsLayout();
    grid_->horizontalScrollBar()->setValue(project_.leftCol());
    grid_->verticalScrollBar()->setValue(project_.topRow());
    syncing_ = false;
    if (isVisible()) readScroll();
}

void SegmentWindow::readScroll() {
    if (syncing_) return;
    project_.scrollTo(grid_->horizontalScrollBar()->value(), grid_->verticalScrollBar()->value());
}

void SegmentWindow::showEvent(QShowEvent* event) {
    if (!placed_) placeFirstTime();
    QWidget::showEvent(event);
    applyScroll();
}

// --- Where the window stands -----------------------------------------------------

// Where the user last put it; otherwise at the top right of the main window's
// map view, below the menus and the tool bar, like the palettes along the
// right edge.
void SegmentWindow::placeFirstTime() {
    if (!RestorePlace(this, kPlaceKey)) {
        if (const QRect client = MainClientArea(parentWidget()); client.isValid())
            PlaceAtClientRight(this, client);
        else
            PlaceAtScreenRight(this, 20, 90);
    }
    placedAt_ = pos();
    placed_ = true;
}

void SegmentWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (isVisible() && placed_ && pos() != placedAt_) RememberPlace(this, kPlaceKey);
}

} // namespace mapedit
