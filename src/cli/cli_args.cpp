/*
 * Splits a command line into value options, flags and positional arguments, and turns the -C value
 * into a path prefix.
 */
#include "cli_args.h"

namespace mapedit::cli {

ParsedArgs ParseArgs(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
                     const std::set<std::string>& flagOptions) {
    ParsedArgs parsed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (valueOptions.count(a)) {
            if (i + 1 >= args.size()) {
                parsed.ok = false;
                break;
            }
            // A repeated value option keeps its last value.
            parsed.values[a] = args[++i];
        } else if (flagOptions.count(a)) {
            parsed.flags.insert(a);
        } else if (a.size() > 1 && a[0] == '-') {
            // Parsing stops at the first error. What was read so far is kept, but ok is false.
            parsed.ok = false;
            break;
        } else {
            // "-" alone reaches this branch and is kept as a positional; "--" counts as an unknown
            // option.
            parsed.positional.push_back(a);
        }
    }
    return parsed;
}

std::string LibraryFolder(const ParsedArgs& args) {
    std::string dir = args.value("-C");
    // "maps" becomes "maps/", "maps/" stays as it is, and a missing -C gives "".
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

} // namespace mapedit::cli
