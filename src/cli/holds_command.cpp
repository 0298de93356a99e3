/*
 * Lists a project's segment holds one blank-separated line each, judging each hold alive or stale
 * against the system's hold environment.
 */
#include "holds_command.h"

#include "cli_args.h"

#include "core/segments/segment_holds.h"

#include <iostream>

namespace mapedit::cli {
namespace {

constexpr char kUsage[] = "usage: mapedit-cli holds PROJECT.mp\n";

// One word, so that each line splits on blanks.
std::string sinceWord(int64_t seconds) {
    std::string text = HoldTimeText(seconds);
    // Only the first blank becomes 'T', joining the date and time that HoldTimeText separates, so
    // every line keeps six fields for a reader that splits on blanks.
    if (const size_t blank = text.find(' '); blank != std::string::npos) text[blank] = 'T';
    return text;
}

} // namespace

int RunHolds(const std::vector<std::string>& arguments) {
    const ParsedArgs args = ParseArgs(arguments, {});
    if (!args.ok || args.positional.size() != 1) {
        std::cerr << kUsage;
        return 2;
    }
    std::vector<SegmentHold> holds;
    // A project file that cannot be read exits 2, the same status as wrong usage.
    if (FileResult listed = ListProjectHolds(args.positional[0], holds); !listed) {
        std::cerr << "holds: " << listed.reason << "\n";
        return 2;
    }
    const HoldEnvironment& env = SystemHoldEnvironment();
    for (const SegmentHold& h : holds)
        std::cout << h.segment << ' ' << h.user << ' ' << h.host << ' ' << h.pid << ' ' << sinceWord(h.since) << ' '
                  << (HoldIsLive(h, env) ? "alive" : "stale") << "\n";
    return 0;
}

} // namespace mapedit::cli
