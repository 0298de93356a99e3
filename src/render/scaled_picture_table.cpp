/*
 * Holds one slot per library picture, scaled on first find(). made_ marks slots already tried, so
 * a missing or zero-sized picture is not decoded again.
 */
#include "render/scaled_picture_table.h"

#include "render/draw_zoom.h"

namespace mapedit {

ScaledPictureTable::ScaledPictureTable(ImageLibrary& library, double zoom, bool keyBlack)
    : library_(library), zoom_(zoom), keyBlack_(keyBlack) {
    // Libraries of another type, or with a negative count, get no slots, so find() returns null
    // for them.
    const size_t count = library.libType() == LibType::LoadBmp ? size_t(std::max(library.imageCount(), 0)) : 0;
    pictures_.resize(count);
    made_.resize(count, 0);
}

const QImage* ScaledPictureTable::find(int index) {
    if (index < 0 || size_t(index) >= pictures_.size()) return nullptr;
    QImage& picture = pictures_[size_t(index)];
    if (!made_[size_t(index)]) {
        // Set before decoding, so a failure stays as a null picture.
        made_[size_t(index)] = 1;
        if (const DecodedImage* decoded = library_.getImage(index)) {
            const int w = ZoomedLength(decoded->width, zoom_), h = ZoomedLength(decoded->height, zoom_);
            if (w > 0 && h > 0) picture = ScalePicture(*decoded, w, h, keyBlack_);
            library_.releaseImage(index);
        }
    }
    return picture.isNull() ? nullptr : &picture;
}

} // namespace mapedit
