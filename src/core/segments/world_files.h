#pragma once
// The segment files of a whole project as a view of the whole world follows
// them: where each lies, and what the file system showed of each when it was
// last looked at, so that only segments whose file changed are drawn again.

#include "core/map/file_stamp.h"

#include <memory>
#include <string>
#include <vector>

namespace mapedit {

// A project as the files see it. An empty folder: a project that was never
// saved, whose segments have no files yet.
struct ProjectPlace {
    std::string folder;
    std::string ident;
    int cols = 0;
    int rows = 0;
    bool operator==(const ProjectPlace&) const = default;
};

class WorldFiles {
public:
    using Stamps = std::vector<FileStamp>;

    WorldFiles() = default;
    explicit WorldFiles(ProjectPlace place);

    const ProjectPlace& place() const { return place_; }
    int count() const { return place_.cols * place_.rows; }
    int indexOf(int col, int row) const { return row * place_.cols + col; }
    int colOf(int index) const { return index % place_.cols; }
    int rowOf(int index) const { return index / place_.cols; }
    std::string name(int index) const;
    // Empty when the project has no folder.
    std::string path(int index) const;

    // Looks at every file again; returns the segments whose stamp is not
    // what it was (all of them the first time).
    std::vector<int> rescan() { return take(Look(place_)); }
    // The look by itself (any thread), and taking its stamps as rescan does.
    static Stamps Look(const ProjectPlace& place);
    std::vector<int> take(Stamps stamps);
    // The stamps of the last look, unchanged from then on (threads keep
    // them while a later look makes new ones).
    std::shared_ptr<const Stamps> stamps() const { return stamps_; }
    const FileStamp& stamp(int index) const { return (*stamps_)[size_t(index)]; }

private:
    ProjectPlace place_;
    std::shared_ptr<const Stamps> stamps_ = std::make_shared<const Stamps>();
    bool scanned_ = false;
};

} // namespace mapedit
