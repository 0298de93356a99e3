#pragma once
// Step Back and Step Forward: the History walked one row at a time, as far
// back as it reaches. Each step is a jump to a row (an edit of its own, so
// Ctrl+Z and the History's own rows stay as they are); the walk remembers
// where it stands, so rows made by stepping are stepped over, and a Step
// Forward goes back up the same road. Any other change of the map ends the
// walk: Step Forward then has nowhere to go, and the abandoned rows stay in
// the History.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace mapedit {

class EditorSession;

class HistorySteps {
public:
    explicit HistorySteps(EditorSession& session) : session_(session) {}

    // False, and nothing done, when there is no history or no row to step to.
    bool stepBack();
    bool stepForward();
    bool canStepBack() const;
    bool canStepForward() const;

private:
    // The map is still where the last step left it.
    bool walking() const;
    // The row the map stands on, seen through the rows made by steps.
    uint64_t position() const;
    uint64_t throughSteps(uint64_t serial) const;
    // The row before `serial` in the History; none for the first row.
    std::optional<uint64_t> rowBefore(uint64_t serial) const;
    void go(uint64_t serial, const char* note);
    void forgetOtherGenerations();

    EditorSession& session_;
    uint64_t generation_ = ~uint64_t(0);
    uint64_t at_ = 0;     // the row the walk stands on
    uint64_t landed_ = 0; // the History's current row right after the last step
    std::vector<uint64_t> forward_;
    std::map<uint64_t, uint64_t> madeBySteps_; // a row a step made -> the row it went to
};

} // namespace mapedit
