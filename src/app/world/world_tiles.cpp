/*
 * Keeps a picture of the whole world for the World window: one coarse base image with successively
 * halved levels built from it, plus finer tiles for the segments in view. A thread pool draws
 * tiles through a shared WorldTileSource and sends each result back, queued, to the window thread.
 * There finished() copies the result in and shrinks it into the levels. A generation counter,
 * bumped by reset(), makes late results from a previous project drop out. File changes, seen
 * through a settled directory watcher and a polling look, mark drawn tiles stale and re-plan the
 * queue.
 */
#include "app/world/world_tiles.h"

#include "core/segments/segment_files.h"

#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cstring>

namespace mapedit {
namespace {

// The base picture stays below 32 MB: larger worlds get a coarser one (at
// 1/512 a segment is 3 x 2 pixels, and the largest project fits).
constexpr int64_t kBaseMaxPixels = int64_t(8) << 20;
// The upper bound for baseDivisor_ in reset(): doubling stops here even if the pixel limit is
// still exceeded.
constexpr int kCoarsestBase = 512;
// Finer tiles the view does not show any more are dropped beyond this.
constexpr size_t kFineBudget = size_t(8) << 20;
// Segments read and kept: three rows of a wide world and some.
constexpr size_t kCellsKept = 200;
// A save comes as several events: one look after they settle.
constexpr int kSettleMs = 150;
// Files written in place, or in folders that tell nothing, are seen by a
// look this often.
constexpr int kPollMs = 1000;
// Looks at the files go before the drawing waiting in the pool.
constexpr int kLookPriority = 1;
// The base is halved down to about this width.
constexpr int kSmallestLevel = 200;
// The fill for every pixel not yet drawn, in the base and in each level.
const QRgb kNotDrawn = qRgb(0xD8, 0xD8, 0xD8);

} // namespace

WorldTiles::WorldTiles(std::string libraryFolder, QObject* parent)
    : QObject(parent), libraryFolder_(std::move(libraryFolder)), watcher_(new QFileSystemWatcher(this)),
      settle_(new QTimer(this)), poll_(new QTimer(this)) {
    // max keeps the pool at one thread or more, whatever idealThreadCount reports.
    pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    // The window thread comes first: drawing waits for input, not the reverse.
    pool_.setThreadPriority(QThread::LowPriority);
    settle_->setSingleShot(true);
    settle_->setInterval(kSettleMs);
    // Once a burst of events settles, this looks at the files and tells the window that the folder
    // changed.
    connect(settle_, &QTimer::timeout, this, [this] {
        lookSoon();
        emit folderChanged();
    });
    // Each directory event restarts the single-shot settle timer, so a whole burst leads to a
    // single look.
    connect(watcher_, &QFileSystemWatcher::directoryChanged, settle_, qOverload<>(&QTimer::start));
    poll_->setInterval(kPollMs);
    connect(poll_, &QTimer::timeout, this, &WorldTiles::lookSoon);
}

// Queued jobs are dropped and running ones are awaited, because their lambdas use this.
WorldTiles::~WorldTiles() {
    queue_.clear();
    pool_.clear();
    pool_.waitForDone();
}

// --- The project ----------------------------------------------------------------

void WorldTiles::setPlace(const ProjectPlace& place) {
    // Nothing is done for the same place once a source exists; while source_ is still null, the
    // place is always taken and reset.
    if (source_ && place == files_.place()) return;
    // The old folder's watch is dropped before switching; watch() adds the new folder only while
    // the tiles are active.
    if (!watcher_->directories().isEmpty()) watcher_->removePaths(watcher_->directories());
    files_ = WorldFiles(place);
    reset();
    if (active_) {
        rescan();
        watch();
    }
}

void WorldTiles::reset() {
    // Bumping the generation makes every job still running for the old project discard its result
    // in finished().
    ++generation_;
    queue_.clear();
    inFlight_.clear();
    fine_.clear();
    const ProjectPlace& place = files_.place();
    const int count = files_.count();
    baseTiles_.assign(size_t(count), Tile{});
    baseDrawn_ = 0;
    looking_ = false;
    unreadable_.assign(size_t(count), std::string());
    drawCount_ = 0;
    baseDivisor_ = 32;
    // For example, with 100 by 100 segments at divisor 32: 100 * 60 * 100 * 40 = 24,000,000, which
    // is above 8,388,608, so the divisor doubles to 64. Then 100 * 30 * 100 * 20 = 6,000,000 fits,
    // and 64 is kept.
    while (baseDivisor_ < kCoarsestBase &&
           int64_t(place.cols) * (1920 / baseDivisor_) * place.rows * (1280 / baseDivisor_) > kBaseMaxPixels)
        baseDivisor_ *= 2;
    if (count > 0) {
        const QSize tile = WorldTileSource::tileSize(baseDivisor_);
        // The base holds one tile per segment, laid out as the world's grid of columns and rows.
        base_ = QImage(place.cols * tile.width(), place.rows * tile.height(), QImage::Format_RGB32);
        base_.fill(kNotDrawn);
    } else {
        base_ = QImage();
    }
    levels_.clear();
    levels_.push_back(base_);
    // Each level halves the one above, rounding up, until its width is at most kSmallestLevel; a
    // base 1000 pixels wide gives levels of 500, 250 and then 125.
    while (!base_.isNull() && levels_.back().width() > kSmallestLevel && levels_.back().height() > 1) {
        const QImage& above = levels_.back();
        QImage level((above.width() + 1) / 2, (above.height() + 1) / 2, QImage::Format_RGB32);
        level.fill(kNotDrawn);
        levels_.push_back(std::move(level));
    }
    // A fresh source is made on each reset; each job holds its own shared_ptr copy, so an old
    // source lives until its last job ends.
    source_ = std::make_shared<WorldTileSource>(place, libraryFolder_, kCellsKept);
    emit progressChanged();
}

void WorldTiles::setActive(bool on) {
    if (active_ == on) return;
    active_ = on;
    if (on) {
        rescan();
        watch();
        poll_->start();
        return;
    }
    // Going inactive drops only queued work; jobs already in flight finish, and finished() still
    // takes their results.
    queue_.clear();
    settle_->stop();
    poll_->stop();
    if (!watcher_->directories().isEmpty()) watcher_->removePaths(watcher_->directories());
}

// --- Files --------------------------------------------------------------------------

const FileStamp& WorldTiles::stamp(int col, int row) const { return files_.stamp(files_.indexOf(col, row)); }

const std::string& WorldTiles::unreadableReason(int col, int row) const {
    // Indexed by segment; finished() sets it after each draw, and it is empty when the segment was
    // readable.
    return unreadable_[size_t(files_.indexOf(col, row))];
}

bool WorldTiles::staleNow(const std::vector<TileSource>& sources) const {
    // A tile is stale when any file it was drawn from now has a different stamp from the current
    // one.
    return std::any_of(sources.begin(), sources.end(),
                       [this](const TileSource& s) { return s.stamp != files_.stamp(s.index); });
}

void WorldTiles::rescan() {
    if (files_.count() == 0) return;
    takeChanges(files_.rescan());
}

void WorldTiles::lookSoon() {
    // At most one look runs at a time: looking_ is cleared when the look's result arrives, or by
    // reset(), since an old look's answer is then dropped.
    if (!active_ || looking_ || files_.count() == 0) return;
    looking_ = true;
    pool_.start(
        [this, place = files_.place(), generation = generation_] {
            // The stamps are read on a pool thread; the shared_ptr carries them into the queued
            // lambda, so files_ is touched only on the window thread.
            auto stamps = std::make_shared<WorldFiles::Stamps>(WorldFiles::Look(place));
            QMetaObject::invokeMethod(
                this,
                [this, stamps, generation] {
                    if (generation != generation_) return; // a project shown before
                    looking_ = false;
                    // files_.take installs the new stamps, and the indices it returns go to
                    // takeChanges.
                    if (active_) takeChanges(files_.take(std::move(*stamps)));
                },
                Qt::QueuedConnection);
        },
        kLookPriority);
}

void WorldTiles::takeChanges(const std::vector<int>& changed) {
    // Only a non-empty change list re-checks the drawn tiles; plan() and startJobs() run either
    // way, so activation also fills the queue.
    if (!changed.empty()) {
        for (Tile& tile : baseTiles_)
            if (tile.drawn && staleNow(tile.sources)) tile.stale = true;
        for (auto& [key, tile] : fine_)
            if (tile.drawn && staleNow(tile.sources)) tile.stale = true;
    }
    plan();
    startJobs();
    emit progressChanged();
}

void WorldTiles::watch() {
    const std::string& folder = files_.place().folder;
    if (!active_ || folder.empty()) return;
    const QString dir = QString::fromStdString(folder);
    // Only one folder is watched at a time, and only if it exists as a directory.
    if (watcher_->directories().isEmpty() && QFileInfo(dir).isDir()) watcher_->addPath(dir);
}

// --- Drawing ------------------------------------------------------------------------

bool WorldTiles::baseDrawn(int col, int row) const { return baseTiles_[size_t(files_.indexOf(col, row))].drawn; }

const QImage* WorldTiles::fineTile(int col, int row, int divisor) const {
    // Only drawn tiles are handed out; an entry that tileFor made for a job not yet finished gives
    // null.
    auto it = fine_.find(Key{divisor, files_.indexOf(col, row)});
    return it != fine_.end() && it->second.drawn ? &it->second.image : nullptr;
}

void WorldTiles::setWanted(int divisor, const QRect& segments) {
    // A coarser view than the base is clamped to baseDivisor_, and so is served by the base alone.
    divisor = std::min(divisor, baseDivisor_);
    const QRect inWorld = segments.intersected(QRect(0, 0, files_.place().cols, files_.place().rows));
    if (divisor == wantedDivisor_ && inWorld == wantedSegments_) return;
    wantedDivisor_ = divisor;
    wantedSegments_ = inWorld;
    // useClock_ ticks once for each new view; fine tiles in view take it as their last use, which
    // dropFineTiles sorts by.
    ++useClock_;
    if (wantedDivisor_ < baseDivisor_)
        for (int row = inWorld.top(); row <= inWorld.bottom(); ++row)
            for (int col = inWorld.left(); col <= inWorld.right(); ++col)
                if (auto it = fine_.find(Key{divisor, files_.indexOf(col, row)}); it != fine_.end())
                    it->second.used = useClock_;
    plan();
    startJobs();
    emit progressChanged();
}

WorldTiles::Tile* WorldTiles::tileFor(const Key& key) {
    if (key.divisor == baseDivisor_) return &baseTiles_[size_t(key.index)];
    // operator[] creates an empty fine tile when none exists for the key.
    return &fine_[key];
}

bool WorldTiles::needed(const Key& key) {
    // A key that is being drawn is never queued a second time.
    if (inFlight_.count(key)) return false;
    if (key.divisor == baseDivisor_) {
        const Tile& tile = baseTiles_[size_t(key.index)];
        return !tile.drawn || tile.stale;
    }
    auto it = fine_.find(key);
    return it == fine_.end() || !it->second.drawn || it->second.stale;
}

// The segments shown first (at the finer scale wanted, then in the base),
// nearest the middle of the view first; then the rest of the base row by row,
// so that the segments read for one row serve the next.
void WorldTiles::plan() {
    queue_.clear();
    if (!active_ || files_.count() == 0) return;
    const QRect& shown = wantedSegments_;
    if (wantedDivisor_ < baseDivisor_ && !shown.isEmpty()) {
        std::vector<Key> fine;
        for (int row = shown.top(); row <= shown.bottom(); ++row)
            for (int col = shown.left(); col <= shown.right(); ++col)
                if (const Key key{wantedDivisor_, files_.indexOf(col, row)}; needed(key)) fine.push_back(key);
        // Half a segment is taken off so the point falls on a segment index: a view 3 wide
        // starting at col 0 has centre 1.5, giving middle 1.0, the middle segment.
        const QPointF middle = QRectF(shown).center() - QPointF(0.5, 0.5);
        const auto distance = [&](const Key& k) {
            const QPointF d = QPointF(files_.colOf(k.index), files_.rowOf(k.index)) - middle;
            return d.x() * d.x() + d.y() * d.y();
        };
        // A stable sort keeps row order among segments at equal distance from the middle.
        std::stable_sort(fine.begin(), fine.end(),
                         [&](const Key& a, const Key& b) { return distance(a) < distance(b); });
        queue_.insert(queue_.end(), fine.begin(), fine.end());
    }
    for (int row = shown.top(); row <= shown.bottom(); ++row)
        for (int col = shown.left(); col <= shown.right(); ++col)
            if (const Key key{baseDivisor_, files_.indexOf(col, row)}; needed(key)) queue_.push_back(key);
    // Then the rest of the base follows in index order; segments in view were already queued by
    // the loop above.
    for (int i = 0; i < files_.count(); ++i)
        if (!shown.contains(files_.colOf(i), files_.rowOf(i)))
            if (const Key key{baseDivisor_, i}; needed(key)) queue_.push_back(key);
}

void WorldTiles::startJobs() {
    // One job more than threads, so that none waits for the window thread.
    const size_t most = size_t(pool_.maxThreadCount()) + 1;
    while (active_ && inFlight_.size() < most && !queue_.empty()) {
        const Key key = queue_.front();
        queue_.pop_front();
        // The queue may hold keys that were drawn or started since plan() ran.
        if (!needed(key)) continue;
        inFlight_.insert(key);
        // A tile shown now is drawn again only if its cells changed.
        const Tile* tile = nullptr;
        if (key.divisor == baseDivisor_) tile = &baseTiles_[size_t(key.index)];
        else if (auto it = fine_.find(key); it != fine_.end()) tile = &it->second;
        std::shared_ptr<const std::vector<TileSource>> previous;
        // The previous sources are copied for the job to compare against; a tile never drawn
        // passes null.
        if (tile && tile->drawn) previous = std::make_shared<const std::vector<TileSource>>(tile->sources);
        const int col = files_.colOf(key.index), row = files_.rowOf(key.index);
        // The source, stamps and generation are captured by value, so the job stays
        // self-consistent even if the project changes while it runs.
        pool_.start([this, source = source_, stamps = files_.stamps(), key, col, row, previous,
                     generation = generation_] {
            const WorldTile tile = source->draw(col, row, key.divisor, *stamps, previous.get());
            QMetaObject::invokeMethod(
                this, [this, key, generation, tile] { finished(key, generation, tile); }, Qt::QueuedConnection);
        });
    }
}

void WorldTiles::finished(Key key, uint64_t generation, WorldTile drawn) {
    // This check comes before touching inFlight_, because reset() already emptied it for the new
    // project.
    if (generation != generation_) return; // a project shown before
    inFlight_.erase(key);
    const int col = files_.colOf(key.index), row = files_.rowOf(key.index);
    unreadable_[size_t(key.index)] = drawn.readable ? std::string() : drawn.reason;
    Tile& tile = *tileFor(key);
    if (!drawn.image.isNull()) {
        if (key.divisor == baseDivisor_) {
            const QImage& from = drawn.image;
            const int x = col * from.width(), y = row * from.height();
            // levels_[0] is attached again right after the copy, so level 0 and base_ share pixels
            // again.
            levels_[0] = QImage(); // base_ alone: writing to it copies nothing
            for (int line = 0; line < from.height(); ++line)
                std::memcpy(base_.scanLine(y + line) + size_t(x) * 4, from.constScanLine(line), size_t(from.width()) * 4);
            levels_[0] = base_;
            shrinkIntoLevels(QRect(x, y, from.width(), from.height()));
            // A base tile is counted only the first time it is drawn; redrawing a stale one does
            // not count it again.
            if (!tile.drawn) ++baseDrawn_;
        } else {
            tile.image = drawn.image;
            tile.used = useClock_;
        }
        tile.drawn = true;
        ++drawCount_;
    }
    // The sources are kept even when no image came back, so staleness is judged from the latest
    // attempt.
    tile.sources = std::move(drawn.sources);
    tile.stale = staleNow(tile.sources); // its files changed again meanwhile
    // A tile that is stale again goes to the front of the queue, to be drawn next.
    if (tile.stale) queue_.push_front(key);
    if (!drawn.image.isNull()) emit tileReady(col, row, key.divisor);
    dropFineTiles();
    startJobs();
    emit progressChanged();
}

// Each pixel of a level is the mean of the (up to) four below it.
void WorldTiles::shrinkIntoLevels(QRect pixels) {
    // The changed rectangle is halved at each level, so only the affected pixels are recomputed.
    for (size_t k = 1; k < levels_.size(); ++k) {
        const QImage& above = levels_[k - 1];
        QImage& level = levels_[k];
        // Halving the corners: base pixels 180..239 map to 90..119 in level 1, then to 45..59 in
        // level 2.
        pixels = QRect(QPoint(pixels.left() / 2, pixels.top() / 2), QPoint(pixels.right() / 2, pixels.bottom() / 2))
                     .intersected(level.rect());
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            const auto* row0 = reinterpret_cast<const QRgb*>(above.constScanLine(2 * y));
            // min() repeats the last row or column at an odd edge, so a lone pixel averages with
            // itself.
            const auto* row1 = reinterpret_cast<const QRgb*>(above.constScanLine(std::min(2 * y + 1, above.height() - 1)));
            auto* out = reinterpret_cast<QRgb*>(level.scanLine(y));
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                const int x0 = 2 * x, x1 = std::min(2 * x + 1, above.width() - 1);
                const QRgb a = row0[x0], b = row0[x1], c = row1[x0], d = row1[x1];
                // Adding 2 before dividing by 4 rounds the mean of the four pixels to the nearest
                // value.
                out[x] = qRgb((qRed(a) + qRed(b) + qRed(c) + qRed(d) + 2) / 4,
                              (qGreen(a) + qGreen(b) + qGreen(c) + qGreen(d) + 2) / 4,
                              (qBlue(a) + qBlue(b) + qBlue(c) + qBlue(d) + 2) / 4);
            }
        }
    }
}

