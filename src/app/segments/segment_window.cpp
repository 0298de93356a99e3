/*
 * Shows a segment project as a three-by-three view onto its grid of segment names; fields and
 * buttons pass each action to the session's SegmentProject and then redraw from it. Cells get a
 * tint and tool tip from the holds listed for the project's folder, re-read on a folder notice,
 * every five seconds while shown and after each refresh; a slower timer refreshes this editor's
 * holds and reports lost ones. Scroll bars and the project's top-left cell follow each other both
 * ways, with syncing_ muting the bars while code moves them. A World window shows the whole
 * project, and the window's last place is remembered.
 */
#include "app/segments/segment_window.h"

#include "app/widgets/window_placement.h"
#include "app/world/world_window.h"
#include "core/segments/segment_holds.h"
#include "core/session/editor_session.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDir>
#include <QFileSystemWatcher>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <map>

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
        // Every cell shows its name; the tint and tool tip come only from a hold on that name, and
        // other roles stay empty.
        if (!index.isValid()) return {};
        if (role == Qt::DisplayRole) return QString::fromStdString(project_.cellName(index.column(), index.row()));
        if (role != Qt::BackgroundRole && role != Qt::ToolTipRole) return {};
        // Holds are looked up by segment name, so a cell without one keeps the default look.
        const auto it = holds_.find(project_.cellName(index.column(), index.row()));
        if (it == holds_.end()) return {};
        const Shown& held = it->second;
        if (role == Qt::BackgroundRole) {
            // A hold whose editor is gone gets no tint, only a tool tip saying the segment is
            // free.
            if (!held.live) return {};
            return held.mine ? QColor(205, 225, 250) : QColor(250, 200, 150);
        }
        const QString since = QString::fromStdString(HoldTimeText(held.hold.since));
        // This editor's own hold needs no user or host in its tip.
        if (held.mine) return SegmentWindow::tr("Held by this editor since %1").arg(since);
        const QString who = QString::fromStdString(held.hold.user), where = QString::fromStdString(held.hold.host);
        if (!held.live)
            return SegmentWindow::tr("Left held by %1 on %2 since %3; that editor is gone, so it is free")
                .arg(who, where, since);
        return SegmentWindow::tr("Held by %1 on %2 since %3").arg(who, where, since);
    }
    void reload() {
        beginResetModel();
        endResetModel();
    }
    // The holds of the project's folder, as this editor judges them.
    void setHolds(const std::vector<SegmentHold>& holds, const HoldEnvironment& env, const std::string& self) {
        std::map<std::string, Shown> shown;
        // Keyed by segment, so of two holds on one name the later in the list wins; liveness and
        // ownership are judged once here, not at each paint.
        for (const SegmentHold& h : holds) shown[h.segment] = {h, HoldIsLive(h, env), h.editor == self};
        // An unchanged picture sends no signal, so the five-second look does not repaint the grid.
        if (shown == holds_) return;
        holds_ = std::move(shown);
        // An empty project has no index to bound the range, so nothing is sent; otherwise the
        // whole grid learns that only tints and tips changed.
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                             {Qt::BackgroundRole, Qt::ToolTipRole});
    }

private:
    struct Shown {
        SegmentHold hold;
        bool live = false;
        bool mine = false;
        // The defaulted comparison lets setHolds compare whole maps; it needs SegmentHold to
        // compare as well.
        bool operator==(const Shown&) const = default;
    };
    const SegmentProject& project_;
    // The last judged holds, by segment name; empty until the first showHolds.
    std::map<std::string, Shown> holds_;
};

