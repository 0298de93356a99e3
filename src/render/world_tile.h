#pragma once
// The picture of a whole segment project drawn one segment (one tile) at a
// time, at 1/divisor of the full size (divisor 8: the overview export's 6 x 4
// pixels a cell). A tile holds every draw of the export that touches its
// segment, in the export's order, so tiles put side by side are the export's
// picture pixel for pixel.
//
// WorldTileSource is shared by the threads that draw tiles: it has libraries
// of its own (the editor's belong to the window thread) read under one lock,
// the pictures of each scale made so far, and the segment files read.
//
//   WorldTileSource source(place, libraryFolder);
//   WorldFiles files(place);
//   files.rescan();
//   WorldTile tile = source.draw(col, row, 8, *files.stamps());

#include "core/images/library_set.h"
#include "core/segments/segment_cells_cache.h"
#include "core/segments/world_files.h"
#include "core/segments/world_tile_sources.h"
#include "render/overview_pictures.h"

#include <QImage>
#include <QSize>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace mapedit {

struct WorldTile {
    // (1920 / divisor) x (1280 / divisor) pixels; null when the cells it
    // would be drawn from are those of the picture it replaces.
    QImage image;
    std::vector<TileSource> sources;
    // The tile's own segment file: its stamp, and why it could not be read.
    FileStamp stamp;
    bool readable = true;
    std::string reason;
};

class WorldTileSource {
public:
    // Opens the image libraries of `libraryFolder` (empty: the current folder).
    WorldTileSource(ProjectPlace place, const std::string& libraryFolder, size_t cellsKept = 512);

    const ProjectPlace& place() const { return files_.place(); }
    // Pixels of one tile at a divisor (1, 2, 4, ... 128).
    static QSize tileSize(int divisor) { return {1920 / divisor, 1280 / divisor}; }

    // Draws segment (col, row) at 1/divisor from the files as `stamps` saw
    // them. With `previous` (the sources of the picture shown now) and the
    // cells it was drawn from unchanged, no picture is made. Any thread.
    WorldTile draw(int col, int row, int divisor, const WorldFiles::Stamps& stamps,
                   const std::vector<TileSource>* previous = nullptr);

    // Every tile at 1/divisor put together: the whole picture, for checks.
    QImage drawAll(int divisor, const WorldFiles::Stamps& stamps);

    const SegmentCellsCache& cells() const { return cells_; }

private:
    OverviewPictures& picturesFor(int divisor); // under libraryLock_

    WorldFiles files_; // for the paths; its stamps are not used
    std::mutex libraryLock_;
    LibrarySet libraries_;
    std::map<int, std::unique_ptr<OverviewPictures>> pictures_;
    SegmentCellsCache cells_;
};

} // namespace mapedit
