/*
 * Lists the open regions of the session's conflict set, then its near warnings, in a tree whose
 * rows carry a region index and the region's centre in cells as item data. Each change of the
 * conflict resolution calls refresh through its changed callback. Refresh rebuilds the rows, keeps
 * the chosen region chosen, rewrites the summary, and updates the button states and the map
 * outlines. It raises the dock when a conflicts file becomes active or stale. The take buttons,
 * Keep and Let go all end in session_.conflicts().take with a region index or kAllRegions.
 */
#include "app/docks/conflicts_dock.h"

#include "app/map_view/conflict_outlines.h"
#include "app/map_view/map_view.h"
#include "core/session/editor_session.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <set>

namespace mapedit {
namespace {

// A non-negative value is an index into set.regions(). Near rows store -1, which chosenRegion,
// take and takeCut treat as no region.
constexpr int kRegionRole = Qt::UserRole;      // index of the region, -1 for a near warning
// Kept on the row so rowClicked can centre the view without looking the region up again.
constexpr int kCentreRole = Qt::UserRole + 1;  // the region's middle, in cells

// Column order of both button rows: buttons at place i act for kSides[i], and takeButton searches
// this same array.
constexpr MergeSide kSides[3] = {MergeSide::Ours, MergeSide::Theirs, MergeSide::Base};

// Writes the top-left cell, and adds an en dash and the bottom-right cell only for groups of more
// than one cell. For example, left 3, top 5, right 4, bottom 5 gives "3,5–4,5".
QString where(const CellGroup& g) {
    QString text = QString("%1,%2").arg(g.left).arg(g.top);
    if (g.right != g.left || g.bottom != g.top) text += QString("\u2013%1,%2").arg(g.right).arg(g.bottom);
    return text;
}

// Members are indices into entries. The std::set sorts the layers and drops duplicates, so two
// members on one layer give one name.
QString layersOf(const CellGroup& g, const std::vector<MergeConflict>& entries) {
    std::set<int> layers;
    for (size_t i : g.members) layers.insert(int(entries[i].layer));
    QStringList names;
    for (int l : layers) names << LayerName(RegionLayer(l));
    return names.join(", ");
}

} // namespace

ConflictsDock::ConflictsDock(EditorSession& session, MapView& view, QWidget* parent)
    : QDockWidget(tr("Conflicts"), parent), session_(session), view_(view) {
    setObjectName("ConflictsDock"); // the name its place is remembered by
    list_ = new QTreeWidget(this);
    list_->setHeaderLabels({tr("Cells"), tr("Layers"), tr("Kind")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    summary_ = new QLabel(this);
    summary_->setWordWrap(true);
    auto* buttons = new QGridLayout;
    buttons->addWidget(new QLabel(tr("Region:"), this), 0, 0);
    buttons->addWidget(new QLabel(tr("All:"), this), 1, 0);
    const QString texts[3] = {tr("Take ours"), tr("Take theirs"), tr("Take base")};
    // The region and all rows share their texts; only the place i decides the side.
    for (int i = 0; i < 3; ++i) {
        regionButtons_[i] = new QPushButton(texts[i], this);
        allButtons_[i] = new QPushButton(texts[i], this);
        buttons->addWidget(regionButtons_[i], 0, i + 1);
        buttons->addWidget(allButtons_[i], 1, i + 1);
        // i is captured by value, so each button keeps its own side after the loop ends.
        connect(regionButtons_[i], &QPushButton::clicked, this, [this, i] { take(kSides[i], false); });
        connect(allButtons_[i], &QPushButton::clicked, this, [this, i] { take(kSides[i], true); });
    }
    buttons->addWidget(new QLabel(tr("Cut off:"), this), 2, 0);
    keepButton_ = new QPushButton(tr("Keep"), this);
    keepButton_->setToolTip(tr("Keep these changes: the map grows back to the size of the side that made them"));
    letGoButton_ = new QPushButton(tr("Let go"), this);
    letGoButton_->setToolTip(tr("Let these changes go with the part of the map the merged size leaves out"));
    buttons->addWidget(keepButton_, 2, 1);
    buttons->addWidget(letGoButton_, 2, 2);
    connect(keepButton_, &QPushButton::clicked, this, [this] { takeCut(true); });
    connect(letGoButton_, &QPushButton::clicked, this, [this] { takeCut(false); });
    discardButton_ = new QPushButton(tr("Discard the List"), this);
    // This button is visible only while the list is stale, as set in refresh.
    connect(discardButton_, &QPushButton::clicked, this, [this] { session_.conflicts().discardStale(); });
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(list_, 1);
    column->addWidget(summary_);
    column->addLayout(buttons);
    column->addWidget(discardButton_);
    setWidget(body);
    // Must exist before the refresh call below, which calls outlines_->refresh().
    outlines_ = new ConflictOutlines(session_, view_);
    connect(list_, &QTreeWidget::itemClicked, this, &ConflictsDock::rowClicked);
    // A click only moves the view; the enabled buttons follow the selection.
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &ConflictsDock::updateButtons);
    // Assigns the conflict resolution's one changed callback, so every later change reruns
    // refresh.
    session_.conflicts().changed = [this] { refresh(); };
    refresh();
}

QPushButton* ConflictsDock::takeButton(MergeSide side, bool all) const {
    for (int i = 0; i < 3; ++i)
        if (kSides[i] == side) return all ? allButtons_[i] : regionButtons_[i];
    return nullptr;
}

void ConflictsDock::refresh() {
    const ConflictSet& set = session_.conflicts().set();
    int selected = -1;
    // Reads the chosen region before clear() deletes the items, so the same region can be chosen
    // again. A near row gives -1, which matches no region row.
    if (QTreeWidgetItem* item = list_->currentItem()) selected = item->data(0, kRegionRole).toInt();
    list_->clear();
    const auto add = [this](const CellGroup& g, const QString& layers, const QString& kind, int region) {
        auto* item = new QTreeWidgetItem(list_, {where(g), layers, kind});
        item->setData(0, kRegionRole, region);
        // This is the centre of the inclusive cell range. Left 2 and right 5 give (2+5+1)/2 = 4.0,
        // the middle of cells 2 to 5.
        item->setData(0, kCentreRole, QPointF((g.left + g.right + 1) / 2.0, (g.top + g.bottom + 1) / 2.0));
        return item;
    };
    for (size_t r = 0; r < set.regions().size(); ++r) {
        // Closed regions get no row, but open rows still store the original index r, so it stays
        // valid in set.regions().
        if (!set.regionOpen(r)) continue;
        // Cut rows name the side whose changes the merged size cut off.
        const QString kind = set.regionKind(r) == ConflictKind::Cut
                                 ? (set.cutSide(r) == MergeSide::Ours ? tr("cut off (ours)") : tr("cut off (theirs)"))
                                 : tr("conflict");
        QTreeWidgetItem* item = add(set.regions()[r], layersOf(set.regions()[r], set.file().conflicts), kind, int(r));
        if (int(r) == selected) list_->setCurrentItem(item);
    }
    // Near rows come after all region rows and carry -1, so the region buttons and Keep/Let go
    // stay disabled for them.
    for (const CellGroup& g : set.nearRegions()) add(g, layersOf(g, set.file().near), tr("near"), -1);
    list_->viewport()->update();
    const size_t open = set.openRegionCount();
    discardButton_->setVisible(session_.conflicts().stale());
    // Stale is tested before active, so an out-of-date list shows its warning whatever active()
    // reports.
    if (session_.conflicts().stale())
        summary_->setText(tr("The conflicts list beside this map is out of date: the map has changed since the "
                             "list was written, so its old values are not used."));
    else if (!session_.conflicts().active())
        summary_->setText(tr("No conflicts file is open."));
    else if (open == 0)
        summary_->setText(tr("No conflicts left; saving the map removes its conflicts file."));
    else
        summary_->setText(tr("%n region(s) with conflicts left", "", int(open)));
    updateButtons();
    outlines_->refresh();
    // The dock shows and raises only on the step from not showing to showing. A later refresh does
    // not bring it back after the user has closed it.
    const bool showing = session_.conflicts().active() || session_.conflicts().stale();
    if (showing && !wasActive_) {
        show();
        raise();
    }
    wasActive_ = showing;
}

int ConflictsDock::chosenRegion() const {
    const QTreeWidgetItem* item = list_->currentItem();
    return item ? item->data(0, kRegionRole).toInt() : -1;
}

void ConflictsDock::updateButtons() {
    const int region = chosenRegion();
    // A cut region disables the three region take buttons and enables Keep and Let go instead.
    const bool cut = region >= 0 && session_.conflicts().set().regionKind(size_t(region)) == ConflictKind::Cut;
    // The all buttons depend only on whether any conflict is open, not on the chosen row.
    const bool any = session_.conflicts().set().openCount() > 0;
    for (int i = 0; i < 3; ++i) {
        regionButtons_[i]->setEnabled(region >= 0 && !cut);
        allButtons_[i]->setEnabled(any);
    }
    keepButton_->setEnabled(cut);
    letGoButton_->setEnabled(cut);
}

void ConflictsDock::takeCut(bool keep) {
    const int region = chosenRegion();
    const ConflictSet& set = session_.conflicts().set();
    // Without a row, on a near row, or on a region that is not cut off, this does nothing.
    if (region < 0 || set.regionKind(size_t(region)) != ConflictKind::Cut) return;
    const MergeSide changer = set.cutSide(size_t(region));
    // Keep takes the side that made the changes; Let go takes the other of ours and theirs, never
    // base.
    const MergeSide other = changer == MergeSide::Ours ? MergeSide::Theirs : MergeSide::Ours;
    session_.conflicts().take(size_t(region), keep ? changer : other);
}

void ConflictsDock::rowClicked(QTreeWidgetItem* item) {
    const QPointF cell = item->data(0, kCentreRole).toPointF();
    const double zoom = session_.view().zoomRate;
    // A cell is 48 by 32 pixels at zoom 1. For example, a centre of (10.5, 4.0) at zoom 2 centres
    // the view on (1008, 256).
    view_.centerOn(QPointF(cell.x() * 48 * zoom, cell.y() * 32 * zoom));
}

void ConflictsDock::take(MergeSide side, bool all) {
    // For all, the region index is replaced by kAllRegions.
    size_t region = ConflictSet::kAllRegions;
    if (!all) {
        const QTreeWidgetItem* item = list_->currentItem();
        // Without a row, or on a near row (-1), nothing is taken.
        if (!item || item->data(0, kRegionRole).toInt() < 0) return;
        region = size_t(item->data(0, kRegionRole).toInt());
    }
    session_.conflicts().take(region, side);
}

void ConflictsDock::resolveConflicts() {
    ConflictResolution& conflicts = session_.conflicts();
    const std::string& map = session_.doc().fileName;
    // Loads only when nothing is active, the map has a file name, and no segment is being edited.
    // A failed load shows its reason and still reaches the check below.
    if (!conflicts.active() && !map.empty() && !session_.doc().segmentEditing) {
        if (FileResult loaded = conflicts.loadBeside(map); !loaded) session_.host().showWarning(loaded.reason);
    }
    // A stale list also counts, so the dock opens to offer Discard even when nothing is active.
    if (!conflicts.active() && !conflicts.stale()) {
        session_.host().showMessage(tr("There is no conflicts file beside this map.").toStdString());
        return;
    }
    show();
    raise();
}

} // namespace mapedit
