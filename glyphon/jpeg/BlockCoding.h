#pragma once
#include "glyphon/jpeg/BitWriter.h"
#include "glyphon/jpeg/Huffman.h"
#include "glyphon/jpeg/JpegTables.h"

#include <array>
#include <bit>
#include <cstdint>

// Huffman coding of quantised blocks (T.81 F.1.2): the symbols of a block,
// counted for the tables or written with them.
namespace glyphon::coding {

// the category of a value: the number of bits of its magnitude
inline int category(int v) {
    return std::bit_width(unsigned(v < 0 ? -v : v));
}
// the category's low bits of a value (of value - 1 when negative)
inline uint32_t extraBits(int v, int size) {
    return uint32_t(v < 0 ? v - 1 : v) & ((1u << size) - 1);
}

// Codes or counts one block: its coefficients q in transposed order (see
// JpegTables.h), and mask with bit k set when the coefficient of zigzag index
// k is not zero. Sink: dc(symbol, bits), ac(symbol, bits), where the symbol's
// low four bits give the number of extra bits.
template <class Sink> inline void codeBlock(const int16_t* q, uint64_t mask, int& previousDc, Sink& sink) {
    const int diff = q[0] - previousDc;
    previousDc = q[0];
    const int dcSize = category(diff);
    sink.dc(dcSize, extraBits(diff, dcSize));
    uint64_t rest = mask >> 1; // the AC coefficients, 1 to 63
    int k = 0;
    while (rest) {
        const int zeros = std::countr_zero(rest);
        k += zeros + 1;
        rest >>= zeros + 1; // at most 63
        int run = zeros;
        for (; run > 15; run -= 16)
            sink.ac(0xF0, 0);
        const int v = q[tables::kZigzagTransposed[size_t(k)]];
        const int size = category(v);
        sink.ac(run << 4 | size, extraBits(v, size));
    }
    if (k != 63)
        sink.ac(0x00, 0); // end of block
}

// a block beyond the component's grid in an interleaved scan
template <class Sink> inline void fillerBlock(Sink& sink) {
    sink.dc(0, 0);
    sink.ac(0x00, 0);
}

using Frequencies = std::array<uint32_t, 257>;

struct Counter {
    Frequencies* dcFreq;
    Frequencies* acFreq;
    void dc(int s, uint32_t) { ++(*dcFreq)[size_t(s)]; }
    void ac(int s, uint32_t) { ++(*acFreq)[size_t(s)]; }
};

struct Coder {
    BitWriter* out;
    const HuffmanTable* dcTable;
    const HuffmanTable* acTable;
    // code and extra bits together: at most 16 + 11 bits
    void dc(int s, uint32_t bits) {
        out->put(uint32_t(dcTable->code[size_t(s)]) << (s & 15) | bits,
                 dcTable->length[size_t(s)] + (s & 15));
    }
    void ac(int s, uint32_t bits) {
        out->put(uint32_t(acTable->code[size_t(s)]) << (s & 15) | bits,
                 acTable->length[size_t(s)] + (s & 15));
    }
};

} // namespace glyphon::coding
