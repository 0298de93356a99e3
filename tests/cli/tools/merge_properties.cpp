// mapedit-cli merge on random maps and random segment projects, checked
// against the merge worked out cell by cell and layer by layer on its own:
// every cell and layer changed on one side only has that side's value,
// changed alike on both that value, changed differently is listed and OUT
// keeps OURS; a change the merged size cuts off is listed; the exit status is
// 0 exactly when nothing is listed; nothing of an input file changes.
//
// MAPEDIT_MERGE_CASES=N runs N map cases and N/4 project cases (the long
// mode); MAPEDIT_MERGE_SEED=S starts at seed S. A failure prints the seed's
// recipe; MAPEDIT_MERGE_KEEP=DIR keeps a failing project case's folders there.
// MAPEDIT_CLI names the program.

#include "core/map/file_io.h"
#include "core/merge/conflicts_file.h"
#include "core/segments/project_file.h"
#include "core/segments/segment_files.h"
#include "merge/merge_model.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

using namespace mapedit;
using namespace mapedit::test;
namespace fs = std::filesystem;

namespace {

// Unset or empty variables give the fallback; otherwise the text is read as a decimal number, so
// with MAPEDIT_MERGE_CASES unset the map test runs 200 seeds.
uint32_t envNumber(const char* name, uint32_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? uint32_t(std::strtoul(v, nullptr, 10)) : fallback;
}

// Runs mapedit-cli with the arguments, its standard error kept in `errors`
// for a failure's message; the exit status.
int runCli(std::vector<std::string> args, const std::string& errors) {
    // Without MAPEDIT_CLI nothing is forked and -1 comes back, which can never equal the expected
    // 0 or 1.
    const char* cli = std::getenv("MAPEDIT_CLI");
    if (!cli) return -1;
    args.insert(args.begin(), cli);
    std::vector<char*> argv;
    // The argv pointers point into the strings of args, which stays alive and unchanged until
    // execv has used them.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // In the child, stdout goes to /dev/null and stderr to the errors file; a failed redirect or
    // exec ends the child with _exit(127), so it never goes on to run the test's own code.
    const pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen(errors.c_str(), "w", stderr)) _exit(127);
        execv(cli, argv.data());
        _exit(127);
    }
    // A child killed by a signal also gives -1, so any abnormal end fails the status assertion.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every file of a folder (or one file) with its bytes.
std::map<std::string, std::string> snapshot(const std::vector<std::string>& paths) {
    // Directories are read one level deep, without recursion, and keys are full paths, so
    // comparing two snapshots catches changed bytes and files added or removed at that level.
    std::map<std::string, std::string> out;
    for (const std::string& p : paths) {
        std::vector<std::string> files;
        if (fs::is_directory(p))
            for (const auto& e : fs::directory_iterator(p)) files.push_back(e.path().string());
        else
            files.push_back(p);
        for (const std::string& f : files) ReadWholeFile(f, out[f]);
    }
    return out;
}

// A conflicts file that is missing or unreadable gives an empty Listed, which is exactly what a
// case with nothing listed expects.
Listed listedIn(const std::string& mergedPath) {
    ConflictsFile file;
    if (!ReadConflictsFile(ConflictsPathFor(mergedPath), file)) return {};
    return ListedOf(file.conflicts);
}

std::optional<std::string> bytesOf(const std::string& path) {
    std::string bytes;
    if (!fs::exists(path) || !ReadWholeFile(path, bytes)) return std::nullopt;
    return bytes;
}

// --- Projects ------------------------------------------------------------------

constexpr const char* kSides[3] = {"base", "ours", "theirs"};

// Index 0 is base, 1 ours and 2 theirs, as in kSides; a segment mapped to nullopt is written to no
// file, just like one that has no entry.
struct ProjectCase {
    std::string recipe;
    ProjectFileFields grids[3];
    std::map<std::string, std::optional<FileCells>> segments[3]; // by file name
};

