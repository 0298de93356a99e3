#pragma once
// Every picture of one library scaled to one zoom, made on first use and then
// found by its index alone. For pictures drawn a million times over at a small
// scale (the overview), where a hashed lookup per draw would cost more than
// the draw. The pictures are exactly those DrawZoom and DrawZoomTransparent
// draw: ScalePicture of the decoded picture, black keyed out or not.

#include "core/images/image_library.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace mapedit {

class ScaledPictureTable {
public:
    ScaledPictureTable(ImageLibrary& library, double zoom, bool keyBlack);

    // Null when the library lacks the picture or it scales to nothing.
    const QImage* find(int index);

private:
    ImageLibrary& library_;
    double zoom_;
    bool keyBlack_;
    std::vector<QImage> pictures_;
    // Bytes, not bits: threads that find pictures already made read their
    // flags while one thread makes others.
    std::vector<uint8_t> made_;
};

} // namespace mapedit
