#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

// Bits most significant first, written without a branch per value: the
// writer stores eight bytes at a time and moves on by the whole bytes it
// has. It may touch up to 8 bytes past the end: buffers keep that room.
namespace glyphon::bits {

inline uint64_t loadBigEndian(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return std::endian::native == std::endian::little ? __builtin_bswap64(v) : v;
}
inline void storeBigEndian(uint8_t* p, uint64_t v) {
    if constexpr (std::endian::native == std::endian::little)
        v = __builtin_bswap64(v);
    std::memcpy(p, &v, 8);
}

// The writer's state, copied into locals by the loops that use it, so that
// the compiler keeps it in registers.
struct Writer {
    uint8_t* out;
    uint64_t bits = 0; // the bits not yet whole bytes in the low `count` bits (above them: bits already out)
    int count = 0;     // 0 to 7 between puts

    explicit Writer(uint8_t* o) : out(o) {}
    // n <= 32 bits of value (the bits above n must be zero)
    void put(uint32_t value, int n) {
        bits = bits << n | value;
        count += n;
        storeBigEndian(out, (bits << 1) << (63 - count)); // count may be 0: no shift by 64
        out += count >> 3;
        count &= 7;
    }
    // the last, partial byte's bits (count of them, from the top)
    uint32_t partial() const { return count ? uint32_t(bits << (8 - count)) & 255 : 0; }
};

} // namespace glyphon::bits
