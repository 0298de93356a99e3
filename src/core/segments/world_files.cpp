#include "core/segments/world_files.h"

#include "core/segments/project_file.h"
#include "core/segments/segment_files.h"

#include <algorithm>

namespace mapedit {

WorldFiles::WorldFiles(ProjectPlace place) : place_(std::move(place)) {
    place_.cols = std::max(0, place_.cols);
    place_.rows = std::max(0, place_.rows);
    stamps_ = std::make_shared<const Stamps>(size_t(count()));
}

std::string WorldFiles::name(int index) const { return SegmentName(place_.ident, colOf(index), rowOf(index)); }

std::string WorldFiles::path(int index) const {
    return place_.folder.empty() ? std::string() : SegmentPath(place_.folder, name(index));
}

std::vector<int> WorldFiles::rescan() {
    auto now = std::make_shared<Stamps>(size_t(count()));
    std::vector<int> changed;
    for (int i = 0; i < count(); ++i) {
        FileStamp& stamp = (*now)[size_t(i)];
        if (place_.folder.empty()) stamp.state = FileStamp::State::Missing;
        else stamp = StampOfFile(path(i));
        if (!scanned_ || stamp != (*stamps_)[size_t(i)]) changed.push_back(i);
    }
    stamps_ = std::move(now);
    scanned_ = true;
    return changed;
}

} // namespace mapedit
