/*
 * Walks the History one row at a time on top of EditorSession::jumpToHistory. Each step is a jump
 * that may add a row of its own, and madeBySteps_ maps that row to the row the jump went to, so
 * throughSteps and position look through such rows. forward_ is a stack of the rows Step Back
 * left, and stepForward pops it only while walking(), that is, while the History's current row is
 * still the one the last step landed on, in the same generation. stepBack clears all of this walk
 * state through forgetOtherGenerations once the History's generation has changed.
 */
#include "core/session/history_steps.h"

#include "core/session/editor_session.h"

#include <string>

namespace mapedit {

void HistorySteps::forgetOtherGenerations() {
    const EditHistory* h = session_.history();
    if (!h || h->generation() == generation_) return;
    generation_ = h->generation();
    madeBySteps_.clear();
    forward_.clear();
    landed_ = 0;
}

bool HistorySteps::walking() const {
    const EditHistory* h = session_.history();
    // landed_ is 0 until a first step, so a fresh object never counts as walking.
    return h && h->generation() == generation_ && landed_ != 0 && h->currentSerial() == landed_;
}

uint64_t HistorySteps::throughSteps(uint64_t serial) const {
    const EditHistory* h = session_.history();
    if (!h || h->generation() != generation_) return serial;
    const auto found = madeBySteps_.find(serial);
    return found == madeBySteps_.end() ? serial : found->second;
}

uint64_t HistorySteps::position() const {
    return walking() ? at_ : throughSteps(session_.history()->currentSerial());
}

std::optional<uint64_t> HistorySteps::rowBefore(uint64_t serial) const {
    const EditHistory* h = session_.history();
    if (serial == h->baseSerial()) return std::nullopt;
    const auto& entries = h->entries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].serial == serial) return i == 0 ? h->baseSerial() : entries[i - 1].serial;
    return std::nullopt; // dropped from the History's memory
}

bool HistorySteps::canStepBack() const {
    const EditHistory* h = session_.history();
    return h && rowBefore(position()).has_value();
}

bool HistorySteps::canStepForward() const {
    return walking() && !forward_.empty() && session_.history()->noteOf(forward_.back());
}

void HistorySteps::go(uint64_t serial, const char* note) {
    EditHistory* h = session_.history();
    const std::string name = std::string(note) + (serial == EditHistory::kStartSerial
                                                       ? std::string(" to start")
                                                       : " to #" + std::to_string(serial));
    // jumpToHistory returns false and adds no row when the jump would change nothing. For example,
    // a step back from #12 to #11 that adds row #13 stores madeBySteps_[13] = 11 and leaves at_ =
    // 11 and landed_ = 13.
    if (session_.jumpToHistory(serial, name))
        madeBySteps_[h->currentSerial()] = serial;
    generation_ = h->generation();
    at_ = serial;
    landed_ = h->currentSerial();
}

bool HistorySteps::stepBack() {
    if (!session_.history()) return false;
    forgetOtherGenerations();
    // The map changed since the last step, so the old road forward no longer leads anywhere.
    if (!walking()) forward_.clear();
    const uint64_t from = position();
    const std::optional<uint64_t> before = rowBefore(from);
    if (!before) return false;
    forward_.push_back(from);
    // When the row before is itself one a step made, the walk goes to the row that step went to,
    // not to its copy.
    go(throughSteps(*before), "Step Back");
    return true;
}

bool HistorySteps::stepForward() {
    if (!canStepForward()) return false;
    const uint64_t to = forward_.back();
    forward_.pop_back();
    go(to, "Step Forward");
    return true;
}

} // namespace mapedit
