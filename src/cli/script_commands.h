#pragma once
// The one table of the edit script's commands, by section, with the words
// each takes. The script runner dispatches only the commands of this table
// and refuses to start when a command of it has no handler (or a handler no
// row), and `mapedit-cli run --help` prints it, so the list a user reads is
// the list that runs.

#include <ostream>
#include <span>
#include <string_view>

namespace mapedit::cli {

struct ScriptCommand {
    const char* section;
    const char* name;
    const char* synopsis; // the command with its arguments; " / " between two forms
};

std::span<const ScriptCommand> ScriptCommands();
const ScriptCommand* FindScriptCommand(std::string_view name);

// "script commands:" and the table by section, for run --help.
void PrintScriptCommands(std::ostream& out);

} // namespace mapedit::cli
