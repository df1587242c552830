#include "glyphon/jpeg/Parameters.h"

namespace glyphon {

std::optional<JpegError> checkParameters(const Parameters& p) {
    if (p.quality && (*p.quality < 1 || *p.quality > 100))
        return JpegError("Invalid Quality Value");
    if (const auto& s = p.sampling) {
        auto valid = [](int x) { return x >= 1 && x <= 4; };
        // in greyscale only Y's factors are read
        if (!valid(s->h1) || !valid(s->v1) ||
            (!s->greyscale() && (!valid(s->h2) || !valid(s->v2) || !valid(s->h3) || !valid(s->v3))))
            return JpegError("Invalid Sampling Value");
    }
    // a comment segment holds its length (two bytes) and at most 65533 bytes of text
    if (p.commentLength && *p.commentLength > kLongestComment)
        return JpegError("Illegal Comment Length");
    // the frame header holds each side in 16 bits: a larger frame would be written wrong
    constexpr int kLargestSide = 65535;
    if (p.area && (p.area->picture.isEmpty() || p.area->frame.width <= 0 || p.area->frame.height <= 0 ||
                   p.area->frame.width > kLargestSide || p.area->frame.height > kLargestSide))
        return JpegError("Invalid Picture Size");
    return std::nullopt;
}

} // namespace glyphon
