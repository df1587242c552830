#pragma once
#include "glyphon/jpeg/BlockCoding.h"
#include "glyphon/jpeg/LargeBuffers.h"

#include <cstdint>

// The symbols of a scan's blocks as the first pass finds them, kept until
// the Huffman tables are made from their counts: a byte per symbol, and its
// extra bits in 16 bits of their own (0 for a symbol without). A few bytes
// per block instead of the block's 64 coefficients; the extra bits unpacked,
// so that neither pass has a chain of bit positions from symbol to symbol.
namespace glyphon::coding {

// a block has at most 65 symbols (DC, 63 AC, end of block; a ZRL stands for
// 16 zero coefficients)
inline constexpr size_t kMostSymbolsPerBlock = 65;

struct SymbolStream {
    RawBuffer<uint8_t> symbols;
    RawBuffer<uint16_t> extras;
    size_t symbolCount = 0;
    explicit SymbolStream(size_t blocks)
        : symbols(blocks * kMostSymbolsPerBlock), extras(blocks * kMostSymbolsPerBlock) {}
};

} // namespace glyphon::coding
