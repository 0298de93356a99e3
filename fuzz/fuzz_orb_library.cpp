// An image library: the input holds the .orx index and the .orb data file
// (see SplitInput). The library is opened as start-up opens it and every
// picture decoded and drawn zoomed through the render library.
//
// Decoding is most of the work, and every draw at a new zoom decodes the
// picture again, so one input is drawn at one zoom: the start zoom for an
// even length, the smallest for an odd one. A mutation that adds or drops a
// byte moves an input to the other zoom.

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
    static const std::string orb = ScratchFile("Lib.orb"), orx = ScratchFile("Lib.ORX");
    const TwoFiles files = SplitInput(data, size);
    WriteFile(orx, files.first);
    WriteFile(orb, files.second);
    ImageLibrary library(orb);
    if (!library.initialize().empty()) Fail("an existing library reported a missing file");
    DrawEveryPicture(library, size % 2 == 0 ? 0.4 : 0.05);
    return 0;
}
