// mapedit-cli: headless jobs on maps (information, checks, conversion,
// overview pictures, Tiled maps out and in, diff, text and three-way merge
// for version control), on image libraries (pictures out and in), and edit
// scripts that drive the editor without a window.

#include "check_command.h"
#include "cli_args.h"
#include "convert_old.h"
#include "diff_command.h"
#include "holds_command.h"
#include "import_tmx_command.h"
#include "library_pictures_command.h"
#include "map_export_command.h"
#include "map_info.h"
#include "merge_command.h"
#include "progress_line.h"
#include "replace_command.h"
#include "script_run_command.h"
#include "text_command.h"
#include "tmx_export_command.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct CommandUsage {
    const char* name;
    const char* usage;
};

constexpr CommandUsage kCommands[] = {
    {"info", "mapedit-cli info FILE.map"},
    {"check", "mapedit-cli check FILE.map|FILE.sem... [-C LIBDIR] [--json] [--quiet]"},
    {"convert-old", "mapedit-cli convert-old FILE... [--quiet]"},
    {"export", "mapedit-cli export FILE.map|PROJECT.mp [-o OUT.bmp|OUT.png] [-C LIBDIR] [--quiet]"},
    {"export-tmx", "mapedit-cli export-tmx FILE.map -o OUT.tmx [-C LIBDIR]"},
    {"import-tmx", "mapedit-cli import-tmx IN.tmx -o OUT.map [-C LIBDIR] [--strict]"},
    {"pictures", "mapedit-cli pictures LIB.orb -o DIR [--from A --to B]"},
    {"pack", "mapedit-cli pack DIR -o LIB.orb [--colours 256|65536] [--quiet]"},
    {"replace", "mapedit-cli replace FILE.map|FILE.sem|PROJECT.mp... --layer L --from A --to B [--dry-run] [--force] [--quiet]"},
    {"run", "mapedit-cli run [-C DIR] SCRIPT|-"},
    {"diff", "mapedit-cli diff A B [--json] [--picture OUT.png] [-C LIBDIR]"},
    {"text", "mapedit-cli text FILE.map|FILE.sem"},
    {"merge", "mapedit-cli merge BASE OURS THEIRS -o OUT [--name NAME] | BASE_DIR OURS_DIR THEIRS_DIR -o OUT_DIR [--force]"},
    {"holds", "mapedit-cli holds PROJECT.mp"},
};

void usage(std::ostream& out) {
    out << "usage:\n";
    for (const CommandUsage& c : kCommands) out << "  " << c.usage << "\n";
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

const CommandUsage* findCommand(const std::string& name) {
    for (const CommandUsage& c : kCommands)
        if (name == c.name) return &c;
    return nullptr;
}

// A command that takes files and no options: false when an option is given.
bool filesOnly(const std::vector<std::string>& args, const CommandUsage& command) {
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
    const CommandUsage* known = findCommand(command);
    if (!known) {
        std::cerr << "mapedit-cli: unknown command: " << command << "\n";
        usage(std::cerr);
        return 2;
    }
    // Asked anywhere among a command's arguments, --help only answers: it is
    // never taken for a file to read or write.
    if (std::any_of(args.begin(), args.end(), isHelp)) {
        std::cout << "usage: " << known->usage << "\n";
        return 0;
    }
    using namespace mapedit::cli;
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
    if (command == "merge") return RunMerge(args);
    if (command == "holds") return RunHolds(args);
    std::cerr << "usage: " << known->usage << "\n";
    return 2;
}