std::string segName(int col, int row) { return SegmentName("w", col, row) + ".sem"; }

// Each side starts as the same grid of 1 to 3 segments each way, with about a fifth of its
// segments never saved. In half the cases a grid value of 2 resizes ours and 3 resizes theirs, to
// 1 to 4 each way. Edits use names across a 4 x 4 grid, so they can fall outside the base grid.
ProjectCase randomProject(uint32_t seed) {
    std::mt19937 rng(seed);
    ProjectCase c;
    const int cols = 1 + int(rng() % 3), rows = 1 + int(rng() % 3);
    std::ostringstream recipe;
    recipe << "project seed " << seed << ": base " << cols << " x " << rows << " segments";
    c.grids[0] = {"w", cols, rows};
    for (int col = 0; col < cols; ++col)
        for (int row = 0; row < rows; ++row) {
            if (rng() % 5 == 0) continue; // never saved
            FileCells s = RandomCells(rng, CellFileKind::Segment, kSegmentCells, kSegmentCells, 2);
            // The random cells take the header of an empty segment.
            s.header = EmptySegment().header;
            c.segments[0][segName(col, row)] = s;
        }
    c.grids[1] = c.grids[2] = c.grids[0];
    c.segments[1] = c.segments[2] = c.segments[0];
    if (const uint32_t grid = rng() % 4; grid >= 2) {
        ProjectFileFields& g = c.grids[grid == 2 ? 1 : 2];
        g.cols = 1 + int(rng() % 4);
        g.rows = 1 + int(rng() % 4);
        recipe << ", " << kSides[grid == 2 ? 1 : 2] << "'s project " << g.cols << " x " << g.rows;
    }
    const int edits = int(rng() % 12);
    recipe << ", " << edits << " segment edits";
    for (int i = 0; i < edits; ++i) {
        const int side = 1 + int(rng() % 2);
        const std::string name = segName(int(rng() % 4), int(rng() % 4));
        std::optional<FileCells>& seg = c.segments[side][name];
        if (rng() % 6 == 0) { // removed
            seg.reset();
            continue;
        }
        if (!seg) seg = EmptySegment();
        // 3 - side picks the other one of ours and theirs; where that side has no file, an empty
        // segment stands in. A third of the time, other is then stored for that side as
        // ChangeSides left it.
        FileCells other = c.segments[3 - side][name].value_or(EmptySegment());
        ChangeSides(rng, *seg, other, int(rng() % 30));
        if (rng() % 3 == 0) c.segments[3 - side][name] = other;
    }
    c.recipe = recipe.str();
    return c;
}

// Writes root/base, root/ours and root/theirs, each holding its w.mp and only the segment files
// that hold cells.
void writeProject(const ProjectCase& c, const std::string& root) {
    for (int i = 0; i < 3; ++i) {
        const std::string folder = root + "/" + kSides[i];
        fs::create_directories(folder);
        WriteProjectFile(folder + "/w.mp", c.grids[i]);
        for (const auto& [name, cells] : c.segments[i])
            if (cells) WriteFileCells(folder + "/" + name, *cells);
    }
}

// Characters 1 to 3 of the name give the row plus 100 and characters 4 to 6 the column plus 100.
// For example, 102 and 101 give row 2, column 1, which lies inside a 2 x 3 grid.
bool inGrid(const ProjectFileFields& g, const std::string& name) {
    const int row = std::stoi(name.substr(1, 3)) - 100, col = std::stoi(name.substr(4, 3)) - 100;
    return col < g.cols && row < g.rows;
}

// What each segment file of the merged project must hold (nothing: absent)
// and list; false when the case's project files cannot merge.
struct ProjectExpected {
    std::map<std::string, std::optional<FileCells>> files;
    std::map<std::string, Listed> listed;
    // Set when any file lists something; the command must then exit with 1.
    bool anything = false;
};

