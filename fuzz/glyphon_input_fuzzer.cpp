// What glyphon-encode takes in: a binary PPM read where it lies, else any
// picture Qt reads (PNG first of all, unless its chunks do not fit in it), then sampled and encoded as the
// command does.
#include "fuzz/FuzzSupport.h"
#include "glyphon/jpeg/JpegError.h"
#include "glyphon/jpeg/PpmInput.h"
#include "glyphon/jpeg/cJpeg.h"

#include <QBuffer>
#include <QImageReader>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzing::initialise(argc, argv, true);
    // large pictures are real input, but a fuzzing run has no time for them
    QImageReader::setAllocationLimit(64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QImage image = glyphon::binaryPpmImage(data, qint64(size));
    if (image.isNull()) {
        if (!glyphon::pngChunkProblem(data, qint64(size)).isEmpty())
            return 0;
        QByteArray bytes = fuzzing::bytesOf(data, size);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        image = reader.read();
    }
    if (image.isNull() || qint64(image.width()) * image.height() > 1024 * 1024)
        return 0;
    // the sampling factors and quality from the input's last bytes, as the options would give them
    const uint8_t last = size ? data[size - 1] : 0;
    try {
        glyphon::cJpeg jpeg;
        jpeg.setQuality(1 + last % 100);
        jpeg.setThreadCount(1);
        if (last & 0x80)
            jpeg.SetSamplingFrequencies(1, 1, 0, 0, 0, 0);
        else
            jpeg.SetSamplingFrequencies(1 + (last & 1), 1 + ((last >> 1) & 1), 1, 1, 1, 1);
        if (jpeg.SampleImage(image, image.width(), image.height()) == 0)
            (void)jpeg.encode();
    } catch (const glyphon::JpegError&) {
    }
    return 0;
}