// Adds up every fine tile's bytes; tiles in view, or being drawn, are never candidates for
// dropping.
void WorldTiles::dropFineTiles() {
    size_t bytes = 0;
    std::vector<std::pair<uint64_t, Key>> spare;
    for (const auto& [key, tile] : fine_) {
        bytes += size_t(tile.image.sizeInBytes());
        const bool shown = key.divisor == wantedDivisor_ &&
                           wantedSegments_.contains(files_.colOf(key.index), files_.rowOf(key.index));
        if (!shown && !inFlight_.count(key)) spare.emplace_back(tile.used, key);
    }
    // Sorted by last use, the least recently used tiles are erased first until the total is within
    // kFineBudget.
    std::sort(spare.begin(), spare.end());
    for (const auto& [used, key] : spare) {
        if (bytes <= kFineBudget) break;
        bytes -= size_t(fine_[key].image.sizeInBytes());
        fine_.erase(key);
    }
}

// --- Progress -----------------------------------------------------------------------

int WorldTiles::total() const {
    // The fine tiles in view are counted on top of every base tile.
    const int fine = wantedDivisor_ < baseDivisor_ ? wantedSegments_.width() * wantedSegments_.height() : 0;
    return files_.count() + fine;
}

int WorldTiles::done() const {
    // baseDrawn_ plus the drawn fine tiles in view, so done() reaches total() when both are
    // complete.
    int n = baseDrawn_;
    if (wantedDivisor_ < baseDivisor_)
        for (int row = wantedSegments_.top(); row <= wantedSegments_.bottom(); ++row)
            for (int col = wantedSegments_.left(); col <= wantedSegments_.right(); ++col)
                if (fineTile(col, row, wantedDivisor_)) ++n;
    return n;
}

size_t WorldTiles::pictureBytes() const {
    size_t bytes = 0;
    // levels_[0] shares base_'s pixels, so the base is counted once, through the levels.
    for (const QImage& level : levels_) bytes += size_t(level.sizeInBytes());
    for (const auto& [key, tile] : fine_) bytes += size_t(tile.image.sizeInBytes());
    return bytes;
}

} // namespace mapedit
