#pragma once
// The two forms `mapedit-cli check` prints a file's report in: one line per
// finding and a summary line, or a JSON object for tools.

#include "core/checks/map_checks.h"

#include <QJsonObject>

#include <ostream>

namespace mapedit::cli {

// `FILE:X,Y: KIND: text` per finding (`FILE: KIND: text` for the whole
// file), then `FILE: clean` or `FILE: N findings (kind n, ...)`.
void PrintCheckReport(std::ostream& out, const CheckReport& report);

// {"file", "type" ("map" or "segment"), "width", "height", "clean",
//  "counts" (kind -> number), "findings" ([{"kind", "message", "x", "y"}],
//  x and y only for a cell)}.
QJsonObject CheckReportJson(const CheckReport& report);

} // namespace mapedit::cli
