// The style file _layout/jas_1-col.css as the open reads it, the values its
// marker lines carry read and written back, and the boxes the save takes
// from it for the page's thumbnails and display copies.
#include "common/Windows1252.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/SlideshowFolder.h"
#include "quorrel/project/PageThumbnails.h"
#include "quorrel/project/ProjectValues.h"
#include "quorrel/project/StyleFile.h"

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
    g_slideshow->openWith(fuzzing::SlideshowFolder::Part::Style, bytes);

    const QString css = common::decodeWindows1252(bytes);
    quorrel::ProjectValues values;
    quorrel::CssFile_ReadValues(css, values);
    (void)quorrel::CssFile_WriteValues(css, values);
    (void)quorrel::thumbnailBox(css);
    (void)quorrel::pictureBox(css);
    return 0;
}
