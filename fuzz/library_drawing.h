#pragma once
// Draws every picture of an image library zoomed as the map view draws it,
// opaque and with black transparent. The map view's zooms run from the start
// zoom (0.4) down to the smallest one (0.05).

#include "core/images/image_library.h"

namespace mapedit::fuzz {

void DrawEveryPicture(ImageLibrary& library, double zoom);

} // namespace mapedit::fuzz
