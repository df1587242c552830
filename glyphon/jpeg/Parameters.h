#pragma once
#include "glyphon/jpeg/JpegError.h"

#include <optional>

namespace glyphon {

// H1, V1 for Y; H2, V2, H3, V3 for Cb and Cr.
struct Sampling {
    int h1 = 2, v1 = 2, h2 = 1, v2 = 1, h3 = 1, v3 = 1;
    // Cb and Cr all 0: Y alone, whatever H1 and V1 say
    bool greyscale() const { return h2 == 0 && v2 == 0 && h3 == 0 && v3 == 0; }
};

struct Extent {
    int width = 0, height = 0;
    bool isEmpty() const { return width <= 0 || height <= 0; }
};

// The picture and the size of the rectangle taken from it, which becomes the frame.
struct FrameArea {
    Extent picture, frame;
};

// the longest comment the file can carry, in bytes
inline constexpr long long kLongestComment = 65533;

// The settings an entry point is about to take; those left empty are not
// checked. (The initialisers let callers name only the one they set.)
struct Parameters {
    std::optional<int> quality{};
    std::optional<Sampling> sampling{};
    std::optional<long long> commentLength{}; // in bytes, as written
    std::optional<FrameArea> area{};
};

// The one place the encoder's parameters are checked: the error for the first
// one out of range, or none. Each entry point then answers as it always has
// (setQuality ignores, SampleImage returns 1, the others throw).
std::optional<JpegError> checkParameters(const Parameters& p);

} // namespace glyphon
