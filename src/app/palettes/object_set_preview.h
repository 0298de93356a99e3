#pragma once
// The small picture of an object set in its palette row: a quarter of the map
// scale, big tiles first, then the objects standing on their cells, and an
// "animation N" caption for animated sets.

#include "core/objects/object_set.h"

class QPainter;
class QRect;

namespace mapedit {

class LibrarySet;

void DrawObjectSetPreview(QPainter& painter, LibrarySet& libraries, const ObjectSet& set,
                          const QRect& cell);

} // namespace mapedit
