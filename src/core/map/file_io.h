#pragma once
// Low-level file reading and writing shared by the file formats.
//
// Files are replaced as a whole: the new contents go to a temporary file
// beside the target, which is then renamed over it. A failed or interrupted
// write leaves the old file whole, a shorter file leaves no stale tail, and
// the old file's permissions are kept.

#include "core/map/file_result.h"

#include <cstddef>
#include <functional>
#include <string>

namespace mapedit {

// Writes through `write`, which gets the temporary file's descriptor and
// returns false when writing failed (errno telling why).
FileResult ReplaceFile(const std::string& path, const std::function<bool(int fd)>& write);
FileResult ReplaceFile(const std::string& path, const void* data, size_t size);

// Reads up to `size` bytes, stopping early only at the end of the file or on
// an error; returns the number read.
size_t ReadUpTo(int fd, void* data, size_t size);

// Writes all bytes, retrying short writes; false on an error.
bool WriteAll(int fd, const void* data, size_t size);

// "<what> <path>: <the system's reason for errno>".
std::string SystemReason(const std::string& what, const std::string& path);

} // namespace mapedit