namespace {

constexpr int kCellWidth = 120;
constexpr int kCellHeight = 40;
// The key of the place the user last moved the window to.
const char* const kPlaceKey = "segments/geometry";
// Holds of other editors come and go (and their editors die) unseen by the
// folder's notices: the tints are read again this often while shown.
constexpr int kHoldsLookMs = 5000;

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
    // Fixed, so the layout cannot stretch the grid into showing a fourth row or column.
    grid_->setFixedSize(3 * kCellWidth + frame + bar, 3 * kCellHeight + frame + bar);
    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { readScroll(); });
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { readScroll(); });

    // Fields and buttons in a grid that takes the room their texts need.
    auto* form = new QGridLayout;
    form->setHorizontalSpacing(8);
    form->setVerticalSpacing(6);
    // The label goes through tr() here at run time; QT_TR_NOOP at each call only marks the text
    // for translation.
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
        void (SegmentWindow::*handler)();
        int row, col;
    };
    // Columns 2 and 3 hold the buttons beside the label and field columns 0 and 1, three rows
    // each.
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
    // Row 3, column 3: below the last button of the second column.
    form->addWidget(world, 3, 3);
    connect(world, &QPushButton::clicked, this, &SegmentWindow::showWorld);
    // Both button columns keep at least 86 pixels, however short a translated text is.
    form->setColumnMinimumWidth(2, 86);
    form->setColumnMinimumWidth(3, 86);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    layout->addWidget(grid_, 0, Qt::AlignLeft);
    layout->addLayout(form);
    // The window takes exactly the layout's size and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    refreshTimer_ = new QTimer(this);
    // Runs whether or not the window is shown, so holds are refreshed while it is hidden during
    // editing; only the redrawing of tints waits for visibility.
    refreshTimer_->setInterval(int(kHoldRefreshSeconds) * 1000);
    connect(refreshTimer_, &QTimer::timeout, this, &SegmentWindow::refreshHolds);
    refreshTimer_->start();
    holdsTimer_ = new QTimer(this);
    holdsTimer_->setInterval(kHoldsLookMs);
    connect(holdsTimer_, &QTimer::timeout, this, [this] {
        // A hidden window skips the look; showEvent catches up when it appears.
        if (isVisible()) showHolds();
    });
    holdsTimer_->start();
    folderWatch_ = new QFileSystemWatcher(this);
    // A change in the folder redraws at once rather than at the next look; the watched folder
    // itself is chosen in watchProjectFolder, called by showHolds.
    connect(folderWatch_, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (isVisible()) showHolds();
    });

    // A tool window of the main window, like this one, but not inside it:
    // Edit hides this one.
    world_ = new WorldWindow(session_, [this](int col, int row) { moveWindowTo(col, row); }, parentWidget());
    // World asks for other editors' live holds through heldByOthers whenever it needs them.
    world_->setHeldSegmentsSource([this] { return heldByOthers(); });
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
    // Unlike openClicked, the path comes from the caller, and the window is shown and raised
    // afterwards.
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
    // A true result means editing started, and the window steps aside.
    if (project_.btnEditClick()) hide();
    refresh();
}

void SegmentWindow::saveSegmentsClicked() { project_.btnSaveSegsClick(); }

// --- Holds --------------------------------------------------------------------

void SegmentWindow::showHolds() {
    // Points the folder watcher at the current project first, so a project opened since the last
    // look is watched.
    watchProjectFolder();
    const std::vector<SegmentHold> holds =
        project_.projectDir.empty() ? std::vector<SegmentHold>() : ListHolds(project_.projectDir);
    model_->setHolds(holds, project_.holdEnvironment(), project_.holder().editorId());
}

// The segments another live editor holds, for the World window's tint.
std::vector<HeldSegment> SegmentWindow::heldByOthers() const {
    // Lists the holds afresh instead of using the model's, since World may ask while this window
    // is hidden and the model is not kept current then.
    std::vector<HeldSegment> out;
    if (project_.projectDir.empty()) return out;
    std::map<std::string, SegmentHold> byName;
    // Keyed by segment name, so the later of two holds on one name wins.
    for (SegmentHold& h : ListHolds(project_.projectDir)) byName[h.segment] = std::move(h);
    if (byName.empty()) return out;
    const std::string self = project_.holder().editorId();
    // Walks every cell, so the cost grows with the project, but only once some hold exists.
    for (int row = 0; row < project_.rowCount(); ++row)
        for (int col = 0; col < project_.colCount(); ++col) {
            const auto it = byName.find(project_.cellName(col, row));
            // Skipped: a cell with no hold, a hold of this editor, or one whose editor is gone.
            if (it == byName.end() || it->second.editor == self || !HoldIsLive(it->second, project_.holdEnvironment()))
                continue;
            const SegmentHold& h = it->second;
            // E.g. a live hold by user u on host h on the cell at column 2, row 1 gives {2, 1, "u
            // on h since <its time>"}.
            out.push_back({col, row,
                           tr("%1 on %2 since %3")
                               .arg(QString::fromStdString(h.user), QString::fromStdString(h.host),
                                    QString::fromStdString(HoldTimeText(h.since)))});
        }
    return out;
}

