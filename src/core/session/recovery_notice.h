#pragma once
// When to tell the user that a recovery copy could not be written. Once is
// enough while the failures go on (every minute would drown the status bar);
// after a copy succeeded, or after the changes were saved, a new failure is
// news again, since the user may believe the work is protected.

#include "core/map/file_result.h"

#include <optional>
#include <string>

namespace mapedit {

// Followed by the reason the system gave.
inline constexpr char kRecoveryNotWrittenText[] =
    "Recovery copy not written, unsaved changes are not protected: ";

class RecoveryNotice {
public:
    // The result of one write of the copy: the text to show, or nothing when
    // the user has been told already (or the copy was written).
    std::optional<std::string> written(const FileResult& result);
    // Nothing is left unprotected (saved, or the changes dropped).
    void nothingUnsaved() { told_ = false; }

private:
    bool told_ = false;
};

} // namespace mapedit
