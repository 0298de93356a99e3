#pragma once
// The pictures of a whole segment project kept for the World window, drawn on
// worker threads so that the window never waits for them.
//
// The base picture is the whole world at 1/baseDivisor() (32 for worlds of
// up to some thousands of segments), one tile per segment, drawn first in
// the segments the view shows and then row by row. Finer tiles (1/16 .. 1/2
// of the full size) are drawn only for the segments the view shows at a
// finer scale, and kept while they fit a budget. Every tile remembers the
// files and cells it was drawn from: when a file changes on disk only the
// tiles whose cells changed are drawn again. The project folder is watched
// (every writer of the editor replaces a segment file, which the folder
// tells at once), and the files are looked at every second besides, off the
// window thread, for writers that write a file in place and for folders whose
// file system tells nothing (network shares).

#include "core/segments/world_files.h"
#include "render/world_tile.h"

#include <QFileSystemWatcher>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QThreadPool>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace mapedit {

class WorldTiles : public QObject {
    Q_OBJECT
public:
    // The pictures use the image libraries of `libraryFolder`.
    explicit WorldTiles(std::string libraryFolder, QObject* parent = nullptr);
    ~WorldTiles() override;

    // The project to show; the same place again changes nothing.
    void setPlace(const ProjectPlace& place);
    const ProjectPlace& place() const { return files_.place(); }
    // Off: no drawing and no watching (the window is hidden); on: the files
    // are looked at again and the drawing goes on.
    void setActive(bool on);
    bool active() const { return active_; }

    // --- Pictures --------------------------------------------------------------
    const QImage& base() const { return base_; }
    int baseDivisor() const { return baseDivisor_; }
    // The base picture halved `level` times (0: the base itself), each pixel
    // the mean of the four below it: what the view shows the world from
    // when it is smaller than the base.
    const QImage& baseLevel(int level) const { return levels_[size_t(level)]; }
    int baseLevels() const { return int(levels_.size()); }
    bool baseDrawn(int col, int row) const;
    // The view shows `segments` at 1/divisor: those tiles are drawn first (a
    // divisor at or above the base's asks for the base only).
    void setWanted(int divisor, const QRect& segments);
    // The tile of a segment at a finer scale; null when none was drawn yet
    // (a tile whose files changed is given until it is drawn again).
    const QImage* fineTile(int col, int row, int divisor) const;

    // --- Files -----------------------------------------------------------------
    // What the last look at the segment's file showed.
    const FileStamp& stamp(int col, int row) const;
    // Why a segment file that is there could not be read (empty: it could).
    const std::string& unreadableReason(int col, int row) const;
    // Looks at every file now (the watcher does so by itself).
    void rescan();
    // Looks at every file on a worker thread; the changes are taken when
    // the look is done.
    void lookSoon();

    // --- Progress ----------------------------------------------------------------
    // Tiles of the base and of the wanted finer scale drawn, of those wanted.
    int done() const;
    int total() const;
    bool complete() const { return done() == total(); }
    // Nothing waits to be drawn or checked again, nothing is being drawn.
    bool idle() const { return queue_.empty() && inFlight_.empty(); }
    // Tiles drawn since the place was set (checks that found a tile's cells
    // unchanged do not count).
    int drawCount() const { return drawCount_; }
    // Bytes of the pictures kept.
    size_t pictureBytes() const;

signals:
    // A new picture of the segment at 1/divisor is there.
    void tileReady(int col, int row, int divisor);
    void progressChanged();
    // Something changed in the project folder (a segment file, or any other
    // file: hold files lie there too).
    void folderChanged();

private:
    struct Key {
        int divisor, index;
        auto operator<=>(const Key&) const = default;
    };
    struct Tile {
        QImage image; // fine tiles only; the base's pixels are in base_
        std::vector<TileSource> sources;
        bool drawn = false;
        bool stale = false; // its files changed since
        uint64_t used = 0;  // fine tiles: last wanted, for the budget
    };

    void reset();
    void takeChanges(const std::vector<int>& changed);
    void shrinkIntoLevels(QRect pixels);
    void plan();
    void startJobs();
    void finished(Key key, uint64_t generation, WorldTile tile);
    Tile* tileFor(const Key& key);
    bool needed(const Key& key);
    bool staleNow(const std::vector<TileSource>& sources) const;
    void dropFineTiles();
    void watch();

    std::string libraryFolder_;
    WorldFiles files_;
    std::shared_ptr<WorldTileSource> source_;
    QThreadPool pool_;
    QFileSystemWatcher* watcher_;
    QTimer* settle_; // changes come in bursts: one look after them
    QTimer* poll_;
    bool looking_ = false;
    bool active_ = false;
    uint64_t generation_ = 0;

    int baseDivisor_ = 32;
    QImage base_;
    std::vector<QImage> levels_; // levels_[0] shares base_
    std::vector<Tile> baseTiles_;
    int baseDrawn_ = 0;
    std::map<Key, Tile> fine_;
    std::vector<std::string> unreadable_;

    int wantedDivisor_ = 0;
    QRect wantedSegments_;
    uint64_t useClock_ = 0;
    std::deque<Key> queue_;
    std::set<Key> inFlight_;
    int drawCount_ = 0;
};

} // namespace mapedit
