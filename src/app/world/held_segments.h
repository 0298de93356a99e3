#pragma once
// Segments another editor holds, as the World window shows them: a tint and,
// in the tooltip, who holds the segment and since when. The window asks for
// them when it is shown, when the project folder changes (hold files lie
// there) and every few seconds; whoever keeps the holds answers.

#include <QString>

#include <functional>
#include <vector>

namespace mapedit {

struct HeldSegment {
    int col = 0;
    int row = 0;
    QString holder; // who and since when, one line, as the tooltip shows it
};

// Every held segment of the project shown; an empty function: none.
using HeldSegmentsSource = std::function<std::vector<HeldSegment>()>;

} // namespace mapedit
