/*
 * Holds mapedit-cli's command table and turns it into lookups and man page entries. CliCommands
 * returns the table in its order, and FindCliCommand matches a name exactly. WriteManPageCommands
 * writes each entry as a troff .TP paragraph. Its usage is cut into words at spaces, brackets and
 * bars, each word set in bold or italics, and the escaped summary follows.
 */
#include "cli_commands.h"

#include <cctype>
#include <string>

namespace mapedit::cli {
namespace {

// The man page lists the commands in this order. Every usage must begin with "mapedit-cli ",
// because usageLine removes that many characters without checking them.
constexpr CliCommand kCommands[] = {
    {"info", "mapedit-cli info FILE.map", "Size, title and what the cells hold."},
    {"check", "mapedit-cli check FILE.map|FILE.sem... [-C LIBDIR] [--json] [--quiet]",
     "What the editor would refuse, not draw or renumber: one line FILE:X,Y: KIND: text per finding and a "
     "summary per file; exit status 1 when something was found."},
    {"convert-old", "mapedit-cli convert-old FILE... [--quiet]", "Convert maps of the older variant in place."},
    {"export", "mapedit-cli export FILE.map|PROJECT.mp [-o OUT.bmp|OUT.png] [-C LIBDIR] [--quiet]",
     "The overview picture of a map or of a whole segment project, written band by band."},
    {"export-tmx", "mapedit-cli export-tmx FILE.map -o OUT.tmx [-C LIBDIR]",
     "The map for Tiled, with its tilesets in OUT-tilesets/."},
    {"import-tmx", "mapedit-cli import-tmx IN.tmx -o OUT.map [-C LIBDIR] [--strict]",
     "The map back from such a Tiled map; what cannot be placed is skipped with a warning, or refuses the "
     "map with --strict."},
    {"pictures", "mapedit-cli pictures LIB.orb -o DIR [--from A --to B]",
     "The pictures of a library as PNG files with index.txt."},
    {"pack", "mapedit-cli pack DIR -o LIB.orb [--colours 256|65536] [--quiet]",
     "A library (.orb and .ORX) from such PNG files."},
    {"replace",
     "mapedit-cli replace FILE.map|FILE.sem|PROJECT.mp... --layer L --from A --to B [--dry-run] [--force] [--quiet]",
     "Every cell whose layer L (background, middle, objects, lights, doors) holds A gets B, in each file "
     "(a project: in all its segment files). A and B must fit the layer."},
    {"run", "mapedit-cli run [-C DIR] SCRIPT|-",
     "Replay an edit script in the working folder DIR; mapedit-cli run --help lists its commands."},
    {"diff", "mapedit-cli diff A B [--json] [--picture OUT.png] [-C LIBDIR]",
     "The cells that differ between two maps, segment files or segment projects."},
    {"text", "mapedit-cli text FILE.map|FILE.sem", "One line per cell that is not empty, for git's textconv."},
    {"git-diff", "mapedit-cli git-diff PATH OLD-FILE OLD-HEX OLD-MODE NEW-FILE NEW-HEX NEW-MODE",
     "The diff of two versions of a map or segment file as git's diff driver command (diff.mapedit.command) "
     "calls it; every line starts with the path."},
    {"merge",
     "mapedit-cli merge BASE OURS THEIRS -o OUT [--name NAME] | BASE_DIR OURS_DIR THEIRS_DIR -o OUT_DIR [--force] | "
     "BASE.mp OURS.mp THEIRS.mp -o OUT.mp [--force]",
     "Three-way merge cell by cell of maps, segment files or project folders; exit status 1 when something "
     "is in conflict or cut off by the merged size."},
    {"holds", "mapedit-cli holds PROJECT.mp",
     "The segments of a project that editors hold: segment, user, host, since, alive or stale."},
};

// troff takes a backslash for itself and reads "-" as a hyphen.
std::string troff(std::string_view text) {
    // A backslash becomes \e and a hyphen becomes \-, so "--json" is written "\-\-json".
    std::string out;
    for (const char c : text) {
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    return out;
}

// A word of a usage: an option or a literal in bold, a placeholder (any
// capital letter) in italics; "..." after it in roman.
std::string usageWord(std::string_view word) {
    std::string_view more;
    // The size check keeps a bare "..." from being emptied, so front() below always has a
    // character. "FILE..." splits into "FILE" and "...".
    if (word.size() > 3 && word.ends_with("...")) {
        more = word.substr(word.size() - 3);
        word.remove_suffix(3);
    }
    // A word starting with '-' is an option and is always bold. Any other word is in italics only
    // if it contains a capital letter: "OUT.png" is italic, while "background" and "256" are bold.
    bool placeholder = word.front() != '-';
    if (placeholder) {
        placeholder = false;
        for (const char c : word) placeholder = placeholder || std::isupper(static_cast<unsigned char>(c));
    }
    return (placeholder ? "\\fI" : "\\fB") + troff(word) + "\\fR" + std::string(more);
}

std::string usageLine(std::string_view usage) {
    // The "mapedit-cli " prefix is removed by its length alone.
    usage.remove_prefix(std::string_view("mapedit-cli ").size());
    std::string out;
    size_t i = 0;
    while (i < usage.size()) {
        const char c = usage[i];
        // Spaces, brackets and bars are copied as they are, so they stay roman. "[--json]" becomes
        // "[" + "\fB\-\-json\fR" + "]".
        if (c == ' ' || c == '[' || c == ']' || c == '|') {
            out += c;
            ++i;
            continue;
        }
        size_t end = i;
        while (end < usage.size() && usage[end] != ' ' && usage[end] != '[' && usage[end] != ']' && usage[end] != '|')
            ++end;
        out += usageWord(usage.substr(i, end - i));
        i = end;
    }
    return out;
}

} // namespace

std::span<const CliCommand> CliCommands() { return kCommands; }

const CliCommand* FindCliCommand(std::string_view name) {
    for (const CliCommand& c : kCommands)
        if (name == c.name) return &c;
    // An unknown name gives nullptr.
    return nullptr;
}

void WriteManPageCommands(std::ostream& out) {
    for (const CliCommand& c : kCommands) {
        out << ".TP\n" << usageLine(c.usage) << "\n" << troff(c.summary) << "\n";
    }
}

} // namespace mapedit::cli
