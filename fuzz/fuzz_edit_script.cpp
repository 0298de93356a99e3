// A whole edit script, run as `mapedit-cli run -C DIR` runs it, in a fresh
// copy of a small asset folder. Inputs that could run for long or reach
// outside the scratch folder are skipped (see acceptable()).

#include "fuzz_support.h"
#include "offscreen_app.h"
#include "script_assets.h"

#include "cli/script_host.h"
#include "cli/script_lexer.h"
#include "cli/script_runner.h"

#include "core/session/editor_session.h"
#include "render/scaled_picture_cache.h"
#include "core/util/random.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

using namespace mapedit;
using namespace mapedit::fuzz;
namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxLines = 40;

// The asset folder's files, kept in memory to copy them for every input.
const std::vector<std::pair<std::string, std::string>>& assets() {
    static const auto files = [] {
        const std::string dir = ScratchFile("assets");
        fs::create_directories(dir);
        WriteScriptAssets(dir);
        std::vector<std::pair<std::string, std::string>> read;
        for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
            const std::vector<uint8_t> bytes = ReadFile(e.path().string());
            read.emplace_back(e.path().filename().string(), std::string(bytes.begin(), bytes.end()));
        }
        return read;
    }();
    return files;
}

// Two levels below the scratch folder: a path of "..", the only way out
// without a separator, stays inside it.
const std::string& runDir() {
    static const std::string dir = ScratchFile("script/run");
    return dir;
}

// A plain integer of at most `digits` digits, optionally signed.
bool smallInt(const std::string& text, size_t digits) {
    const size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (text.size() <= start || text.size() - start > digits) return false;
    for (size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// Keeps the work of one input small: maps and segment grids of at most 99
// cells a side, pictures of at most 256 pixels a side, few lines, and no
// path that leaves the folder. (Overview pictures are bounded as they run,
// see boundedExport().)
bool acceptable(const std::string& script) {
    if (script.find('/') != std::string::npos || script.find('\\') != std::string::npos) return false;
    std::istringstream lines(script);
    std::string line;
    for (size_t n = 0; std::getline(lines, line); ++n) {
        if (n >= kMaxLines) return false;
        std::vector<std::string> a;
        try {
            a = cli::SplitScriptLine(line);
        } catch (const cli::ScriptError&) {
            return true; // the run stops at this line
        }
        if (a.empty()) continue;
        const bool sizes = a[0] == "new" || a[0] == "resize";
        for (size_t i = 1; i < a.size(); ++i) {
            if (sizes && !smallInt(a[i], 2)) return false;
            if (a[0] == "seg-new" && i >= 2 && !smallInt(a[i], 2)) return false;
            if (a[0] == "render" && (i == 2 || i == 3) && !(smallInt(a[i], 3) && std::stoi(a[i]) <= 256))
                return false;
        }
    }
    return true;
}

// "Save To BMP" of a map larger than a segment window (120 x 120) ends the
// run: the size a script leaves is known only as it runs (a command that
// fails leaves the 200 x 200 map of a new session), and one such picture
// costs more than a hundred ordinary inputs.
struct TooLarge {};
constexpr int64_t kMaxExportCells = 120 * 120;

void boundedExport(cli::ScriptRunner& runner) {
    cli::ScriptRunner::Handler exportPicture = runner.command("export-bmp");
    runner.add("export-bmp", [&runner, exportPicture](const cli::Args& a) {
        const MapDocument& doc = runner.session().doc();
        if (int64_t(doc.width) * doc.height > kMaxExportCells) throw TooLarge{};
        return exportPicture(a);
    });
}

// One document for the whole run: a new one per input would clear 24 MB of
// grid that start-up clears again. Start-up clears both grids as far as
// anything wrote them.
MapDocument& freshDocument() {
    static MapDocument* doc = new MapDocument;
    doc->resetFields();
    return *doc;
}

// The names in the run folder that anything created, changed, moved or
// removed since the last call; nothing when the kernel dropped events or the
// folder itself went away.
class FolderWatch {
public:
    explicit FolderWatch(const std::string& dir) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        constexpr uint32_t kEvents =
            IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE;
        if (fd_ < 0 || ::inotify_add_watch(fd_, dir.c_str(), kEvents) < 0) Fail("cannot watch " + dir);
    }
    ~FolderWatch() { ::close(fd_); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    std::optional<std::set<std::string>> changed() {
        std::set<std::string> names;
        bool complete = true;
        alignas(inotify_event) char buffer[16384];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->mask & (IN_Q_OVERFLOW | IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) complete = false;
                if (e->len > 0) names.insert(e->name);
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        if (!complete) return std::nullopt;
        return names;
    }

private:
    int fd_;
};

void writeAsset(size_t i) {
    // Copies, not links: some writers write into an existing file in place.
    WriteFile(assets()[i].first, assets()[i].second);
}

// Makes the run folder hold exactly the asset files again. Rewriting the
// whole folder costs more than most scripts, so after the first time only
// the names a watch saw change are removed or written anew.
void freshRunFolder() {
    static std::unique_ptr<FolderWatch> watch;
    std::optional<std::set<std::string>> changed;
    if (watch) changed = watch->changed();
    std::error_code ec;
    if (!changed) {
        fs::remove_all(runDir(), ec);
        fs::create_directories(runDir(), ec);
        fs::current_path(runDir(), ec);
        if (ec) Fail("cannot enter " + runDir());
        for (size_t i = 0; i < assets().size(); ++i) writeAsset(i);
        watch = std::make_unique<FolderWatch>(runDir()); // a watch ends with its folder
    } else {
        for (const std::string& name : *changed) {
            size_t i = 0;
            while (i < assets().size() && assets()[i].first != name) ++i;
            fs::remove_all(name, ec);
            if (i < assets().size()) writeAsset(i);
        }
    }
    watch->changed(); // the harness's own changes
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnsureOffscreenApp();
    assets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    if (!acceptable(script)) return -1;
    freshRunFolder();

    cli::ScriptHost host;
    auto session = std::make_unique<EditorSession>(host, freshDocument());
    session->formCreate();
    session->formShow();
    host.messages.clear();
    ResetRandom(0);
    std::ostringstream out, err;
    cli::ScriptRunner runner(*session, host, out, err);
    boundedExport(runner);
    std::istringstream in(script);
    bool tooLarge = false;
    try {
        runner.run(in, "fuzz");
    } catch (const TooLarge&) {
        tooLarge = true;
    }
    // Scaled pictures are keyed by library content, which the next input's
    // fresh folder may change; and memory kept past an input would make
    // every such input look like a leak to the fuzzer.
    ScaledPictureCache::instance().clear();
    return tooLarge ? -1 : 0;
}
