#pragma once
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
    // The blocks of one row of blocks: the 8 rows from `rows` (a row is
    // `stride` floats, the block n is at column 8 n), through the float AAN
    // DCT, multiplied by `divisors` (natural order, transposed: the entry for
    // row u and column v at v * 8 + u), rounded to the nearest whole number
    // (halves to even). Per block, 64 entries in the same transposed order:
    // the DC value first, then for each AC value its extra bits above its
    // category in the low four bits (0 for 0), ready for the symbols; and a
    // mask with bit k set when the coefficient of zigzag index k is not zero.
    void (*transformRow)(const float* rows, ptrdiff_t stride, int blocks, const float* divisors,
                         int16_t* coefficients, uint64_t* masks);
};

enum class InstructionSet {
    Generic, // plain C++, not vectorised: any machine
    Baseline, // vectorised for the architecture's baseline (SSE2 on x86-64)
    Avx2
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
extern const Kernels kAvx2;
#endif
} // namespace kernel_builds

} // namespace glyphon
