// The picture header reader on any file: PNG, GIF, BMP, JPEG or none.
#include "fuzz/FuzzSupport.h"
#include "quorrel/imageinfo/ImageInfo.h"

#include <cstdio>
#include <cstdlib>

namespace {
QString g_path;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzing::initialise(argc, argv, false);
    g_path = fuzzing::scratchFolder() + QStringLiteral("/picture");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::writeFile(g_path, data, size);
    quorrel::ImageInfo info;
    const bool ok = info.ReadImageInfo(g_path);
    // a refused header leaves nothing behind; a read one never claims a negative size
    if (!ok && (info.Width() != 0 || info.Height() != 0 || info.Depth() != 0 || info.ImageType() != 0)) {
        std::fprintf(stderr, "refused header kept values\n");
        std::abort();
    }
    if (ok && (info.Width() < 0 || info.Height() < 0)) {
        std::fprintf(stderr, "negative size %d x %d\n", info.Width(), info.Height());
        std::abort();
    }
    return 0;
}
