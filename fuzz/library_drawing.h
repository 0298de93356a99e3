#pragma once
// Draws every picture of an image library zoomed as the map view draws it at
// the start zoom and at the smallest one, opaque and with black transparent.

#include "core/images/image_library.h"

namespace mapedit::fuzz {

void DrawEveryPicture(ImageLibrary& library);

} // namespace mapedit::fuzz
