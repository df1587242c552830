#pragma once
#include "glyphon/jpeg/BitStreams.h"
#include "glyphon/jpeg/BlockCoding.h"
#include "glyphon/jpeg/LargeBuffers.h"

#include <cstdint>

// The symbols of a scan's blocks as the first pass finds them, kept until
// the Huffman tables are made from their counts: a byte per symbol, and the
// extra bits of all of them packed one after another, most significant
// first. A few bytes per block instead of the block's 64 coefficients.
namespace glyphon::coding {

// a block has at most 65 symbols (DC, 63 AC, end of block; a ZRL stands for
// 16 zero coefficients) and 11 + 63 x 10 extra bits
inline constexpr size_t kMostSymbolsPerBlock = 65;
inline constexpr size_t kMostExtraBytesPerBlock = (11 + 63 * 10 + 7) / 8;

struct SymbolStream {
    RawBuffer<uint8_t> symbols;
    RawBuffer<uint8_t> extras; // and room for the bit streams' eight bytes beyond
    size_t symbolCount = 0;
    explicit SymbolStream(size_t blocks)
        : symbols(blocks * kMostSymbolsPerBlock + 1), extras(blocks * kMostExtraBytesPerBlock + 16) {}
};

// Where a scan's stream stands between MCU rows: the next symbol, and the
// extra bits written so far.
struct StreamCursor {
    uint8_t* symbol;
    bits::Writer extras;
    explicit StreamCursor(SymbolStream& s) : symbol(s.symbols.data()), extras(s.extras.data()) {}
    void finish(SymbolStream& s) {
        // the last byte's bits are already in place: the writer stores whole words
        s.symbolCount = size_t(symbol - s.symbols.data());
    }
};

// the value a DC difference of category `size` with these extra bits stands for
inline int valueOf(int size, uint32_t bits) {
    if (size == 0)
        return 0;
    return bits >> (size - 1) ? int(bits) : int(bits) - (1 << size) + 1;
}

} // namespace glyphon::coding
