#pragma once
#include "glyphon/jpeg/PixelView.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace glyphon::cli {

bool isPng(const uint8_t* bytes, size_t size);

// A PNG decoded to 8-bit RGB or grey (alpha dropped, as the encoder has no
// use for it); on failure the view is null and `error` says why. A picture
// of more than `mostPixels` pixels (when not 0) is refused before it is read.
struct DecodedPng {
    std::vector<uint8_t> pixels;
    PixelView view;
    std::string error;
};
DecodedPng decodePng(const uint8_t* bytes, size_t size, unsigned long long mostPixels = 0);

} // namespace glyphon::cli
