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

} // namespace glyphon::coding
