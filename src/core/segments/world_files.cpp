/*
 * Maps a project's cols x rows segments, row after row, to file names and paths, and keeps the
 * stamps from the last look at them. Look reads a stamp for every file, and take compares those
 * stamps with the kept ones and returns the indices that differ.
 */
#include "core/segments/world_files.h"

#include "core/segments/project_file.h"
#include "core/segments/segment_files.h"

#include <algorithm>

namespace mapedit {

WorldFiles::WorldFiles(ProjectPlace place) : place_(std::move(place)) {
    // Negative sizes become 0, so count() and the stamps vector are never negative in size.
    place_.cols = std::max(0, place_.cols);
    place_.rows = std::max(0, place_.rows);
    stamps_ = std::make_shared<const Stamps>(size_t(count()));
}

std::string WorldFiles::name(int index) const { return SegmentName(place_.ident, colOf(index), rowOf(index)); }

std::string WorldFiles::path(int index) const {
    return place_.folder.empty() ? std::string() : SegmentPath(place_.folder, name(index));
}

WorldFiles::Stamps WorldFiles::Look(const ProjectPlace& place) {
    const WorldFiles files(place);
    Stamps stamps(size_t(files.count()));
    for (int i = 0; i < files.count(); ++i) {
        if (place.folder.empty()) stamps[size_t(i)].state = FileStamp::State::Missing;
        else stamps[size_t(i)] = StampOfFile(files.path(i));
    }
    return stamps;
}

std::vector<int> WorldFiles::take(Stamps stamps) {
    std::vector<int> changed;
    if (stamps.size() != size_t(count())) return changed; // a look at another project
    for (int i = 0; i < count(); ++i)
        if (!scanned_ || stamps[size_t(i)] != (*stamps_)[size_t(i)]) changed.push_back(i);
    // The vector is replaced, not changed in place, so a vector handed out earlier by stamps()
    // stays as it was.
    stamps_ = std::make_shared<const Stamps>(std::move(stamps));
    scanned_ = true;
    return changed;
}

} // namespace mapedit
