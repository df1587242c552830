#pragma once
#include "glyphon/jpeg/JpegTables.h"

#include <array>
#include <bit>
#include <cstdint>

// The symbols of quantised blocks for Huffman coding (T.81 F.1.2).
namespace glyphon::coding {

// Not a symbol of the file: it ends a block whose last coefficient is not
// zero, which has no end of block, in the stream between the passes, so that
// the coder finds every block's end by its last symbol. (Run 1, size 0 is no
// symbol T.81 has.)
inline constexpr uint8_t kBlockEnd = 0x10;

// the category of a value: the number of bits of its magnitude
inline int category(int v) {
    return std::bit_width(unsigned(v < 0 ? -v : v));
}
// the category's low bits of a value (of value - 1 when negative)
inline uint32_t extraBits(int v, int size) {
    return uint32_t(v < 0 ? v - 1 : v) & ((1u << size) - 1);
}

// the value a DC difference of category `size` with these extra bits stands for
inline int valueOf(int size, uint32_t bits) {
    if (size == 0)
        return 0;
    return bits >> (size - 1) ? int(bits) : int(bits) - (1 << size) + 1;
}

// The symbols of one block: its entries q as the transform leaves them, in
// zigzag order or (Zigzag false) transposed (the DC value, then each AC
// value's extra bits and category: see Kernels.h), and mask with bit k set when the coefficient of
// zigzag index k is not zero. Sink: dcSymbol(symbol, bits) and
// acSymbol(symbol, bits), where the symbol's low four bits give the number
// of extra bits, and blockEnd() for a block that ends without an end of
// block.
template <bool Zigzag, class Sink>
inline void codeBlock(const int16_t* q, uint64_t mask, int& previousDc, const Sink& sink) {
    const int diff = q[0] - previousDc;
    previousDc = q[0];
    const int dcSize = category(diff);
    sink.dcSymbol(dcSize, extraBits(diff, dcSize));
    // the AC coefficients not zero, 1 to 63: each step clears the lowest bit,
    // so that one step waits on the last only for that
    uint64_t rest = mask & ~uint64_t(1);
    int last = 0;
    while (rest) {
        const int k = std::countr_zero(rest);
        rest &= rest - 1;
        int run = k - last - 1;
        last = k;
        for (; run > 15; run -= 16)
            sink.acSymbol(0xF0, 0);
        const int code = Zigzag ? q[k] : q[tables::kZigzagTransposed[size_t(k)]];
        sink.acSymbol(run << 4 | (code & 15), uint32_t(code) >> 4);
    }
    if (last != 63)
        sink.acSymbol(0x00, 0); // end of block
    else
        sink.blockEnd();
}

// a block beyond the component's grid in an interleaved scan
template <class Sink> inline void fillerBlock(const Sink& sink) {
    sink.dcSymbol(0, 0);
    sink.acSymbol(0x00, 0);
}

using Frequencies = std::array<uint32_t, 257>;

} // namespace glyphon::coding
