/*
 * Turns each recovery write result into a message, shown once per run of failures.
 */
#include "core/session/recovery_notice.h"

namespace mapedit {

std::optional<std::string> RecoveryNotice::written(const FileResult& result) {
    if (result) {
        // A success lets the next failure be reported.
        told_ = false;
        return std::nullopt;
    }
    if (told_) return std::nullopt;
    told_ = true;
    return kRecoveryNotWrittenText + result.reason;
}

} // namespace mapedit
