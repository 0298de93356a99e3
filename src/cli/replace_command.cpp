/*
 * Runs the replace command. The options are checked into one ReplaceRule; then a Job takes the
 * paths in order, sends maps, segments and each project's segment files to a single FileReplacer,
 * prints a count per file and a total, and advances one ProgressLine that it wipes before every
 * line it prints. A file that fails is reported and remembered, and the remaining files are still
 * done.
 */
#include "replace_command.h"

#include "cli_args.h"
#include "progress_line.h"

#include "core/regions/replace_files.h"
#include "core/segments/segment_holds.h"

#include <iostream>

namespace mapedit::cli {
namespace {

// Printed on standard error for every usage fault, after the specific reason when ruleOf gave one.
constexpr char kUsage[] =
    "usage: mapedit-cli replace FILE.map|FILE.sem|PROJECT.mp... --layer L --from A --to B [--dry-run]\n"
    "       [--force] [--quiet]\n"
    "  L: background, middle, objects, lights or doors; A and B as dump prints them\n"
    "  (objects: LIBRARY:PICTURE), within the layer: background 0 to 32767, middle 0 to 65535,\n"
    "  lights and doors 0 to 255, objects L 0 to 255 and V 0 to 32767\n";

// The rule of the options; false (and the reason printed) for wrong usage.
bool ruleOf(const ParsedArgs& args, ReplaceRule& rule) {
    // A missing path or a missing value option gives only the usage text, with no reason line.
    if (!args.ok || args.positional.empty() || !args.has("--layer") || !args.has("--from") || !args.has("--to"))
        return false;
    const std::optional<RegionLayer> layer = LayerFromName(args.value("--layer"));
    if (!layer || !HasValue(*layer)) {
        std::cerr << "replace: not a layer with values: " << args.value("--layer") << "\n";
        return false;
    }
    const std::optional<LayerValue> from = ParseLayerValue(*layer, args.value("--from"));
    const std::optional<LayerValue> to = ParseLayerValue(*layer, args.value("--to"));
    if (!from || !to) {
        // Names the value that failed to parse; when both fail, --from is named.
        std::cerr << "replace: not a value of " << LayerName(*layer) << ": "
                  << args.value(from ? "--to" : "--from") << "\n";
        return false;
    }
    rule = {*layer, *from, *to};
    // A rule whose layer and values parse can still be refused by ReplaceMisfit; that is wrong
    // usage too, exit status 2.
    if (const std::optional<std::string> misfit = ReplaceMisfit(rule)) {
        std::cerr << "replace: " << *misfit << "\n";
        return false;
    }
    return true;
}

class Job {
public:
    Job(const ReplaceRule& rule, bool dry, bool force, ProgressLine& line)
        : replacer_(rule, dry), dry_(dry), force_(force), line_(line) {}

    void file(const std::string& path) {
        // done_ is passed before it is incremented, so the line shows the files finished before
        // this one.
        line_.update(done_++);
        switch (ReplaceFileKindOf(path)) {
        case ReplaceFileKind::Map: report(path, replacer_.replaceInMap(path)); break;
        case ReplaceFileKind::Segment: segment(path); break;
        case ReplaceFileKind::Project: project(path); break;
        case ReplaceFileKind::Unknown: fail(path, "not a .map, .sem or .mp file"); break;
        }
    }
    int finish() {
        line_.wipe();
        std::cout << "total: " << (dry_ ? "would replace " : "replaced ") << total_ << "\n";
        // Any failed file gives 1, while the total still adds up the files that succeeded.
        return failed_ ? 1 : 0;
    }

private:
    void project(const std::string& path) {
        std::vector<std::string> segments;
        // A project whose segment list cannot be read counts as a failed file.
        if (FileResult listed = FileReplacer::projectSegmentFiles(path, segments); !listed) {
            fail(path, listed.reason);
            return;
        }
        // A project's segment files count among the files to do, in its place.
        line_.setTotal(line_.total() + int64_t(segments.size()) - 1);
        --done_;
        for (const std::string& path : segments) {
            line_.update(done_++);
            segment(path);
        }
    }
    // A segment an editor holds is not written under its hands.
    void segment(const std::string& path) {
        // A dry run writes nothing and --force writes anyway, so only a real write without --force
        // asks whether an editor holds the segment.
        const FileResult free = dry_ || force_ ? FileResult::success() : CheckSegmentFileFree(path);
        if (!free) return fail(path, free.reason + " (--force writes it)");
        report(path, replacer_.replaceInSegment(path));
    }
    void report(const std::string& path, const FileReplace& r) {
        // The progress line is wiped first so that the file's line does not start in the middle of
        // it.
        line_.wipe();
        if (!r.result) {
            fail(path, r.result.reason);
            return;
        }
        // matched counts the cells that held the value, on a dry run as well.
        total_ += r.matched;
        std::cout << path << ": " << (dry_ ? "would replace " : "replaced ") << r.matched << "\n";
    }
    void fail(const std::string& path, const std::string& reason) {
        line_.wipe();
        std::cerr << path << ": not replaced: " << reason << "\n";
        failed_ = true;
    }

    FileReplacer replacer_;
    bool dry_;
    bool force_;
    ProgressLine& line_;
    // Sum of matched over the files that succeeded.
    size_t total_ = 0;
    int64_t done_ = 0;
    bool failed_ = false;
};

} // namespace

int RunReplace(const std::vector<std::string>& arguments) {
    const ParsedArgs args =
        ParseArgs(arguments, {"--layer", "--from", "--to"}, {"--dry-run", "--force", "--quiet"});
    ReplaceRule rule;
    if (!ruleOf(args, rule)) {
        std::cerr << kUsage;
        return 2;
    }
    // The total starts at one per path; each project then replaces its one with the number of its
    // segment files.
    ProgressLine line("replace", "files", int64_t(args.positional.size()),
                      ShowProgress(args.flags.count("--quiet") != 0), std::cerr);
    Job job(rule, args.flags.count("--dry-run") != 0, args.flags.count("--force") != 0, line);
    for (const std::string& path : args.positional) job.file(path);
    return job.finish();
}

} // namespace mapedit::cli
