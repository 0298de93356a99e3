#include "git_diff_command.h"

#include "core/merge/map_diff.h"
#include "core/segments/map_cells_stream.h"

#include <iostream>

namespace mapedit::cli {
namespace {

constexpr char kUsage[] =
    "usage: mapedit-cli git-diff PATH OLD-FILE OLD-HEX OLD-MODE NEW-FILE NEW-HEX NEW-MODE\n"
    "  as git calls diff.<driver>.command; OLD-FILE or NEW-FILE may be /dev/null\n";

// git names a side that does not exist (an added or a removed file) so.
bool isAbsent(const std::string& file) { return file == "/dev/null"; }

bool fail(const FileResult& result) {
    if (!result) std::cerr << result.reason << "\n";
    return !result;
}

void warnShort(const std::string& path, size_t missingBytes) {
    if (missingBytes > 0) std::cerr << "warning: " << ShortFileWarning(path, missingBytes) << "\n";
}

// Two maps, compared as they are read; an absent side stays unopened (0 x 0).
bool diffMaps(const std::string& fileA, const std::string& fileB, MapDiff& diff) {
    MapCellsStream a, b;
    for (auto [file, stream] : {std::pair{&fileA, &a}, std::pair{&fileB, &b}}) {
        if (isAbsent(*file)) continue;
        if (fail(stream->open(*file))) return false;
        warnShort(*file, stream->missingBytes());
    }
    return !fail(DiffMapStreams(a, b, diff));
}

// Two segments; an absent one is empty, as the editor reads a missing segment.
bool diffSegments(const std::string& fileA, const std::string& fileB, MapDiff& diff) {
    FileCells cells[2];
    const std::string* files[2] = {&fileA, &fileB};
    for (int i = 0; i < 2; ++i) {
        if (isAbsent(*files[i])) {
            cells[i] = EmptySegment();
            continue;
        }
        if (fail(ReadFileCells(*files[i], CellFileKind::Segment, cells[i]))) return false;
        warnShort(*files[i], cells[i].missingBytes);
    }
    diff = DiffCells(cells[0], cells[1]);
    return true;
}

} // namespace

int RunGitDiff(const std::vector<std::string>& args) {
    if (args.size() != 7) {
        std::cerr << kUsage;
        return 2;
    }
    // git's temporary copies keep no useful name: the path says the kind.
    const std::string& path = args[0];
    const std::string &fileA = args[1], &fileB = args[4];
    if (isAbsent(fileA) && isAbsent(fileB)) return 0;
    MapDiff diff;
    const bool read = CellFileKindOf(path) == CellFileKind::Segment ? diffSegments(fileA, fileB, diff)
                                                                      : diffMaps(fileA, fileB, diff);
    if (!read) return 2;
    const std::string prefix = path + ": ";
    if (isAbsent(fileA) || isAbsent(fileB)) std::cout << prefix << "only in " << (isAbsent(fileA) ? "B" : "A") << "\n";
    std::cout << DiffText(diff, prefix);
    return 0;
}

} // namespace mapedit::cli
