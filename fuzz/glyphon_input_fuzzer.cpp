// What glyphon-encode takes in: a binary PPM or PGM read where it lies, else
// a PNG through libpng (unless its chunks do not fit in it), then sampled and
// encoded as the command does.
#include "fuzz/FuzzSupport.h"
#include "glyphon/cli/PngInput.h"
#include "glyphon/jpeg/Encoder.h"
#include "glyphon/jpeg/JpegError.h"
#include "glyphon/jpeg/PpmInput.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzing::initialise(argc, argv, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    glyphon::PixelView picture = glyphon::netpbmPixels(data, size);
    glyphon::cli::DecodedPng png;
    if (picture.isNull()) {
        if (!glyphon::cli::isPng(data, size) || !glyphon::pngChunkProblem(data, size).empty())
            return 0;
        // large pictures are real input, but a fuzzing run has no time for them
        png = glyphon::cli::decodePng(data, size, 1024 * 1024);
        picture = png.view;
    }
    if (picture.isNull() || (long long)picture.width * picture.height > 1024 * 1024)
        return 0;
    // the sampling factors and quality from the input's last bytes, as the options would give them
    const uint8_t last = size ? data[size - 1] : 0;
    try {
        glyphon::Encoder jpeg;
        jpeg.setQuality(1 + last % 100);
        jpeg.setThreadCount(1);
        if (last & 0x80)
            jpeg.setSampling(1, 1, 0, 0, 0, 0);
        else
            jpeg.setSampling(1 + (last & 1), 1 + ((last >> 1) & 1), 1, 1, 1, 1);
        if (jpeg.sample(picture) == 0)
            (void)jpeg.encode();
    } catch (const glyphon::JpegError&) {
    }
    return 0;
}
