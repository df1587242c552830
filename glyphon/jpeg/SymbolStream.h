#pragma once
#include "glyphon/jpeg/BlockCoding.h"
#include "glyphon/jpeg/LargeBuffers.h"

#include <climits>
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

class SymbolWriter {
public:
    explicit SymbolWriter(SymbolStream& s) : m_stream(s), m_symbol(s.symbols.data()), m_word(s.extras.data()) {}
    void put(int symbol, uint32_t bits, int n) {
        *m_symbol++ = uint8_t(symbol);
        m_acc = m_acc << n | bits;
        m_used += n;
        if (m_used >= 32) {
            m_used -= 32;
            *m_word++ = uint32_t(m_acc >> m_used);
        }
    }
    void finish() {
        if (m_used > 0)
            *m_word++ = uint32_t(m_acc << (32 - m_used));
        m_used = 0;
        m_stream.symbolCount = size_t(m_symbol - m_stream.symbols.data());
    }

private:
    SymbolStream& m_stream;
    uint8_t* m_symbol;
    uint32_t* m_word;
    uint64_t m_acc = 0;
    int m_used = 0;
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

// One component's symbols into its scan's stream, counted for its tables.
// Its first DC value is kept: a band after the first codes it as a
// difference to 0, put right once the band above is done.
struct StreamSink {
    static constexpr int kNone = INT_MIN;
    SymbolWriter* writer;
    Frequencies* dcFreq;
    Frequencies* acFreq;
    int firstDc = kNone;
    void dc(int s, uint32_t bits) {
        writer->put(s, bits, s);
        ++(*dcFreq)[size_t(s)];
        if (firstDc == kNone)
            firstDc = valueOf(s, bits);
    }
    void ac(int s, uint32_t bits) {
        writer->put(s, bits, s & 15);
        ++(*acFreq)[size_t(s)];
    }
};

// Bits with no byte stuffing, in 32-bit words, most significant first: a
// band's coded scan, joined to the others' afterwards.
class WordWriter {
public:
    explicit WordWriter(uint32_t* out) : m_begin(out), m_out(out) {}
    void put(uint32_t value, int n) {
        m_acc = m_acc << n | value;
        m_used += n;
        if (m_used >= 32) {
            m_used -= 32;
            *m_out++ = uint32_t(m_acc >> m_used);
        }
    }
    void afterBlock() {}
    // the whole words written and the bits of the last, partial one
    void finish(size_t& words, int& bits) {
        words = size_t(m_out - m_begin);
        bits = m_used;
        if (m_used > 0)
            *m_out = uint32_t(m_acc << (32 - m_used));
    }

private:
    uint32_t* m_begin;
    uint32_t* m_out;
    uint64_t m_acc = 0;
    int m_used = 0;
};

} // namespace glyphon::coding
