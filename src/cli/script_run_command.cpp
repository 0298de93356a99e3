/*
 * Implements `run`: it reads the -C folder and the script name, opens the script relative to the
 * starting folder, and then changes to the -C folder. It builds the Qt context and an editor
 * session whose window is created and shown, and prints any start-up messages without stopping. It
 * then seeds the random numbers with 0 and hands the file, or standard input for "-", to a
 * ScriptRunner. Usage, open and folder errors return 2; otherwise the runner's status is returned.
 */
#include "script_run_command.h"

#include "hold_refresher.h"
#include "qt_context.h"
#include "script_runner.h"

#include "core/util/random.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace mapedit::cli {
namespace {

constexpr char kUsage[] = "usage: mapedit-cli run [-C DIR] SCRIPT|-\n";

} // namespace

int RunScript(int argc, char** argv, const std::vector<std::string>& args) {
    std::string folder, script;
    for (size_t i = 0; i < args.size(); ++i) {
        // "-C" takes the next argument as the folder. A trailing "-C" with nothing after it falls
        // to the next branch and prints only the usage.
        if (args[i] == "-C" && i + 1 < args.size()) {
            folder = args[++i];
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            if (args[i] != "-C") std::cerr << "run: unknown option: " << args[i] << "\n";
            std::cerr << kUsage;
            return 2;
        } else if (script.empty()) {
            script = args[i];
        } else {
            std::cerr << "run: unexpected argument: " << args[i] << "\n";
            return 2;
        }
    }
    if (script.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    // The script is named relative to where we started, before -C applies.
    std::ifstream file;
    if (script != "-") {
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(script, ec);
        // If the absolute path cannot be formed, the name is opened as given.
        file.open(ec ? std::filesystem::path(script) : absolute);
        if (!file) {
            std::cerr << script << ":0: cannot read the script\n";
            return 2;
        }
    }
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::current_path(folder, ec);
        if (ec) {
            std::cerr << "run: cannot change to " << folder << ": " << ec.message() << "\n";
            return 2;
        }
    }
    QtContext qt(argc, argv);
    ScriptHost host;
    EditorSession session(host);
    session.formCreate();
    session.formShow();
    // Start-up reports (missing libraries, an unreadable "qor.set") do not stop the run.
    for (const std::string& warning : host.messages) std::cerr << warning << "\n";
    host.messages.clear();
    // Seeded only after start-up, so every run of the same script sees the same random sequence
    // from its first line.
    ResetRandom(0);
    ScriptRunner runner(session, host, std::cout, std::cerr);
    // The refresher on the segment holder lives until the run below returns.
    const HoldRefresher refresher(session.segments().holder(), std::cerr);
    return runner.run(script == "-" ? std::cin : file, script);
}

} // namespace mapedit::cli
