// The slideshow's data file _jas.js as the open reads it: the images array,
// the legend block cut from it and the entries filled from that block.
#include "fuzz/FuzzSupport.h"
#include "fuzz/SlideshowFolder.h"
#include "quorrel/project/TextFunctions.h"

namespace {
fuzzing::SlideshowFolder* g_slideshow = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzing::initialise(argc, argv, true);
    g_slideshow = new fuzzing::SlideshowFolder;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    g_slideshow->openWith(fuzzing::SlideshowFolder::Part::Script, bytes);
    // one entry line alone, as the list fill parses each line of the block
    QString refused;
    (void)quorrel::Entry_Parse(QString::fromLatin1(bytes.left(4096)), &refused);
    return 0;
}
