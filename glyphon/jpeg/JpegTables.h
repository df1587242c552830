#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// Tables of ITU-T T.81.
namespace glyphon {

// The marker codes the encoder writes, each after a 0xFF byte (T.81 Table B.1).
enum class Marker : uint8_t {
    SOI = 0xD8,  // start of image
    APP0 = 0xE0, // application segment 0: JFIF
    DQT = 0xDB,  // quantisation table
    SOF0 = 0xC0, // start of a baseline frame
    DHT = 0xC4,  // Huffman table
    SOS = 0xDA,  // start of scan
    COM = 0xFE,  // comment
    EOI = 0xD9   // end of image
};

namespace tables {

// zigzag index of the natural position r * 8 + c
inline constexpr std::array<uint8_t, 64> kZigzag = {
    0,  1,  5,  6,  14, 15, 27, 28, 2,  4,  7,  13, 16, 26, 29, 42, 3,  8,  12, 17, 25, 30,
    41, 43, 9,  11, 18, 24, 31, 40, 44, 53, 10, 19, 23, 32, 39, 45, 52, 54, 20, 22, 33, 38,
    46, 51, 55, 60, 21, 34, 37, 47, 50, 56, 59, 61, 35, 36, 48, 49, 57, 58, 62, 63};

// The encoder keeps a block's coefficients as its DCT leaves them: transposed,
// the coefficient of row u and column v at v * 8 + u.
// zigzag index of the transposed position v * 8 + u
inline constexpr std::array<uint8_t, 64> kTransposedZigzag = [] {
    std::array<uint8_t, 64> t{};
    for (int u = 0; u < 8; ++u)
        for (int v = 0; v < 8; ++v)
            t[size_t(v * 8 + u)] = kZigzag[size_t(u * 8 + v)];
    return t;
}();
// and back: the transposed position of zigzag index k
inline constexpr std::array<uint8_t, 64> kZigzagTransposed = [] {
    std::array<uint8_t, 64> t{};
    for (int n = 0; n < 64; ++n)
        t[kTransposedZigzag[size_t(n)]] = uint8_t(n);
    return t;
}();

// Annex K, Table K.1 (luminance) and K.2 (chrominance), natural order
inline constexpr std::array<uint8_t, 64> kLuminance = {
    16, 11,  10,  16, 24, 40, 51, 61, 12,  12,  14,  19,  26, 58, 60, 55,  14,  13,  16,  24, 40, 57,
    69, 56,  14,  17, 22, 29, 51, 87, 80,  62,  18,  22,  37, 56, 68, 109, 103, 77,  24,  35, 55, 64,
    81, 104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98,  112, 100, 103, 99};
inline constexpr std::array<uint8_t, 64> kChrominance = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// s(k) = 1 / (4 cos(k pi / 16)), s(0) = 1 / (2 sqrt 2)
inline constexpr std::array<double, 8> kAanScale = {0.353553390593273, 0.25489778955208,  0.270598050073098,
                                                    0.300672443467523, 0.353553390593273, 0.449988111568207,
                                                    0.653281482438186, 1.28145772387074};

} // namespace tables
} // namespace glyphon
