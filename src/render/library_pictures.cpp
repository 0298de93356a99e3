/*
 * Converts .orb picture libraries to folders of numbered PNG files plus an index text file, and
 * back again. WriteLibraryPictures checks the library, its index and the range, and refuses any
 * output that is one of its inputs. It then writes each picture as a zero-padded PNG and writes
 * the index last. PackLibraryPictures reads the optional index and collects the numbered PNG
 * files. It applies the index's offsets and palette, warns about pixels the chosen format will
 * lose, and writes the library.
 */
#include "render/library_pictures.h"

#include "core/images/image_library.h"
#include "core/images/orb_writer.h"
#include "core/images/picture_index.h"
#include "core/map/file_io.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

namespace mapedit {
namespace {

int coloursOfDepth(int depth) {
    switch (depth) {
    case 8: return 256;
    case 16: return 65536;
    case 24: return 16777216;
    case 32: return 16777217;
    default: return 0;
    }
}

// Every pixel gets alpha 0xFF over the library's colour value.
QImage toImage(const DecodedImage& p) {
    QImage image(p.width, p.height, QImage::Format_RGB32);
    for (int y = 0; y < p.height; ++y) {
        auto* dst = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < p.width; ++x) dst[x] = 0xFF000000u | p.pixels[size_t(y) * size_t(p.width) + size_t(x)];
    }
    return image;
}

// Pixels less than half opaque become 0, which is black; the others keep their colour with alpha
// dropped. Transparency in a PNG therefore packs as black.
OrbPicture fromImage(const QImage& read) {
    const QImage image = read.convertToFormat(QImage::Format_ARGB32);
    OrbPicture p;
    p.width = image.width();
    p.height = image.height();
    p.pixels.resize(size_t(p.width) * size_t(p.height));
    for (int y = 0; y < p.height; ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < p.width; ++x)
            p.pixels[size_t(y) * size_t(p.width) + size_t(x)] = (src[x] >> 24) < 128 ? 0u : src[x] & 0xFFFFFF;
    }
    return p;
}

// The library format keeps a picture's rows without their padding to 4
// bytes, so the top rows of a picture whose row is not a multiple of 4 bytes
// read back black in part: one line per such picture, then their number.
void warnLostPixels(const QDir& in, const std::map<int, QString>& files, const std::vector<OrbPicture>& pictures,
                    OrbFormat format, const std::vector<uint32_t>& palette, const std::string& orbPath,
                    std::vector<std::string>& warnings) {
    int losing = 0;
    for (const auto& [n, name] : files) {
        const OrbPicture& p = pictures[size_t(n)];
        // The count of top-row pixels this picture loses in the chosen format; zero means it packs
        // whole.
        const int lost = OrbLostPixels(p, format, palette);
        if (lost == 0) continue;
        ++losing;
        warnings.push_back(in.filePath(name).toStdString() + ": " + std::to_string(lost) + " pixel" +
                           (lost == 1 ? "" : "s") + " of the top rows will be lost (rows of " +
                           std::to_string(p.width) + " pixels are not a multiple of 4 bytes at " +
                           (format == OrbFormat::Palette8 ? "256" : "65536") + " colours)");
    }
    if (losing > 0)
        warnings.push_back(std::to_string(losing) + " picture" + (losing == 1 ? "" : "s") + " will lose pixels in " +
                           orbPath);
}

} // namespace

FileResult WriteLibraryPictures(const std::string& orbPath, const std::string& dir, PictureRange range,
                                int& count) {
    count = 0;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(orbPath, ec)) return FileResult::failure(orbPath + ": no such library file");
    ImageLibrary library(orbPath);
    library.initialize();
    if (library.imageLibType() != ImageLibType::Orb)
        return FileResult::failure(orbPath + ": only .orb libraries can be taken apart");
    if (library.imageCount() > 0 && library.offsetCount() == 0)
        return FileResult::failure(orbPath + ": its index file " + OrbIndexPath(orbPath) + " is missing or empty");
    // The header's count is only a claim; as in the editor's reader, a
    // picture exists only where the index gives its position.
    const int total = int(std::min<int64_t>(std::max(library.imageCount(), 0), int64_t(library.offsetCount())));
    // A negative range end means up to the last picture.
    const int last = range.to < 0 ? total - 1 : range.to;
    // from may equal last + 1, an empty range that writes only the index. With 480 pictures,
    // 0..479 passes and 0..480 fails.
    if (range.from < 0 || last >= total || range.from > last + 1)
        return FileResult::failure(orbPath + ": pictures " + std::to_string(range.from) + " to " +
                                   std::to_string(last) + " are not in the library (" + std::to_string(total) +
                                   " pictures)");
    if (!QDir().mkpath(QString::fromStdString(dir))) return FileResult::failure(dir + ": cannot create the folder");

    PictureIndex index;
    index.source = std::filesystem::path(orbPath).filename().string();
    index.colours = coloursOfDepth(library.pixelDepth());
    index.count = total;
    // A palette is kept only for 8-bit libraries; other depths leave it empty.
    if (library.pixelDepth() == 8) index.palette.assign(library.palette().begin(), library.palette().end());
    const QDir out(QString::fromStdString(dir));
    // Names are padded to five digits, so picture 7 becomes 00007.png, which the packer's pattern
    // reads back as 7.
    auto pictureName = [&](int n) { return out.filePath(QStringLiteral("%1.png").arg(n, 5, 10, QLatin1Char('0'))); };
    // Nothing is written while any file it would write is the library itself.
    const std::vector<std::string> inputs{orbPath, library.indexFileName()};
    const std::string indexPath = out.filePath(kPictureIndexName).toStdString();
    if (FileResult apart = CheckOutputIsNoInput(indexPath, inputs); !apart) return apart;
    for (int n = range.from; n <= last; ++n)
        if (FileResult apart = CheckOutputIsNoInput(pictureName(n).toStdString(), inputs); !apart) return apart;
    for (int n = range.from; n <= last; ++n) {
        PictureEntry entry;
        // An entry is recorded for every number in the range, with a size only when the library
        // decodes the picture.
        library.pictureOffsets(n, entry.xOffset, entry.yOffset);
        if (const DecodedImage* p = library.getImage(n)) {
            entry.width = p->width, entry.height = p->height;
            if (p->width > 0 && p->height > 0) {
                const QString name = pictureName(n);
                if (!toImage(*p).save(name, "PNG"))
                    return FileResult::failure(name.toStdString() + ": cannot write the picture");
                ++count;
            }
            // Each decoded picture is released before the next one is taken, including pictures of
            // zero size.
            library.releaseImage(n);
        }
        index.pictures[n] = entry;
    }
    const std::string text = FormatPictureIndex(index);
    // The index goes last, after every picture file it describes.
    return ReplaceFile(indexPath, text.data(), text.size());
}