void SegmentWindow::refreshHolds() {
    // refresh() returns the names of segments this editor held until another editor took them.
    const std::vector<std::string> lost = project_.holder().refresh();
    if (!lost.empty()) {
        QStringList names;
        for (const std::string& name : lost) names << QString::fromStdString(name);
        // The loss is reported for 30 seconds only when the parent is a main window; otherwise it
        // goes unsaid.
        if (auto* main = qobject_cast<QMainWindow*>(parentWidget()))
            main->statusBar()->showMessage(
                tr("Another editor took over segments this editor held: %1").arg(names.join(", ")), 30000);
    }
    if (isVisible()) showHolds();
}

void SegmentWindow::watchProjectFolder() {
    const QString folder = QDir::cleanPath(QString::fromStdString(project_.projectDir));
    const QStringList now = folderWatch_->directories();
    // Nothing to do when exactly the current folder is watched, or nothing is watched and there is
    // no project; cleaned paths keep a trailing slash from counting as a change.
    if (project_.projectDir.empty() ? now.isEmpty() : now == QStringList{folder}) return;
    if (!now.isEmpty()) folderWatch_->removePaths(now);
    // A folder that does not exist yet is not watched; the next showHolds tries again.
    if (!project_.projectDir.empty() && QDir(folder).exists()) folderWatch_->addPath(folder);
}

void SegmentWindow::cancelClicked() {
    project_.btnCancelClick();
    hide();
}

void SegmentWindow::moveWindowTo(int col, int row) {
    // A true result means the project started editing there, and the window steps aside as Edit
    // does.
    if (project_.moveWindowTo(col, row)) hide();
    refresh();
}

void SegmentWindow::showWorld() {
    // Raising and activating bring World to the front even when it is already open behind other
    // windows.
    world_->show();
    world_->raise();
    world_->activateWindow();
}

void SegmentWindow::moveWindowClicked(SegmentDirection direction) {
    // Moves are ignored unless the session is editing segments.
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
    // The tints and the World picture are rebuilt from the new project as well.
    showHolds();
    world_->refresh();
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
    // is 2, so leftCol 4 becomes 2. Only while shown, since showEvent runs this again.
    if (isVisible()) readScroll();
}

void SegmentWindow::readScroll() {
    // Only the user's scrolling reaches the project.
    if (syncing_) return;
    project_.scrollTo(grid_->horizontalScrollBar()->value(), grid_->verticalScrollBar()->value());
}

void SegmentWindow::showEvent(QShowEvent* event) {
    // Placed once, before the base show, so the window first appears already in its place.
    if (!placed_) placeFirstTime();
    QWidget::showEvent(event);
    // Catches up with the scroll position and holds, which are not kept current while hidden.
    applyScroll();
    showHolds();
}

// --- Where the window stands -----------------------------------------------------

// Where the user last put it; otherwise at the top right of the main window's
// map view, below the menus and the tool bar, like the palettes along the
// right edge.
void SegmentWindow::placeFirstTime() {
    if (!RestorePlace(this, kPlaceKey)) {
        // With no stored place, the main window's map area is used when known, otherwise the
        // screen's right side.
        if (const QRect client = MainClientArea(parentWidget()); client.isValid())
            PlaceAtClientRight(this, client);
        else
            PlaceAtScreenRight(this, 20, 90);
    }
    // The automatic place is noted so that moveEvent does not store it as the user's choice.
    placedAt_ = pos();
    placed_ = true;
}

void SegmentWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Only moves made while shown, after placing and away from the automatic place are remembered,
    // so the moves made by placing and showing are not stored.
    if (isVisible() && placed_ && pos() != placedAt_) RememberPlace(this, kPlaceKey);
}

} // namespace mapedit
