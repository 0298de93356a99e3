// A .tgl image library (one file): opened as start-up opens it, then every
// picture it claims drawn zoomed (a TGL library draws nothing).

#include "fuzz_support.h"
#include "library_drawing.h"
#include "offscreen_app.h"

#include "core/images/image_library.h"

using namespace mapedit;
using namespace mapedit::fuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnsureOffscreenApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string tgl = ScratchFile("Lib.tgl");
    WriteFile(tgl, data, size);
    ImageLibrary library(tgl);
    if (!library.initialize().empty()) Fail("an existing library reported a missing file");
    for (double zoom : {0.4, 0.05}) DrawEveryPicture(library, zoom);
    return 0;
}
