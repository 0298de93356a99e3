// The index.txt of `mapedit-cli pack DIR -o LIB.orb`: the input is the text,
// put in a folder of a few small PNG pictures (written once per process,
// named as `pictures` names them and otherwise) and packed as `pack` packs
// it, into a library that already exists.
// - When pack succeeds, the editor's reader opens the new library with as
//   many pictures as index.txt and the files ask for, each with the offsets
//   index.txt gives it (0 without a line) and the size of its file (none
//   without one), and with the palette index.txt gives an 8-bit library.
// - When pack fails, the old library is as it was.

#include "fuzz_support.h"
#include "offscreen_app.h"

#include "core/images/image_library.h"
#include "core/images/orb_writer.h"
#include "core/images/picture_index.h"
#include "render/library_pictures.h"

#include <QColor>
#include <QImage>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

using namespace mapedit;
using namespace mapedit::fuzz;

namespace {

struct Folder {
    std::string dir;
    std::map<int, QSize> pictures; // picture number -> size of its file
    std::string orb;
    std::vector<uint8_t> oldOrb, oldIndex;
};

QImage picture(int w, int h, QImage::Format format, int seed) {
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y,
                           qRgba((x * 71 + seed * 13) & 0xFF, (y * 43 + seed) & 0xFF,
                                 (x * y * 29) & 0xFF, (x + y + seed) % 3 == 0 ? 40 : 255));
    return format == QImage::Format_ARGB32 ? image : image.convertToFormat(format);
}

// Pictures of the depths Qt reads differently (alpha, opaque, grey, a
// palette), some with rows that are not a multiple of 4 bytes; a name in
// capitals, one with leading zeros, and files pack does not take.
const Folder& folder() {
    static const Folder f = [] {
        Folder made;
        made.dir = ScratchFile("pictures");
        std::filesystem::create_directories(made.dir);
        struct File {
            const char* name;
            int number, w, h;
            QImage::Format format;
        };
        for (const File& p : {File{"0.png", 0, 3, 2, QImage::Format_ARGB32},
                              File{"00002.png", 2, 4, 4, QImage::Format_RGB32},
                              File{"5.PNG", 5, 1, 1, QImage::Format_Grayscale8},
                              File{"0012.png", 12, 5, 3, QImage::Format_Indexed8}}) {
            if (!picture(p.w, p.h, p.format, p.number)
                     .save(QString::fromStdString(made.dir + "/" + p.name), "PNG"))
                Fail("cannot write the picture " + std::string(p.name));
            made.pictures[p.number] = QSize(p.w, p.h);
        }
        WriteFile(made.dir + "/notes.txt", "not a picture");
        WriteFile(made.dir + "/x7.png", "not taken: not a number");
        const std::string out = ScratchFile("library");
        std::filesystem::create_directories(out);
        made.orb = out + "/packed.orb";
        if (!WriteOrbLibrary(made.orb, {OrbPicture{2, 2, 7, -7, {1, 2, 3, 4}}}, OrbFormat::Rgb565))
            Fail("cannot write the old library");
        made.oldOrb = ReadFile(made.orb);
        made.oldIndex = ReadFile(OrbIndexPath(made.orb));
        return made;
    }();
    return f;
}

void putBackOldLibrary(const Folder& f) {
    WriteFile(f.orb, f.oldOrb.data(), f.oldOrb.size());
    WriteFile(OrbIndexPath(f.orb), f.oldIndex.data(), f.oldIndex.size());
}

// Every picture that index.txt or a file names, and the first and last ones
// of a library of many: reading back all 65535 pictures of "count 65535"
// would cost more than packing them, and the pictures nothing names all
// take the same path.
std::set<int> picturesToCompare(const Folder& f, const PictureIndex& index, int total) {
    constexpr int kEnds = 64;
    std::set<int> numbers;
    for (int n = 0; n < total; ++n) {
        if (n == kEnds && total > 2 * kEnds) n = total - kEnds;
        numbers.insert(n);
    }
    for (const auto& [n, entry] : index.pictures) numbers.insert(n);
    for (const auto& [n, size] : f.pictures) numbers.insert(n);
    return numbers;
}

void checkPacked(const Folder& f, const PictureIndex& index) {
    int total = index.count;
    if (!f.pictures.empty()) total = std::max(total, f.pictures.rbegin()->first + 1);
    if (!index.pictures.empty()) total = std::max(total, index.pictures.rbegin()->first + 1);
    ImageLibrary library(f.orb);
    library.initialize();
    if (library.imageCount() != total || library.offsetCount() != size_t(total))
        Fail("the packed library holds " + std::to_string(library.imageCount()) +
             " pictures, not " + std::to_string(total));
    const bool eightBit = index.colours == 256;
    if (library.pixelDepth() != (eightBit ? 8 : 16)) Fail("the packed library has another depth");
    if (eightBit && !index.palette.empty() &&
        !std::equal(index.palette.begin(), index.palette.end(), library.palette().begin()))
        Fail("the packed library has another palette than index.txt");
    for (int n : picturesToCompare(f, index, total)) {
        int x = 0, y = 0;
        const auto entry = index.pictures.find(n);
        const int wantX = entry == index.pictures.end() ? 0 : entry->second.xOffset;
        const int wantY = entry == index.pictures.end() ? 0 : entry->second.yOffset;
        if (!library.pictureOffsets(n, x, y) || x != wantX || y != wantY)
            Fail("picture " + std::to_string(n) + " has other offsets than index.txt gives");
        const DecodedImage* p = library.getImage(n);
        const auto file = f.pictures.find(n);
        const QSize want = file == f.pictures.end() ? QSize(0, 0) : file->second;
        if (QSize(p ? p->width : 0, p ? p->height : 0) != want)
            Fail("picture " + std::to_string(n) + " has another size than its file");
        library.releaseImage(n);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnsureOffscreenApp();
    folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Folder& f = folder();
    const std::string text(reinterpret_cast<const char*>(data), size);
    WriteFile(f.dir + "/" + kPictureIndexName, text);

    int count = 0;
    std::vector<std::string> warnings;
    if (!PackLibraryPictures(f.dir, f.orb, 0, count, warnings)) {
        if (ReadFile(f.orb) != f.oldOrb || ReadFile(OrbIndexPath(f.orb)) != f.oldIndex)
            Fail("a failed pack changed the old library");
        return 0;
    }
    if (count != int(f.pictures.size())) Fail("pack took another number of picture files");
    PictureIndex index;
    std::string error;
    if (!ParsePictureIndex(text, index, error))
        Fail("pack succeeded on an index.txt it cannot read");
    checkPacked(f, index);
    putBackOldLibrary(f);
    return 0;
}
