// mapedit-cli: headless jobs on maps (information, conversion, overview
// pictures) and edit scripts that drive the editor without a window.

#include "convert_old.h"
#include "map_export_command.h"
#include "map_info.h"
#include "script_run_command.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

void usage() {
    std::cerr << "usage:\n"
                 "  mapedit-cli info FILE.map\n"
                 "  mapedit-cli convert-old FILE...\n"
                 "  mapedit-cli export FILE.map [-o OUT.bmp|OUT.png]\n"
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
    if (command == "convert-old" && !args.empty()) return RunConvertOld(args, std::cout, std::cerr);
    if (command == "export") return RunExport(argc, argv, args);
    if (command == "run") return RunScript(argc, argv, args);
    usage();
    return 2;
}