FileResult PackLibraryPictures(const std::string& dir, const std::string& orbPath, int colours, int& count,
                               std::vector<std::string>& warnings, const PackProgress& progress) {
    count = 0;
    const QDir in(QString::fromStdString(dir));
    if (!in.exists()) return FileResult::failure(dir + ": no such folder");
    PictureIndex index;
    std::vector<std::string> inputs;
    QFile indexFile(in.filePath(kPictureIndexName));
    if (indexFile.exists()) {
        if (!indexFile.open(QIODevice::ReadOnly))
            return FileResult::failure(indexFile.fileName().toStdString() + ": " + indexFile.errorString().toStdString());
        std::string error;
        if (!ParsePictureIndex(indexFile.readAll().toStdString(), index, error))
            return FileResult::failure(indexFile.fileName().toStdString() + ": " + error);
        inputs.push_back(indexFile.fileName().toStdString());
    }
    // A colours value of 0 keeps an index's 256 colours and otherwise means 65536; any value other
    // than 256 packs as 65536 further down.
    if (colours == 0) colours = index.colours == 256 ? 256 : 65536;

    static const QRegularExpression named(QStringLiteral("^(\\d+)\\.png$"), QRegularExpression::CaseInsensitiveOption);
    std::map<int, QString> files;
    for (const QString& name : in.entryList(QDir::Files)) {
        const QRegularExpressionMatch m = named.match(name);
        if (!m.hasMatch()) continue;
        bool ok = false;
        const int n = m.captured(1).toInt(&ok);
        // Numbers of 65535 and above are refused.
        if (!ok || n >= 65535) return FileResult::failure(in.filePath(name).toStdString() + ": picture number too large");
        // Files named 7.png, 0007.png or 7.PNG all map to 7, so two of them are refused.
        if (files.count(n))
            return FileResult::failure(in.filePath(name).toStdString() + ": picture " + std::to_string(n) +
                                       " has two files");
        files[n] = name;
        inputs.push_back(in.filePath(name).toStdString());
    }
    // Neither the library nor its index may be one of the files read.
    for (const std::string& output : {orbPath, OrbIndexPath(orbPath)})
        if (FileResult apart = CheckOutputIsNoInput(output, inputs); !apart) return apart;
    // The picture count is the largest of the index's count, the highest file number plus one and
    // the highest index entry plus one. A count of 10 with files up to 14.png gives 15, and the
    // gaps stay empty pictures.
    int total = index.count;
    if (!files.empty()) total = std::max(total, files.rbegin()->first + 1);
    if (!index.pictures.empty()) total = std::max(total, index.pictures.rbegin()->first + 1);

    std::vector<OrbPicture> pictures(static_cast<size_t>(total));
    for (const auto& [n, name] : files) {
        QImage image;
        if (!image.load(in.filePath(name), "PNG"))
            return FileResult::failure(in.filePath(name).toStdString() + ": not a readable PNG picture");
        // Larger pictures are refused before conversion.
        if (image.width() > 32767 || image.height() > 32767)
            return FileResult::failure(in.filePath(name).toStdString() + ": larger than 32767 pixels");
        pictures[size_t(n)] = fromImage(image);
        ++count;
        // Progress is reported after each picture is loaded, out of the number of files found.
        if (progress) progress(count, int(files.size()));
    }
    // Offsets from the index also apply to numbers with no file, so an empty picture keeps its
    // offsets.
    for (const auto& [n, entry] : index.pictures) {
        pictures[size_t(n)].xOffset = entry.xOffset;
        pictures[size_t(n)].yOffset = entry.yOffset;
    }
    const OrbFormat format = colours == 256 ? OrbFormat::Palette8 : OrbFormat::Rgb565;
    std::vector<uint32_t> palette;
    // An index palette is reused as it is; without one, a palette is built from the pictures.
    if (format == OrbFormat::Palette8) palette = index.palette.empty() ? BuildOrbPalette(pictures) : index.palette;
    // Warnings are only collected; the library is still written.
    warnLostPixels(in, files, pictures, format, palette, orbPath, warnings);
    return WriteOrbLibrary(orbPath, pictures, format, palette);
}

} // namespace mapedit
