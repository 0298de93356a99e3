/*
 * Encodes the picture in memory with QImageWriter and hands the bytes to ReplaceFile, so an
 * encoding failure leaves every file untouched.
 */
#include "render/image_file.h"

#include "core/map/file_io.h"

#include <QBuffer>
#include <QImageWriter>

namespace mapedit {

FileResult SaveImageFile(const QImage& image, const std::string& path, const QByteArray& format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        return FileResult::failure(path + ": " + writer.errorString().toStdString());
    return ReplaceFile(path, bytes.constData(), size_t(bytes.size()));
}

} // namespace mapedit
