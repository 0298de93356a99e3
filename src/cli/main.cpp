// mapedit-cli: headless jobs on maps (information, checks, conversion,
// overview pictures, Tiled maps out and in, diff, text and three-way merge
// for version control), on image libraries (pictures out and in), and edit
// scripts that drive the editor without a window.

#include "check_command.h"
#include "cli_args.h"
#include "cli_commands.h"
#include "convert_old.h"
#include "diff_command.h"
#include "git_diff_command.h"
#include "holds_command.h"
#include "import_tmx_command.h"
#include "library_pictures_command.h"
#include "map_export_command.h"
#include "map_info.h"
#include "merge_command.h"
#include "progress_line.h"
#include "replace_command.h"
#include "script_commands.h"
#include "script_run_command.h"
#include "text_command.h"
#include "tmx_export_command.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace {

using mapedit::cli::CliCommand;

void usage(std::ostream& out) {
    out << "usage:\n";
    for (const CliCommand& c : mapedit::cli::CliCommands()) out << "  " << c.usage << "\n";
    out << "options:\n"
           "  --help, -h   this usage; after a command, that command's usage\n"
           "  --version    the program's version\n"
           "  -C DIR       the folder of the image libraries (default: the current folder)\n"
           "  -o OUT       the file or folder to write\n"
           "  --quiet      no progress line (long jobs show one on standard error when it is a terminal)\n"
           "  --force      write segments that an editor holds (see holds)\n";
}

bool isHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }
bool isVersion(const std::string& arg) { return arg == "--version"; }

// A command that takes files and no options: false when an option is given.
bool filesOnly(const std::vector<std::string>& args, const CliCommand& command) {
    if (mapedit::cli::ParseArgs(args, {}).ok) return true;
    std::cerr << "usage: " << command.usage << "\n";
    return false;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        usage(std::cerr);
        return 2;
    }
    if (isHelp(args[0])) {
        usage(std::cout);
        return 0;
    }
    if (isVersion(args[0])) {
        std::cout << "mapedit-cli " << MAPEDIT_VERSION << "\n";
        return 0;
    }
    const std::string command = args[0];
    args.erase(args.begin());
    const CliCommand* known = mapedit::cli::FindCliCommand(command);
    if (!known) {
        std::cerr << "mapedit-cli: unknown command: " << command << "\n";
        usage(std::cerr);
        return 2;
    }
    // Asked anywhere among a command's arguments, --help only answers: it is
    // never taken for a file to read or write.
    using namespace mapedit::cli;
    if (std::any_of(args.begin(), args.end(), isHelp)) {
        std::cout << "usage: " << known->usage << "\n";
        // The script commands, from the table the script runner dispatches from.
        if (command == "run") PrintScriptCommands(std::cout);
        return 0;
    }
    if (command == "info") {
        if (!filesOnly(args, *known)) return 2;
        if (args.size() == 1) return RunInfo(args[0], std::cout, std::cerr);
    }
    if (command == "check") return RunCheck(args);
    if (command == "convert-old") {
        const ParsedArgs parsed = ParseArgs(args, {}, {"--quiet"});
        if (!parsed.ok) {
            std::cerr << "usage: " << known->usage << "\n";
            return 2;
        }
        if (!parsed.positional.empty())
            return RunConvertOld(parsed.positional, std::cout, std::cerr,
                                 ShowProgress(parsed.flags.count("--quiet") != 0));
    }
    if (command == "export") return RunExport(args);
    if (command == "export-tmx") return RunExportTmx(args);
    if (command == "import-tmx") return RunImportTmx(args);
    if (command == "pictures") return RunPictures(args);
    if (command == "pack") return RunPack(args);
    if (command == "run") return RunScript(argc, argv, args);
    if (command == "replace") return RunReplace(args);
    if (command == "diff") return RunDiff(args);
    if (command == "text") return RunText(args);
    if (command == "git-diff") return RunGitDiff(args);
    if (command == "merge") return RunMerge(args);
    if (command == "holds") return RunHolds(args);
    std::cerr << "usage: " << known->usage << "\n";
    return 2;
}
