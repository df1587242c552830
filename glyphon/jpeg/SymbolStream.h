#pragma once
#include "glyphon/jpeg/BlockCoding.h"
#include "glyphon/jpeg/LargeBuffers.h"

#include <cstdint>

// The symbols of a scan's blocks as the first pass finds them, kept until
// the Huffman tables are made from their counts: a byte per symbol, and the
// extra bits of all of them packed one after another, most significant
// first, in 32-bit words. A few bytes per block instead of the block's 64
// coefficients.
namespace glyphon::coding {

// a block has at most 65 symbols (DC, 63 AC, end of block; a ZRL stands for
// 16 zero coefficients) and 11 + 63 x 10 extra bits
inline constexpr size_t kMostSymbolsPerBlock = 65;
inline constexpr size_t kMostExtraWordsPerBlock = (11 + 63 * 10 + 31) / 32;

struct SymbolStream {
    RawBuffer<uint8_t> symbols;
    RawBuffer<uint32_t> extras;
    size_t symbolCount = 0;
    explicit SymbolStream(size_t blocks)
        : symbols(blocks * kMostSymbolsPerBlock + 1), extras(blocks * kMostExtraWordsPerBlock + 2) {}
};

// Where a scan's stream stands between MCU rows: the next symbol and word,
// and the extra bits not yet in a word. The walk over a row copies it into
// locals, so that the compiler keeps it in registers (its byte stores could
// otherwise change it, as far as the compiler knows).
struct StreamCursor {
    uint8_t* symbol;
    uint32_t* word;
    uint64_t acc = 0;
    int used = 0;
    explicit StreamCursor(SymbolStream& s) : symbol(s.symbols.data()), word(s.extras.data()) {}
    void finish(SymbolStream& s) {
        if (used > 0)
            *word++ = uint32_t(acc << (32 - used));
        used = 0;
        s.symbolCount = size_t(symbol - s.symbols.data());
    }
};

class ExtraReader {
public:
    explicit ExtraReader(const uint32_t* words) : m_word(words) {}
    uint32_t get(int n) {
        if (m_available < n) {
            m_buffer = m_buffer << 32 | *m_word++;
            m_available += 32;
        }
        m_available -= n;
        return uint32_t(m_buffer >> m_available) & ((1u << n) - 1);
    }

private:
    const uint32_t* m_word;
    uint64_t m_buffer = 0;
    int m_available = 0;
};

// the value a DC difference of category `size` with these extra bits stands for
inline int valueOf(int size, uint32_t bits) {
    if (size == 0)
        return 0;
    return bits >> (size - 1) ? int(bits) : int(bits) - (1 << size) + 1;
}

} // namespace glyphon::coding
