// A save killed at any moment leaves exactly the old map or exactly the new
// one: a child process saves a 999 x 999 map over an existing one and is
// killed (SIGKILL) after a random delay, many times.

#include "core/map/map_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

using namespace mapedit;
using test::WriteBytes;

namespace {

constexpr int kSize = 999;
constexpr int kKills = 20;

// A kill interrupts the process, not the disk, so the file system does not
// matter here; a memory-backed one keeps each round to milliseconds.
std::filesystem::path ScratchFolder() {
    std::error_code ec;
    const std::filesystem::path shm("/dev/shm");
    const std::filesystem::path base =
        std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0
            ? shm
            : std::filesystem::temp_directory_path();
    std::string tmpl = (base / "mapedit-kill-XXXXXX").string();
    return ::mkdtemp(tmpl.data()) ? std::filesystem::path(tmpl) : std::filesystem::path();
}

std::vector<unsigned char> FileBytes(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    std::vector<unsigned char> bytes(ec ? 0 : size_t(size));
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return {};
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    return bytes;
}

void Fill(MapGrid& grid, uint16_t seed) {
    for (int x = 0; x < kSize; ++x)
        for (int y = 0; y < kSize; ++y) {
            MapCell& c = grid.at(x, y);
            c.backTile = uint16_t(seed + x);
            c.middleTile = uint16_t(seed * 3 + y);
            c.light = uint8_t(seed);
        }
}

std::vector<unsigned char> SavedBytes(MapGrid& grid, const std::string& path) {
    EXPECT_TRUE(SaveMapFile(path, grid, kSize, kSize));
    return FileBytes(path);
}

// Runs the save in a child; kills it after `delay` unless it finished.
void SaveInChild(MapGrid& grid, const std::string& path, std::chrono::microseconds delay) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const bool ok = bool(SaveMapFile(path, grid, kSize, kSize));
        ::_exit(ok ? 0 : 1);
    }
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (WIFEXITED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

// A killed save may leave its temporary file behind; 12 MB each, so they go.
void RemoveLeftovers(const std::filesystem::path& folder) {
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().rfind(".~", 0) == 0) std::filesystem::remove(e.path());
}

} // namespace

TEST(SaveKill, FileIsAlwaysTheOldOrTheNewMap) {
    const std::filesystem::path folder = ScratchFolder();
    ASSERT_FALSE(folder.empty());
    struct Cleanup {
        std::filesystem::path folder;
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        }
    } cleanup{folder};
    auto file = [&](const char* name) { return (folder / name).string(); };
    const std::string path = file("big.map");
    auto grid = std::make_unique<MapGrid>();
    Fill(*grid, 1);
    const std::vector<unsigned char> oldBytes = SavedBytes(*grid, file("old.map"));
    Fill(*grid, 2);
    const auto start = std::chrono::steady_clock::now();
    const std::vector<unsigned char> newBytes = SavedBytes(*grid, file("new.map"));
    const auto saveTime = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    ASSERT_NE(oldBytes, newBytes);

    // Kills spread over the whole save and a little beyond, from a fixed seed
    // so a failure can be replayed.
    std::mt19937 random(20260613);
    std::uniform_int_distribution<long> delay(0, long(saveTime.count()) * 5 / 4 + 1000);
    int old = 0, renewed = 0;
    for (int i = 0; i < kKills; ++i) {
        WriteBytes(path, oldBytes);
        SaveInChild(*grid, path, std::chrono::microseconds(delay(random)));
        const std::vector<unsigned char> now = FileBytes(path);
        RemoveLeftovers(folder);
        if (now == oldBytes) {
            ++old;
        } else {
            ASSERT_EQ(now.size(), newBytes.size()) << "kill " << i << " left a torn file";
            ASSERT_TRUE(now == newBytes) << "kill " << i << " left a torn file";
            ++renewed;
        }
    }
    RecordProperty("old", old);
    RecordProperty("new", renewed);
    EXPECT_EQ(old + renewed, kKills);
}