// A side without the file yields a fixed marker, so sides that both lack it compare equal and
// never equal a real file.
std::string segmentBytes(const std::string& root, int side, const std::string& name) {
    return bytesOf(root + "/" + kSides[side] + "/" + name).value_or("\x01missing");
}

// The merged grid is ours when ours differs in size from base, else theirs. For example, with base
// 2 x 2, ours 2 x 2 and theirs 3 x 1, the grid is 3 x 1.
ProjectExpected expectProject(const ProjectCase& c, const std::string& root) {
    ProjectExpected e;
    const ProjectFileFields& merged = !(c.grids[1].cols == c.grids[0].cols && c.grids[1].rows == c.grids[0].rows)
                                          ? c.grids[1]
                                          : c.grids[2];
    // Only names that hold cells on some side are checked, so a file absent on all three sides is
    // never looked at.
    std::set<std::string> names;
    for (const auto& side : c.segments)
        for (const auto& [name, cells] : side)
            if (cells) names.insert(name);
    for (const std::string& name : names) {
        std::string bytes[3];
        FileCells cells[3];
        for (int i = 0; i < 3; ++i) {
            bytes[i] = segmentBytes(root, i, name);
            const auto it = c.segments[i].find(name);
            cells[i] = it != c.segments[i].end() && it->second ? *it->second : EmptySegment();
        }
        Expected want;
        // When two sides have equal bytes, the file is taken whole. It comes from ours when ours
        // equals theirs or theirs equals base, else from theirs. For example, with base X, ours X
        // and theirs Y, the result is Y; if theirs had removed the file, it is expected absent.
        if (bytes[1] == bytes[2] || bytes[2] == bytes[0] || bytes[1] == bytes[0]) {
            const int from = bytes[1] == bytes[2] || bytes[2] == bytes[0] ? 1 : 2;
            const auto it = c.segments[from].find(name);
            e.files[name] = it != c.segments[from].end() ? it->second : std::nullopt;
        } else {
            // Only when all three differ is the file merged cell by cell, with absent sides read
            // as empty segments.
            want = ExpectedMerge(cells[0], cells[1], cells[2], kSegmentCells, kSegmentCells);
            e.files[name] = want.merged;
        }
        // When the merged grid leaves this segment out, each side that changed the file and whose
        // own grid held it lists every cell and layer that differs from base as Cut, unless it is
        // already a Conflict.
        if (!inGrid(merged, name))
            for (int side = 1; side <= 2; ++side) {
                if (bytes[side] == bytes[0] || !inGrid(c.grids[side], name)) continue;
                for (int x = 0; x < kSegmentCells; ++x)
                    for (int y = 0; y < kSegmentCells; ++y)
                        for (RegionLayer l : kAllLayers)
                            if (!LayerSame(cells[0].at(x, y), cells[side].at(x, y), l) &&
                                !want.listed.count({x, y, int(l), int(ConflictKind::Conflict)}))
                                want.listed.insert({x, y, int(l), int(ConflictKind::Cut)});
            }
        if (!want.listed.empty()) e.anything = true;
        e.listed[name] = want.listed;
    }
    return e;
}

} // namespace

