/*
 * Two library commands: pictures writes a range of a library's pictures into a folder, and pack
 * builds a library from a folder with an optional colour count and a progress line. Both check
 * their numeric options before any work and exit 2 on wrong usage, 1 when the job fails.
 */
#include "library_pictures_command.h"

#include "cli_args.h"
#include "progress_line.h"

#include "render/library_pictures.h"

#include <iostream>

namespace mapedit::cli {
namespace {

// A non-negative decimal number, or -1.
int number(const std::string& text) {
    // At most nine digits keeps stoi inside int so it cannot throw; "" or "12a" give -1, while
    // "007" gives 7.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoi(text);
}

} // namespace

int RunPictures(const std::vector<std::string>& arguments) {
    const ParsedArgs args = ParseArgs(arguments, {"-o", "--from", "--to"});
    PictureRange range;
    if (args.has("--from")) range.from = number(args.value("--from"));
    if (args.has("--to")) range.to = number(args.value("--to"));
    // range.from is tested whether or not --from was given, range.to only when --to was given.
    if (!args.ok || args.positional.size() != 1 || !args.has("-o") || range.from < 0 ||
        (args.has("--to") && range.to < 0)) {
        std::cerr << "usage: mapedit-cli pictures LIB.orb -o DIR [--from A --to B]\n";
        return 2;
    }
    int count = 0;
    if (FileResult r = WriteLibraryPictures(args.positional[0], args.value("-o"), range, count); !r) {
        std::cerr << r.reason << "\n";
        return 1;
    }
    std::cout << count << " pictures written to " << args.value("-o") << "\n";
    return 0;
}

int RunPack(const std::vector<std::string>& arguments) {
    const ParsedArgs args = ParseArgs(arguments, {"-o", "--colours"}, {"--quiet"});
    const int colours = args.has("--colours") ? number(args.value("--colours")) : 0;
    // Without --colours the count stays 0; a given value must be 256 or 65536, so "0" and an
    // unreadable value (-1) are both refused.
    if (!args.ok || args.positional.size() != 1 || !args.has("-o") || (colours != 0 && colours != 256 && colours != 65536) ||
        (args.has("--colours") && colours == 0)) {
        std::cerr << "usage: mapedit-cli pack DIR -o LIB.orb [--colours 256|65536] [--quiet]\n";
        return 2;
    }
    int count = 0;
    std::vector<std::string> warnings;
    ProgressLine line("pack", "pictures", 0, ShowProgress(args.flags.count("--quiet") != 0), std::cerr);
    const FileResult r = PackLibraryPictures(args.positional[0], args.value("-o"), colours, count, warnings,
                                             [&line](int done, int total) {
                                                 line.setTotal(total);
                                                 line.update(done);
                                             });
    // Wiped before the warnings and the result are printed, so they do not share the progress
    // line.
    line.wipe();
    for (const std::string& warning : warnings) std::cerr << warning << "\n";
    if (!r) {
        std::cerr << r.reason << "\n";
        return 1;
    }
    std::cout << count << " pictures packed into " << args.value("-o") << "\n";
    return 0;
}

} // namespace mapedit::cli
