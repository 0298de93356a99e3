#pragma once
// The image libraries of the editor: big tiles, small tiles (with the mark
// symbols), eight object libraries and up to 42 extra object libraries found
// in the working folder.

#include "core/images/image_library.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace mapedit {

inline constexpr int kExtraLibraryMax = 42;
inline constexpr int kLightSymbol = 57;
inline constexpr int kBackMarkSymbol = 58;
inline constexpr int kFrontMarkSymbol = 59;

class LibrarySet {
public:
    LibrarySet();

    // Opens the ten libraries in their fixed order, then the extra object
    // libraries objects9.orb, objects10.orb, ... up to the first missing one.
    // Paths are relative to `folder` (empty: the current folder). Returns the
    // warnings of missing library files, in order.
    std::vector<std::string> openAll(const std::string& folder = {},
                                     ImageLibrary::TickSource tick = {});

    ImageLibrary& tiles() { return *tiles_; }
    int tilesImageCount() const { return tiles_->imageCount(); }
    int smallTilesImageCount() const { return smallTiles_->imageCount(); }
    ImageLibrary& smallTiles() { return *smallTiles_; }
    ImageLibrary& objects(int i) { return *objects_[size_t(i)]; } // 0..7
    int extraCount() const { return extraCount_; }
    ImageLibrary* extra(int i) { return i >= 0 && i < extraCount_ ? extra_[size_t(i)].get() : nullptr; }

    // The library files the editor looks for in a folder, in the order it
    // opens them (the extra ones by the first of their numbers).
    static std::vector<std::string> fileNamesLookedFor();
    // True when `folder` holds at least one of them.
    static bool anyLibraryIn(const std::string& folder);

    // The data and index files of every library opened (present or not), so
    // that a job can make sure it does not write over one.
    std::vector<std::string> files() const;

    // The library of an object number: 0..7 the eight libraries, 8..49 the
    // extra ones (null when not created), anything else the first library.
    ImageLibrary* objectLibrary(int objectNumber);

private:
    std::unique_ptr<ImageLibrary> tiles_;
    std::unique_ptr<ImageLibrary> smallTiles_;
    std::array<std::unique_ptr<ImageLibrary>, 8> objects_;
    std::array<std::unique_ptr<ImageLibrary>, kExtraLibraryMax> extra_;
    int extraCount_ = 0;
};

} // namespace mapedit
