#pragma once
// Outcome of a file operation: a false result carries a reason the caller can show.

#include <string>

namespace mapedit {

struct FileResult {
    bool ok = false;
    std::string reason;

    static FileResult success() { return {true, {}}; }
    static FileResult failure(std::string why) { return {false, std::move(why)}; }
    explicit operator bool() const { return ok; }
};

} // namespace mapedit
