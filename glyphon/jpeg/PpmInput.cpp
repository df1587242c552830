/*
 * Inspects the start of picture files without decoding them. readNetpbmHeader() finds size, format
 * and pixel offset; netpbmPixels() builds a view in place from these, and netpbmTo8Bits() scales
 * samples by the header's maximum. pngChunkProblem() stands apart and walks a PNG's chunk lengths.
 */
#include "glyphon/jpeg/PpmInput.h"

#include <algorithm>

namespace glyphon {

bool readNetpbmHeader(const uint8_t* b, size_t size, NetpbmHeader& header) {
    if (!b || size < 8 || b[0] != 'P' || (b[1] != '6' && b[1] != '5'))
        return false;
    const bool colour = b[1] == '6';
    auto blank = [](uint8_t c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    long long fields[3] = {0, 0, 0};
    size_t i = 2;
    for (long long& field : fields) {
        while (i < size && (blank(b[i]) || b[i] == '#')) {
            if (b[i] == '#')
                while (i < size && b[i] != '\n')
                    ++i;
            ++i;
        }
        // Stopping once the field reaches 1000000 keeps it below ten million, however many digits
        // follow. A missing number stays 0 and fails the range check below.
        while (i < size && b[i] >= '0' && b[i] <= '9' && field < 1000000)
            field = field * 10 + (b[i++] - '0');
    }
    // After an unterminated comment i can be past size. Just one blank is taken, since the first
    // pixel byte may look like another.
    if (i >= size || !blank(b[i]))
        return false;
    const long long w = fields[0], h = fields[1], maxValue = fields[2];
    if (w <= 0 || h <= 0 || w > 1000000 || h > 1000000 || maxValue < 1 || maxValue > 65535)
        return false;
    // one blank, then the pixels
    header = {int(w), int(h), colour ? PixelFormat::Rgb888 : PixelFormat::Grey8, int(maxValue), i + 1};
    return true;
}

void netpbmTo8Bits(const NetpbmHeader& h, const uint8_t* from, size_t samples, uint8_t* into) {
    const uint32_t most = uint32_t(h.maxValue);
    for (size_t i = 0; i < samples; ++i) {
        const uint32_t v = h.bytesPerSample() == 2 ? uint32_t(from[2 * i]) << 8 | from[2 * i + 1] : from[i];
        // Clamping v keeps the result within 255, and 65535 * 255 + 32767 still fits 32 bits. With
        // maxValue 1023, a sample of 512 gives (130560 + 511) / 1023 = 128.
        into[i] = uint8_t((std::min(v, most) * 255 + most / 2) / most);
    }
}

PixelView netpbmPixels(const uint8_t* b, size_t size) {
    NetpbmHeader h;
    // A header that was read has pixelsAt <= size, so the subtraction cannot wrap.
    if (!readNetpbmHeader(b, size, h) || h.maxValue != 255 || size - h.pixelsAt < h.pixelBytes())
        return {};
    return {b + h.pixelsAt, h.width, h.height, ptrdiff_t(h.width) * PixelView::bytesPerPixel(h.format),
            h.format};
}

std::string pngChunkProblem(const uint8_t* b, size_t size) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!b || size < 8 || !std::equal(signature, signature + 8, b))
        return {};
    // each chunk: a 4-byte length, a 4-byte type, the data and a 4-byte check sum
    for (size_t at = 8; at + 8 <= size;) {
        const uint32_t length =
            uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
        // Added in 64 bits, so a length near 2^32 cannot wrap to a small sum. At byte 33 of a
        // 1000-byte file 967 bytes are left: a length of 955 just fits.
        if (uint64_t(length) + 12 > size - at)
            return "damaged PNG: a chunk of " + std::to_string(length) + " bytes at byte " +
                   std::to_string(at) + " runs past the end of the file";
        if (std::equal(b + at + 4, b + at + 8, "IEND"))
            break;
        at += size_t(length) + 12;
    }
    return {};
}

} // namespace glyphon