TEST(MergeCommandProperties, RandomMapsLoseNothing) {
    ASSERT_NE(std::getenv("MAPEDIT_CLI"), nullptr);
    const uint32_t cases = envNumber("MAPEDIT_MERGE_CASES", 200), first = envNumber("MAPEDIT_MERGE_SEED", 1);
    TempDir dir;
    const std::string b = dir.file("base.map"), o = dir.file("ours.map"), t = dir.file("theirs.map"),
                      out = dir.file("out.map");
    for (uint32_t seed = first; seed < first + cases; ++seed) {
        const MapCase c = RandomMapCase(seed);
        WriteFileCells(b, c.base);
        WriteFileCells(o, c.ours);
        WriteFileCells(t, c.theirs);
        const auto inputs = snapshot({b, o, t});
        const int status = runCli({"merge", b, o, t, "-o", out}, dir.file("errors"));
        const CellsSize bs{c.base.width, c.base.height}, os{c.ours.width, c.ours.height},
            ts{c.theirs.width, c.theirs.height};
        // The merged size is ours when ours equals theirs or theirs equals base, otherwise theirs.
        // For example, base 10 x 10, ours 12 x 10 and theirs 10 x 10 give 12 x 10.
        const CellsSize size = os == ts || ts == bs ? os : ts;
        const Expected want = ExpectedMerge(c.base, c.ours, c.theirs, size.width, size.height);
        ASSERT_EQ(status, want.listed.empty() ? 0 : 1) << c.recipe << ": " << *bytesOf(dir.file("errors"));
        FileCells merged;
        ASSERT_TRUE(ReadFileCells(out, merged).ok) << c.recipe;
        ASSERT_TRUE(SameCells(merged, want.merged)) << c.recipe;
        ASSERT_EQ(listedIn(out), want.listed) << c.recipe;
        ASSERT_EQ(snapshot({b, o, t}), inputs) << c.recipe << ": an input changed";
    }
}

TEST(MergeCommandProperties, RandomProjectsLoseNothing) {
    ASSERT_NE(std::getenv("MAPEDIT_CLI"), nullptr);
    // A quarter of the map cases, rounded down: 200 gives 50, and fewer than 4 gives none.
    const uint32_t cases = envNumber("MAPEDIT_MERGE_CASES", 200) / 4, first = envNumber("MAPEDIT_MERGE_SEED", 1);
    for (uint32_t seed = first; seed < first + cases; ++seed) {
        // A fresh folder for each seed, so no out folder or errors file is left over from the last
        // case.
        TempDir dir;
        const ProjectCase c = randomProject(seed);
        const std::string root = dir.path().string();
        writeProject(c, root);
        const auto inputs = snapshot({root + "/base", root + "/ours", root + "/theirs"});
        const ProjectExpected want = expectProject(c, root);
        const int status = runCli({"merge", root + "/base/w.mp", root + "/ours/w.mp", root + "/theirs/w.mp", "-o",
                                   root + "/out/w.mp"},
                                  root + "/errors");
        // expectProject picks one grid and cannot express two changed grids, so such a case must
        // not occur.
        const bool bothGrids = !(c.grids[1].cols == c.grids[0].cols && c.grids[1].rows == c.grids[0].rows) &&
                               !(c.grids[2].cols == c.grids[0].cols && c.grids[2].rows == c.grids[0].rows);
        ASSERT_FALSE(bothGrids) << c.recipe; // the generator changes one side's grid at most
        // The folders are copied before the status assertion can stop the test, and only when the
        // status is wrong.
        if (status != (want.anything ? 1 : 0) && std::getenv("MAPEDIT_MERGE_KEEP"))
            fs::copy(root, std::getenv("MAPEDIT_MERGE_KEEP"), fs::copy_options::recursive);
        ASSERT_EQ(status, want.anything ? 1 : 0) << c.recipe << ": " << *bytesOf(root + "/errors");
        // Each expected file must exist exactly when it should hold cells, and its conflicts file
        // must list exactly what was worked out for it.
        for (const auto& [name, cells] : want.files) {
            const std::string path = root + "/out/" + name;
            ASSERT_EQ(fs::exists(path), cells.has_value()) << c.recipe << ": " << name;
            if (!cells) continue;
            FileCells merged;
            ASSERT_TRUE(ReadFileCells(path, merged).ok) << c.recipe;
            ASSERT_TRUE(SameCells(merged, *cells)) << c.recipe << ": " << name;
            ASSERT_EQ(listedIn(path), want.listed.at(name)) << c.recipe << ": " << name;
        }
        ASSERT_EQ(snapshot({root + "/base", root + "/ours", root + "/theirs"}), inputs) << c.recipe;
    }
}
