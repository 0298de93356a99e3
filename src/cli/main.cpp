// mapedit-cli: headless jobs on maps (information, checks, conversion,
// overview pictures, Tiled maps), on image libraries (pictures out and in),
// and edit scripts that drive the editor without a window.

#include "check_command.h"
#include "convert_old.h"
#include "library_pictures_command.h"
#include "map_export_command.h"
#include "map_info.h"
#include "replace_command.h"
#include "script_run_command.h"
#include "tmx_export_command.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

void usage() {
    std::cerr << "usage:\n"
                 "  mapedit-cli info FILE.map\n"
                 "  mapedit-cli check FILE.map|FILE.sem... [-C LIBDIR] [--json]\n"
                 "  mapedit-cli convert-old FILE...\n"
                 "  mapedit-cli export FILE.map|PROJECT.mp [-o OUT.bmp|OUT.png] [-C LIBDIR]\n"
                 "  mapedit-cli export-tmx FILE.map -o OUT.tmx [-C LIBDIR]\n"
                 "  mapedit-cli pictures LIB.orb -o DIR [--from A --to B]\n"
                 "  mapedit-cli pack DIR -o LIB.orb [--colours 256|65536]\n"
                 "  mapedit-cli replace FILE.map|FILE.sem|PROJECT.mp... --layer L --from A --to B [--dry-run]\n"
                 "  mapedit-cli run [-C DIR] SCRIPT|-\n";
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        usage();
        return 2;
    }
    const std::string command = args[0];
    args.erase(args.begin());
    using namespace mapedit::cli;
    if (command == "info" && args.size() == 1) return RunInfo(args[0], std::cout, std::cerr);
    if (command == "check") return RunCheck(args);
    if (command == "convert-old" && !args.empty()) return RunConvertOld(args, std::cout, std::cerr);
    if (command == "export") return RunExport(args);
    if (command == "export-tmx") return RunExportTmx(args);
    if (command == "pictures") return RunPictures(args);
    if (command == "pack") return RunPack(args);
    if (command == "run") return RunScript(argc, argv, args);
    if (command == "replace") return RunReplace(args);
    usage();
    return 2;
}
