#pragma once
#include <cstdint>
#include <cstring>

namespace glyphon {

// Entropy-coded bits into a buffer the caller sized for the worst case:
// most significant bit first, a 0xFF byte followed by a stuffed 0x00.
// Bits gather in a 64-bit word and leave it 32 at a time.
class BitWriter {
public:
    explicit BitWriter(uint8_t* out) : m_out(out) {}

    // n <= 32 bits of value (the bits above n must be zero)
    void put(uint32_t value, int n) {
        m_acc = m_acc << n | value;
        m_used += n;
        if (m_used >= 32) {
            m_used -= 32;
            emit32(uint32_t(m_acc >> m_used));
        }
    }
    // completes the last byte with 1 bits and writes what is left
    void flush() {
        const int pad = (8 - m_used % 8) % 8;
        m_acc = m_acc << pad | ((1u << pad) - 1);
        m_used += pad;
        while (m_used >= 8) {
            m_used -= 8;
            byte(uint8_t(m_acc >> m_used));
        }
    }
    void raw(const char* data, size_t n) {
        std::memcpy(m_out, data, n);
        m_out += n;
    }
    uint8_t* position() const { return m_out; }
    // the bytes from `to` on are taken: write there again
    void rewind(uint8_t* to) { m_out = to; }
    // nothing to do after a block: the buffer holds the worst case
    void afterBlock() {}

private:
    void byte(uint8_t b) {
        *m_out++ = b;
        if (b == 0xFF)
            *m_out++ = 0;
    }
    void emit32(uint32_t w) {
        // the usual case, no 0xFF byte among the four: one store
        const uint32_t x = ~w;
        if (((x - 0x01010101u) & ~x & 0x80808080u) == 0) {
            const uint8_t b[4] = {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w)};
            std::memcpy(m_out, b, 4);
            m_out += 4;
            return;
        }
        byte(uint8_t(w >> 24));
        byte(uint8_t(w >> 16));
        byte(uint8_t(w >> 8));
        byte(uint8_t(w));
    }

    uint8_t* m_out;
    uint64_t m_acc = 0;
    int m_used = 0;
};

} // namespace glyphon
