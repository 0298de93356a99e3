// Writes mapedit-cli's man page at build time: the page's text with its
// COMMANDS marker line replaced by the entries of the program's own table of
// commands, so the page names exactly the commands the program has.
//
// usage: mapedit-cli-man-page TEMPLATE OUT

#include "cli_commands.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: mapedit-cli-man-page TEMPLATE OUT\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << argv[1] << ": cannot read\n";
        return 1;
    }
    std::ostringstream page;
    bool marked = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(".\\\" COMMANDS:", 0) == 0) {
            mapedit::cli::WriteManPageCommands(page);
            marked = true;
        } else {
            page << line << "\n";
        }
    }
    if (!marked) {
        std::cerr << argv[1] << ": no COMMANDS marker line\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << page.str();
    if (!out.flush()) {
        std::cerr << argv[2] << ": cannot write\n";
        return 1;
    }
    return 0;
}
