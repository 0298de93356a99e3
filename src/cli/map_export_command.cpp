#include "map_export_command.h"

#include "qt_context.h"

#include "core/images/library_set.h"
#include "core/map/map_file.h"
#include "render/map_export.h"

#include <iostream>
#include <memory>

namespace mapedit::cli {

int RunExport(int argc, char** argv, const std::vector<std::string>& args) {
    std::string input, output = "map.bmp";
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o" && i + 1 < args.size())
            output = args[++i];
        else if (input.empty())
            input = args[i];
        else {
            std::cerr << "usage: mapedit-cli export FILE.map [-o OUT]\n";
            return 2;
        }
    }
    if (input.empty()) {
        std::cerr << "usage: mapedit-cli export FILE.map [-o OUT]\n";
        return 2;
    }
    QtContext qt(argc, argv);
    auto doc = std::make_unique<MapDocument>();
    FileResult loaded = LoadMapFile(input, doc->grid, doc->width, doc->height);
    if (!loaded) {
        std::cerr << loaded.reason << "\n";
        return 1;
    }
    LibrarySet libraries;
    for (const std::string& warning : libraries.openAll()) std::cerr << warning << "\n";
    FileResult saved = SaveMapPicture(*doc, libraries, output);
    if (!saved) {
        std::cerr << saved.reason << "\n";
        return 1;
    }
    return 0;
}

} // namespace mapedit::cli
