#pragma once
#include "glyphon/jpeg/BlockCoding.h"
#include "glyphon/jpeg/LargeBuffers.h"

#include <cstdint>

// The symbols of a scan's blocks as the first pass finds them, kept until
// the Huffman tables are made from their counts: 32 bits per symbol, which
// name the symbol's coding entry and hold its extra bits (see
// streamSymbol). A few words per block instead of the block's 64
// coefficients.
namespace glyphon::coding {

// a block has at most 65 symbols (DC, 63 AC, end of block; a ZRL stands for
// 16 zero coefficients)
inline constexpr size_t kMostSymbolsPerBlock = 65;

struct SymbolStream {
    RawBuffer<uint32_t> symbols;
    size_t symbolCount = 0;
    explicit SymbolStream(size_t blocks) : symbols(blocks * kMostSymbolsPerBlock) {}
};

} // namespace glyphon::coding
