#pragma once
// The warnings of a TMX import, one per kind of thing skipped in one layer:
// a map with a thousand flipped tiles gets one line that counts them and
// names the first, not a thousand lines.

#include <map>
#include <string>
#include <vector>

namespace mapedit {

class TmxImportWarnings {
public:
    explicit TmxImportWarnings(std::string prefix) : prefix_(std::move(prefix)) {}

    // One more `unit` ("tile", "object", "property") skipped for the reason
    // `what` (which names the layer); `where` tells where the first was. The
    // text reads "PREFIX WHAT, skipped (N UNITs, the first WHERE)".
    void add(const std::string& what, const char* unit, const std::string& where);
    // A warning that stands alone.
    void note(const std::string& what);
    static constexpr char kSkipped[] = ", skipped";

    bool empty() const { return order_.empty(); }
    // In the order their first case was met. `refusing`: the texts say what
    // was found rather than that it was skipped.
    std::vector<std::string> texts(bool refusing = false) const;

private:
    struct Tally {
        std::string unit;
        std::string first;
        long count = 0;
    };
    std::string prefix_;
    std::map<std::string, Tally> tallies_;
    std::vector<std::string> order_;
};

} // namespace mapedit
