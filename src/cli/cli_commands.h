#pragma once
// The one table of mapedit-cli's commands: their usage lines and what each
// does in a sentence. `mapedit-cli --help` prints it, the man page's
// COMMANDS section is made from it at build time (tools/cli_man_page), and a
// test holds the manual's list of commands to it, so none of them can miss
// a command.

#include <ostream>
#include <span>
#include <string_view>

namespace mapedit::cli {

struct CliCommand {
    const char* name;
    const char* usage;   // as --help prints it: "mapedit-cli NAME ARGUMENTS..."
    const char* summary; // one or two plain sentences
};

std::span<const CliCommand> CliCommands();
const CliCommand* FindCliCommand(std::string_view name);

// The COMMANDS section of the man page (troff), one entry per command:
// the usage with options in bold and placeholders in italics, then the summary.
void WriteManPageCommands(std::ostream& out);

} // namespace mapedit::cli
