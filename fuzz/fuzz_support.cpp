/*
 * Gives each fuzz target a private scratch folder, file writes that abort when they fail, file
 * reads that return nothing when they fail, and the packing of two files into one input.
 * ScratchDir builds the folder on its first call and arranges its removal at exit; ScratchFile
 * only joins names onto it. SplitInput reverses JoinInput whenever the first file is under 4 GiB.
 */
#include "fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace mapedit::fuzz {
namespace {

std::string makeScratchDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Prefers /dev/shm when it is a writable folder; the error_code keeps a missing one from
    // throwing.
    const fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                              ? fs::path("/dev/shm")
                              : fs::temp_directory_path();
    std::string tmpl = (base / "mapedit-fuzz-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place and creates the folder, so the returned path is unique
    // to this process.
    if (!::mkdtemp(tmpl.data())) Fail("cannot create a scratch folder in " + base.string());
    return tmpl;
}

void removeScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(ScratchDir(), ec);
}

} // namespace

const std::string& ScratchDir() {
    static const std::string dir = [] {
        std::string made = makeScratchDir();
        return made;
    }();
    // Registered only after dir is built, so the exit handler runs before dir is destroyed and can
    // still read it.
    static const bool cleanup = (std::atexit(removeScratchDir), true);
    (void)cleanup;
    return dir;
}

std::string ScratchFile(const std::string& name) { return ScratchDir() + "/" + name; }

void WriteFile(const std::string& path, std::string_view bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) Fail("cannot write " + path);
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose flushes buffered bytes and can fail on its own, so both results count.
    if (std::fclose(f) != 0 || !ok) Fail("cannot write " + path);
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // A missing file reads as empty, like an empty file.
    if (ec) return {};
    std::vector<uint8_t> bytes(size);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return {};
    // Keeps only the bytes fread returned, in case the file shrank.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    return bytes;
}

TwoFiles SplitInput(const uint8_t* data, size_t size) {
    const auto* text = reinterpret_cast<const char*>(data);
    if (size < 4) return {{}, std::string_view(text, size)};
    // With bytes 05 00 00 00 and eight more, first takes five and second three; a declared 100
    // takes all eight.
    const size_t declared = size_t(data[0]) | size_t(data[1]) << 8 | size_t(data[2]) << 16 | size_t(data[3]) << 24;
    const size_t firstSize = std::min(declared, size - 4);
    return {std::string_view(text + 4, firstSize), std::string_view(text + 4 + firstSize, size - 4 - firstSize)};
}

std::string JoinInput(std::string_view first, std::string_view second) {
    std::string out(4, '\0');
    // Only the low 32 bits of the length are written, low byte first.
    for (int i = 0; i < 4; ++i) out[size_t(i)] = char((first.size() >> (8 * i)) & 0xFF);
    out.append(first);
    out.append(second);
    return out;
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz invariant: %s\n", what.c_str());
    std::abort();
}

} // namespace mapedit::fuzz
