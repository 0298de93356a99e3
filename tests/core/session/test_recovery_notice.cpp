// Telling the user that recovery copies are not being written: once while
// the failures go on, and again after each success or save.

#include "core/session/recovery_notice.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

using namespace mapedit;

TEST(RecoveryNoticeTest, OnceThenAgainAfterASuccessOrASave) {
    RecoveryNotice notice;
    const FileResult full = FileResult::failure("Cannot write /r/c.mrec: No space left on device");
    EXPECT_EQ(notice.written(full), std::string(kRecoveryNotWrittenText) + full.reason);
    EXPECT_EQ(notice.written(FileResult::failure("other")), std::nullopt);
    EXPECT_EQ(notice.written(FileResult::success()), std::nullopt);
    EXPECT_EQ(notice.written(FileResult::failure("again")), std::string(kRecoveryNotWrittenText) + "again");
    notice.nothingUnsaved();
    EXPECT_EQ(notice.written(FileResult::failure("after saving")),
              std::string(kRecoveryNotWrittenText) + "after saving");
}

// Random runs of writes and saves: a text comes exactly for the first failure
// of each run of failures, and it names that failure's reason.
TEST(RecoveryNoticeTest, RandomSequencesTellEachRunOfFailuresOnce) {
    for (uint32_t seed = 1; seed <= 500; ++seed) {
        std::mt19937 rng{seed};
        RecoveryNotice notice;
        bool protectedSoFar = true; // the model: the last event was no failure
        std::ostringstream steps;
        for (int n = 0; n < 30; ++n) {
            const int kind = int(rng() % 3);
            static const char* names[] = {"fail", "succeed", "save"};
            steps << names[kind] << " ";
            if (kind == 2) {
                notice.nothingUnsaved();
                protectedSoFar = true;
                continue;
            }
            const FileResult r = kind == 0 ? FileResult::failure("reason " + std::to_string(n))
                                           : FileResult::success();
            const std::optional<std::string> shown = notice.written(r);
            const bool expected = kind == 0 && protectedSoFar;
            ASSERT_EQ(shown.has_value(), expected) << "seed " << seed << ": " << steps.str();
            if (shown) {
                EXPECT_EQ(*shown, kRecoveryNotWrittenText + r.reason);
            }
            protectedSoFar = kind != 0;
        }
    }
}
