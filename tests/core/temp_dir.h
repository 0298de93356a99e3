/*
 * TempDir creates a uniquely named directory under the system temp path through mkdtemp, and
 * deletes it recursively when it goes out of scope. Copying is deleted so that only one object
 * ever removes the folder. ReadBytes and WriteBytes move whole files as raw bytes.
 */
#pragma once
// A fresh folder for a test's files, removed afterwards.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace mapedit::test {

class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "mapedit-XXXXXX").string();
        // mkdtemp rewrites the trailing X characters in place, so the template is copied into a
        // writable, NUL-terminated buffer.
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        path_ = ::mkdtemp(buf.data());
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports failures instead of throwing, so the destructor cannot
        // throw.
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    // trunc drops any old content, so the file holds exactly the given bytes afterwards.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace mapedit::test
