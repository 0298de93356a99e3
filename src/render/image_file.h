#pragma once
// Writing a picture to a file the way every other file of the editor is
// written: encoded in memory, then replacing the file durably (see
// ReplaceFile in core/map/file_io.h).

#include "core/map/file_result.h"

#include <QByteArray>
#include <QImage>

#include <string>

namespace mapedit {

// `format` is a Qt image format name ("png", "bmp"). On failure the previous
// file (or none) stays and the reason names the path.
FileResult SaveImageFile(const QImage& image, const std::string& path, const QByteArray& format);

} // namespace mapedit
