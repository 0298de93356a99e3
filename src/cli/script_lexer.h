#pragma once
// Splitting a script line into arguments and reading its typed arguments.

#include "core/tools/tool_state.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace mapedit::cli {

// A fault in the script itself (exit status 2).
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Arguments separated by runs of blanks; double quotes hold blanks or make an
// empty argument. Returns no arguments for blank and comment lines.
std::vector<std::string> SplitScriptLine(const std::string& line);

// A plain decimal integer with an optional sign.
int ParseScriptInt(const std::string& text);

// The words shift, ctrl, alt, each at most once.
void ApplyModifier(const std::string& word, ShiftState& shift, std::vector<std::string>& seen);

} // namespace mapedit::cli
