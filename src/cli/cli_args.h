#pragma once
// Argument reading shared by the one-shot commands: options with a value
// (`-o OUT`, `-C DIR`), flags (`--json`) and positional arguments.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace mapedit::cli {

struct ParsedArgs {
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;
    std::set<std::string> flags;
    bool ok = true; // false: an unknown option or one missing its value

    bool has(const std::string& option) const { return values.count(option) != 0; }
    std::string value(const std::string& option, const std::string& fallback = {}) const {
        auto it = values.find(option);
        return it == values.end() ? fallback : it->second;
    }
};

// `valueOptions` take the next argument; `flagOptions` stand alone. Anything
// else starting with '-' (except "-" itself) is an unknown option.
ParsedArgs ParseArgs(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
                     const std::set<std::string>& flagOptions = {});

// The libraries' folder of a -C option as a path prefix ("" for the current folder).
std::string LibraryFolder(const ParsedArgs& args);

} // namespace mapedit::cli
