#include "core/tools/object_placement.h"

namespace mapedit {

void PutObjectAt(ToolContext& ctx, int col, int row, const ShiftState& shift,
                 int selectedObjectNumber) {
    if (shift.alt) {
        // Clears the picture and the library; the front mark stays.
        ctx.grid().setObject(col, row, 0);
        ctx.host.redrawObject(col, row);
        return;
    }
    int n = selectedObjectNumber;
    if (n < 0) return;
    if (shift.ctrl) n ^= 0x8000;
    // The stored word is the sum of the new value and the old front mark, kept
    // to 16 bits, so a flipped bit 15 and an old mark cancel each other.
    ctx.grid().setObject(col, row, n + 1);
    ctx.host.redrawObject(col, row);
}

} // namespace mapedit
