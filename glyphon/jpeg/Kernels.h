#pragma once
#include "glyphon/jpeg/BitStreams.h"
#include "glyphon/jpeg/PixelView.h"

#include <cstddef>
#include <cstdint>

// The encoder's inner loops, built once for every instruction set it can
// pick at run time. Each loop does the same float operations in the same
// order in every build, lane by lane, and nothing may fuse a multiply with
// an add (-ffp-contract=off): the file is the same byte for byte whichever
// build runs.
namespace glyphon {

// A component's colour weights: Y (with the level shift), Cb or Cr.
struct Weights {
    float r, g, b, offset;
};

// The most components a scan holds (3), and room to spare.
inline constexpr int kMostMembers = 4;
// The most blocks of an interleaved scan's MCU.
inline constexpr int kMostBlocksPerMcu = 10;

// Copies of each table's symbol counts (see SymbolState).
inline constexpr int kCountCopies = 4;

// A block of a scan, in the order the scan codes it: its entries as the
// transform leaves them (null for a filler block beyond the component's
// grid), its mask, which member of the scan it belongs to and its place in
// the scan's MCU (0 in a scan of one component).
struct BlockRef {
    const int16_t* entries;
    uint64_t mask;
    uint32_t member, place;
};

// A symbol in the stream between the passes: where its coding entry is (see
// CodingEntry) in the high 16 bits, its extra bits in the low 16.
inline constexpr uint32_t streamSymbol(uint32_t place, bool ac, uint32_t symbol, uint32_t extraBits) {
    return (place * 512 + (ac ? 256 : 0) + symbol) << 16 | extraBits;
}

// Where a scan's symbol stream stands, and what its members need: the DC
// predictions and each member's symbol counts (four copies of each table,
// the copy picked by the symbol's place in the stream, so that a run of one
// symbol adds to four counters in turn).
struct SymbolState {
    uint32_t* symbol = nullptr; // see streamSymbol
    int previous[kMostMembers] = {};
    uint32_t (*dcCounts[kMostMembers])[256] = {}; // kCountCopies rows each
    uint32_t (*acCounts[kMostMembers])[256] = {};
};

// What coding a symbol takes: its code already shifted left by its extra
// bits, and the length of both. Each place of the scan's MCU has 256
// entries for its DC symbols, then 256 for its AC symbols (kBlockEnd's
// codes nothing), each for its member's tables: the stream names a symbol's
// entry, so that the coder needs neither a branch nor a chain of loads to
// know which table a symbol takes.
struct CodingEntry {
    uint32_t code;
    uint32_t length;
};

// The second pass over a band's symbols of a scan: the stream, the writer,
// the entries, and each place's DC value still to be made a difference to
// the last value of the band above (place p pending when bit p of `pending`
// is set, the value from pendingPrevious[p]); those are all in the band's
// first MCU.
struct CodingState {
    const uint32_t* symbol;
    const uint32_t* end;
    bits::Writer out{nullptr};
    const uint8_t* limit;
    const CodingEntry* entries = nullptr;
    uint32_t pending = 0;
    int pendingPrevious[kMostBlocksPerMcu] = {};
};

struct Kernels {
    const char* name;
    // a row of n pixels as three float rows
    void (*planarRow)(const uint8_t* line, int n, PixelFormat format, float* r, float* g, float* b);
    // r += weight * red, and so on, for a row of n pixels; the first row of
    // a sum (first) sets r = weight * red, which is the same as adding to 0
    void (*accumulateRow)(const uint8_t* line, int n, PixelFormat format, float weight, bool first, float* r,
                          float* g, float* b);
    // out[i] = ((k.r r[i] + k.g g[i]) + k.b b[i]) + k.offset
    void (*weightedSum)(const float* r, const float* g, const float* b, int n, Weights k, float* out);
    // out[i] = (in[i f] + ... + in[i f + f - 1]) * (1 / f)
    void (*groupAverage)(const float* in, int outputs, int f, float* out);
    // Two rows of n pixels of the usual sampling, luminance 2 x 2 and colour
    // 1 x 1, in one pass: each row's luminance (k[0]) into yTop and yBottom,
    // and the colour of each 2 x 2 pixels (the last column repeated when n is
    // odd) into cb (k[1]) and cr (k[2]), (n + 1) / 2 samples each. The same
    // floats as planarRow and weightedSum for each row, and accumulateRow
    // (weightTop, then weightBottom), groupAverage by 2 and weightedSum for
    // the colour. Null in the builds without vectors for it.
    void (*rowPair)(const uint8_t* top, const uint8_t* bottom, int n, PixelFormat format, const Weights* k,
                    float weightTop, float weightBottom, float* yTop, float* yBottom, float* cb, float* cr);
    // The blocks of one row of blocks: the 8 rows from `rows` (a row is
    // `stride` floats, the block n is at column 8 n), through the float AAN
    // DCT, multiplied by `divisors` (natural order, transposed: the entry for
    // row u and column v at v * 8 + u), rounded to the nearest whole number
    // (halves to even). Per block, 64 entries in the build's own order (see
    // kZigzagEntries): the DC value first, then for each AC value its extra
    // bits above its category in the low four bits (0 for 0), ready for the
    // symbols; and a mask with bit k set when the coefficient of zigzag index
    // k is not zero. Only this build's symbolsOf reads the entries.
    void (*transformRow)(const float* rows, ptrdiff_t stride, int blocks, const float* divisors,
                         int16_t* coefficients, uint64_t* masks);
    // The symbols of `count` blocks into the stream, counted. (Integer work,
    // the same in every build, but quicker with the newer shift instructions.)
    void (*symbolsOf)(const BlockRef* blocks, size_t count, SymbolState& state);
    // Codes symbols until they end or the writer passes the limit.
    void (*codeSymbols)(CodingState& state);
};

enum class InstructionSet {
    Generic,  // plain C++, not vectorised: any machine
    Baseline, // vectorised for the architecture's baseline (SSE2 on x86-64)
    Avx2,     // with BMI1 and BMI2
    Avx512    // AVX-512 F, CD, BW, DQ, VL and VBMI, with the above
};

// The kernels in use: the best the processor has, unless a test chose others.
const Kernels& kernels();
// For tests and measurements: false (and no change) when this processor or
// build lacks the set.
bool useInstructionSet(InstructionSet set);
void useBestInstructionSet();
bool hasInstructionSet(InstructionSet set);

namespace kernel_builds {
extern const Kernels kGeneric, kBaseline;
#if defined(__x86_64__)
extern const Kernels kAvx2, kAvx512;
#endif
} // namespace kernel_builds

} // namespace glyphon
