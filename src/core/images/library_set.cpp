/*
 * Owns the editor's image libraries and opens them from one folder: a big-tile library, a
 * small-tile library, eight object libraries and a run of extra object libraries. The constructor
 * creates the ten fixed libraries empty. openAll gives each library its file, name and load type,
 * and collects every warning that initialize returns. The extra libraries exist only for the run
 * of numbered files found. files lists what was opened so that writers can avoid it, and
 * objectLibrary maps an object number to its library.
 */
#include "core/images/library_set.h"

#include "core/map/map_grid.h"

#include <filesystem>

namespace mapedit {
namespace {

// An empty folder leaves the name bare, so it is looked up relative to the current folder.
std::string inFolder(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : (std::filesystem::path(folder) / name).string();
}

// Library 1 has no number in its name: 1 gives Objects.orb, 3 gives Objects3.orb.
std::string objectFileName(int fileNumber) {
    return fileNumber == 1 ? "Objects.orb" : "Objects" + std::to_string(fileNumber) + ".orb";
}

} // namespace

LibrarySet::LibrarySet() {
    tiles_ = std::make_unique<ImageLibrary>();
    smallTiles_ = std::make_unique<ImageLibrary>();
    for (auto& lib : objects_) lib = std::make_unique<ImageLibrary>();
}

std::vector<std::string> LibrarySet::openAll(const std::string& folder,
                                             ImageLibrary::TickSource tick) {
    std::vector<std::string> warnings;
    auto open = [&](ImageLibrary& lib, const std::string& name, const std::string& component) {
        lib.setFileName(inFolder(folder, name));
        lib.setName(component);
        lib.setLibType(LibType::LoadBmp);
        if (tick) lib.setTickSource(tick);
        std::string warning = lib.initialize();
        if (!warning.empty()) warnings.push_back(warning);
    };
    open(*tiles_, "Tiles.orb", "ORBTiles");
    open(*smallTiles_, "SmTiles.Orb", "OrbSmTiles");
    for (int i = 0; i < 8; ++i)
        open(*objects_[size_t(i)], objectFileName(i + 1), "OrbObjects" + std::to_string(i + 1));

    // The extra libraries of an earlier call are dropped first, so a folder with fewer extra files
    // leaves no stale ones behind.
    extraCount_ = 0;
    for (auto& lib : extra_) lib.reset();
    for (int i = 0; i < kExtraLibraryMax; ++i) {
        const std::string name = "objects" + std::to_string(i + 9) + ".orb";
        // An entry that cannot be looked at (a link loop, a folder that cannot
        // be searched) ends the search like a missing one.
        std::error_code ec;
        // The numbers must run without a gap: with objects9.orb and objects11.orb present, only
        // objects9.orb is opened and extraCount_ is 1.
        if (!std::filesystem::exists(inFolder(folder, name), ec)) break;
        extra_[size_t(i)] = std::make_unique<ImageLibrary>();
        open(*extra_[size_t(i)], name, "ExtraObjectLibs" + std::to_string(i));
        ++extraCount_;
    }
    return warnings;
}

std::vector<std::string> LibrarySet::fileNamesLookedFor() {
    std::vector<std::string> names{"Tiles.orb", "SmTiles.Orb"};
    for (int i = 1; i <= 8; ++i) names.push_back(objectFileName(i));
    // Only the first extra file is listed, since openAll opens none of the later ones without it.
    names.push_back("objects9.orb");
    return names;
}

bool LibrarySet::anyLibraryIn(const std::string& folder) {
    for (const std::string& name : fileNamesLookedFor()) {
        std::error_code ec;
        if (std::filesystem::exists(inFolder(folder, name), ec)) return true;
    }
    return false;
}

std::vector<std::string> LibrarySet::files() const {
    std::vector<std::string> names;
    auto add = [&](const ImageLibrary* lib) {
        if (!lib) return;
        for (const std::string* name : {&lib->fileName(), &lib->indexFileName()})
            if (!name->empty()) names.push_back(*name);
    };
    add(tiles_.get());
    add(smallTiles_.get());
    for (const auto& lib : objects_) add(lib.get());
    // Only extras below extraCount_ are listed; slots past it were reset by openAll.
    for (int i = 0; i < extraCount_; ++i) add(extra_[size_t(i)].get());
    return names;
}

ImageLibrary* LibrarySet::objectLibrary(int objectNumber) {
    const int library = objectLibraryIndex(objectNumber);
    if (library >= 0 && library <= 7) return objects_[size_t(library)].get();
    // Numbers 8..49 go to extra(library - 8), which returns null for a slot at or past
    // extraCount_.
    if (library >= 8 && library <= 49) return extra(library - 8);
    return objects_[0].get();
}

} // namespace mapedit
