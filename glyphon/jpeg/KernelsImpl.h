// The kernels' code, included once by each build of them (KernelsGeneric.cpp,
// KernelsBaseline.cpp, KernelsAvx2.cpp), each compiled for its instruction set.
// KERNELS_NAME names the build's Kernels object.
#include "glyphon/jpeg/BlockCoding.h"
#include "glyphon/jpeg/JpegTables.h"
#include "glyphon/jpeg/Kernels.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>
#if defined(__AVX2__)
#if defined(__GNUC__) && !defined(__clang__)
// GCC 12's AVX-512 intrinsics start from undefined registers, which its
// warnings take for uninitialised ones where they are inlined
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#else
#include <immintrin.h>
#endif
#endif

namespace glyphon::kernel_builds {
namespace {

#if defined(__AVX512BW__) && defined(__AVX512VBMI__) && defined(__AVX512CD__)
// Each feature tested here is needed by a step below: BW for the 16-bit packs, word permutes and
// byte-masked loads, VBMI for the byte permute that splits RGB, and CD for the leading-zero count
// in codesOf. A build with AVX-512 but without one of these takes the AVX2 path.
#define KERNELS_AVX512 1
// A block's entries in zigzag order: two blocks' DCT side by side in a
// register leave them cheap to permute there, and the symbol walk then
// reads them in order.
constexpr bool kZigzagEntries = true;
#else
// A block's entries as the DCT leaves them, transposed: the coefficient of
// row u and column v at v * 8 + u.
constexpr bool kZigzagEntries = false;
#endif

// A pixel format as compile-time constants: bytes per pixel, then the byte offset of each channel
// within it. Xrgb32 is a native 32-bit word with red in bits 16 to 23, so red sits at byte 2 on a
// little-endian machine and at byte 1 on a big-endian one. Grey8 points all three channels at its
// single byte, so colour code reads equal red, green and blue.
template <int Stride, int R, int G, int B> struct Layout {
    static constexpr int stride = Stride, r = R, g = G, b = B;
};
using Rgb888 = Layout<3, 0, 1, 2>;
using Xrgb32 =
    std::conditional_t<std::endian::native == std::endian::little, Layout<4, 2, 1, 0>, Layout<4, 1, 2, 3>>;
using Grey8 = Layout<1, 0, 0, 0>;

// The plain split into planes, also used for the pixels left over after the vectors. Values stay
// in 0 to 255, unscaled. The restrict qualifiers promise that the three outputs overlap neither
// each other nor the source.
template <class L>
void planarAs(const uint8_t* __restrict p, int n, float* __restrict r, float* __restrict g,
              float* __restrict b) {
    for (int x = 0; x < n; ++x) {
        r[x] = float(p[x * L::stride + L::r]);
        g[x] = float(p[x * L::stride + L::g]);
        b[x] = float(p[x * L::stride + L::b]);
    }
}

// Adds one row, weighted by w, to running sums. With first set, the sums are overwritten instead,
// so the buffers need no clearing beforehand; a sequence of rows must therefore set it on its
// first row, and on that one alone, or old contents leak in or earlier rows are lost.
template <class L>
void accumulateAs(const uint8_t* __restrict p, int n, float w, bool first, float* __restrict r,
                  float* __restrict g, float* __restrict b) {
    if (first) {
        for (int x = 0; x < n; ++x) {
            r[x] = w * float(p[x * L::stride + L::r]);
            g[x] = w * float(p[x * L::stride + L::g]);
            b[x] = w * float(p[x * L::stride + L::b]);
        }
        return;
    }
    for (int x = 0; x < n; ++x) {
        r[x] += w * float(p[x * L::stride + L::r]);
        g[x] += w * float(p[x * L::stride + L::g]);
        b[x] += w * float(p[x * L::stride + L::b]);
    }
}

#if defined(__AVX2__)
// 16 pixels' bytes of each channel out of 48 bytes of RGB: one shuffle per
// 16 source bytes and channel picks the channel's bytes into their places
struct RgbShuffles {
    // A negative mask byte makes the shuffle write zero, which lets the three partial results be
    // merged with OR.
    alignas(16) int8_t mask[3][3][16]; // channel, source vector, destination byte
};
constexpr RgbShuffles kRgbShuffles = [] {
    RgbShuffles s{};
    for (int ch = 0; ch < 3; ++ch)
        for (int v = 0; v < 3; ++v)
            for (int j = 0; j < 16; ++j) {
                // Where byte j of channel ch lies, counted from the start of source vector v. For
                // green (ch 1) and j = 5 the source byte is 16: against v = 0 that gives 16, out
                // of range and so -128, against v = 1 it gives 0, which is taken, and against v =
                // 2 it gives -16, again -128.
                const int at = 3 * j + ch - 16 * v;
                s.mask[ch][v][j] = at >= 0 && at < 16 ? int8_t(at) : int8_t(-128);
            }
    return s;
}();

// Gathers one channel's 16 bytes from three consecutive 16-byte vectors. For each destination byte
// exactly one of the three masks holds a real index and the other two yield zero, so the ORs lose
// nothing.
inline __m128i rgbChannel(__m128i a, __m128i b, __m128i c, int ch) {
    auto m = [ch](int v) {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(kRgbShuffles.mask[ch][v]));
    };
    return _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(a, m(0)), _mm_shuffle_epi8(b, m(1))),
                        _mm_shuffle_epi8(c, m(2)));
}

inline __m256 lowFloats(__m128i bytes) {
    return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(bytes));
}
// The widening conversion reads the low 8 bytes, so the upper 8 are shifted down first.
inline __m256 highFloats(__m128i bytes) {
    return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_srli_si128(bytes, 8)));
}

// Op(x, channel, floats of 8 pixels from x) for the pixels [0, done); returns done
template <class Op> int rgb888Vectors(const uint8_t* p, int n, const Op& op) {
    // Works in whole groups of 16 pixels, which are exactly 48 bytes, so the three loads never
    // reach past the row. With n = 21 it handles 16 pixels and returns 16; the caller owes the
    // other 5 to the plain loop.
    int x = 0;
    for (; x + 16 <= n; x += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 3 * x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 3 * x + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 3 * x + 32));
        for (int ch = 0; ch < 3; ++ch) {
            const __m128i bytes = rgbChannel(a, b, c, ch);
            op(x, ch, lowFloats(bytes));
            op(x + 8, ch, highFloats(bytes));
        }
    }
    return x;
}

template <class Op> int xrgb32Vectors(const uint8_t* p, int n, const Op& op) {
    int x = 0;
    // Channels are cut out of each 32-bit word by shifting and masking to 8 bits. The mask also
    // drops the unused top byte, which may hold anything, from the red value.
    const __m256i low = _mm256_set1_epi32(255);
    for (; x + 8 <= n; x += 8) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 4 * x));
        op(x, 0, _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(v, 16), low)));
        op(x, 1, _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(v, 8), low)));
        op(x, 2, _mm256_cvtepi32_ps(_mm256_and_si256(v, low)));
    }
    return x;
}

#if defined(KERNELS_AVX512)
// 16 pixels of each channel out of 48 bytes of RGB, one byte permutation
// per channel; the load stops at the 48 bytes
constexpr auto kRgbPermutes = [] {
    // Only the low 16 bytes of the permuted register are used afterwards, so the entries from 16
    // up can be any index; 0 fills them.
    std::array<std::array<uint8_t, 64>, 3> t{};
    for (int ch = 0; ch < 3; ++ch)
        for (int j = 0; j < 64; ++j)
            t[size_t(ch)][size_t(j)] = uint8_t(j < 16 ? 3 * j + ch : 0);
    return t;
}();

template <class Op> int rgb888Vectors512(const uint8_t* p, int n, const Op& op) {
    __m512i permute[3];
    for (int ch = 0; ch < 3; ++ch)
        permute[ch] = _mm512_loadu_si512(kRgbPermutes[size_t(ch)].data());
    int x = 0;
    for (; x + 16 <= n; x += 16) {
        // The mask has 48 ones. Bytes masked out are not accessed, so the last group of a row
        // cannot fault on memory behind it, as a full 64-byte load could.
        const __m512i bytes = _mm512_maskz_loadu_epi8((uint64_t(1) << 48) - 1, p + 3 * x);
        for (int ch = 0; ch < 3; ++ch) {
            const __m128i channel = _mm512_castsi512_si128(_mm512_permutexvar_epi8(permute[ch], bytes));
            op(x, ch, _mm512_cvtepi32_ps(_mm512_cvtepu8_epi32(channel)));
        }
    }
    return x;
}

template <class Op> int xrgb32Vectors512(const uint8_t* p, int n, const Op& op) {
    int x = 0;
    const __m512i low = _mm512_set1_epi32(255);
    for (; x + 16 <= n; x += 16) {
        const __m512i v = _mm512_loadu_si512(p + 4 * x);
        op(x, 0, _mm512_cvtepi32_ps(_mm512_and_si512(_mm512_srli_epi32(v, 16), low)));
        op(x, 1, _mm512_cvtepi32_ps(_mm512_and_si512(_mm512_srli_epi32(v, 8), low)));
        op(x, 2, _mm512_cvtepi32_ps(_mm512_and_si512(v, low)));
    }
    return x;
}

// Picks the vector loop for a layout at compile time. A layout without one, such as Grey8, reports
// 0 pixels done, which sends its whole row through the plain loop.
template <class L, class Op> int vectors512(const uint8_t* p, int n, const Op& op) {
    if constexpr (std::is_same_v<L, Rgb888>)
        return rgb888Vectors512(p, n, op);
    else if constexpr (std::is_same_v<L, Xrgb32> && std::endian::native == std::endian::little)
        return xrgb32Vectors512(p, n, op);
    else
        return 0;
}
#endif

// the pixels the vectors take, and how many they took
template <class L, class Op> int vectors(const uint8_t* p, int n, const Op& op) {
    if constexpr (std::is_same_v<L, Rgb888>)
        return rgb888Vectors(p, n, op);
    else if constexpr (std::is_same_v<L, Xrgb32> && std::endian::native == std::endian::little)
        return xrgb32Vectors(p, n, op);
    else
        return 0;
}
#else
template <class L, class Op> int vectors(const uint8_t*, int, const Op&) {
    return 0;
}
#endif

// Splits a row into planes in two stages: the vectors take as many whole groups as fit, then
// planarAs continues at pixel done, with source and outputs moved forward by the same number of
// pixels. A row shorter than one group goes entirely to planarAs.
template <class L> void planarOf(const uint8_t* p, int n, float* r, float* g, float* b) {
#if defined(KERNELS_AVX512)
    float* const out[3] = {r, g, b};
    const int done = vectors512<L>(p, n, [&](int x, int ch, __m512 f) { _mm512_storeu_ps(out[ch] + x, f); });
#elif defined(__AVX2__)
    float* const out[3] = {r, g, b};
    const int done = vectors<L>(p, n, [&](int x, int ch, __m256 f) { _mm256_storeu_ps(out[ch] + x, f); });
#else
    const int done = 0;
#endif
    planarAs<L>(p + done * L::stride, n - done, r + done, g + done, b + done);
}

// The weighted counterpart of planarOf. The choice between overwriting and adding is made once,
// outside the loop, and first is handed on to accumulateAs so that the leftover pixels follow the
// same rule as the vector ones.
template <class L>
void accumulateOf(const uint8_t* p, int n, float w, bool first, float* r, float* g, float* b) {
#if defined(KERNELS_AVX512)
    float* const out[3] = {r, g, b};
    const __m512 weight = _mm512_set1_ps(w);
    // r = w * red, or r += w * red, as the plain loop has it
    const int done = first ? vectors512<L>(p, n,
                                           [&](int x, int ch, __m512 f) {
                                               _mm512_storeu_ps(out[ch] + x, _mm512_mul_ps(weight, f));
                                           })
                           : vectors512<L>(p, n, [&](int x, int ch, __m512 f) {
                                 _mm512_storeu_ps(out[ch] + x, _mm512_add_ps(_mm512_loadu_ps(out[ch] + x),
                                                                             _mm512_mul_ps(weight, f)));
                             });
#elif defined(__AVX2__)
    float* const out[3] = {r, g, b};
    const __m256 weight = _mm256_set1_ps(w);
    // r = w * red, or r += w * red, as the plain loop has it
    const int done = first ? vectors<L>(p, n,
                                        [&](int x, int ch, __m256 f) {
                                            _mm256_storeu_ps(out[ch] + x, _mm256_mul_ps(weight, f));
                                        })
                           : vectors<L>(p, n, [&](int x, int ch, __m256 f) {
                                 _mm256_storeu_ps(out[ch] + x, _mm256_add_ps(_mm256_loadu_ps(out[ch] + x),
                                                                             _mm256_mul_ps(weight, f)));
                             });
#else
    const int done = 0;
#endif
    accumulateAs<L>(p + done * L::stride, n - done, w, first, r + done, g + done, b + done);
}

// Turns the run-time format into a template argument once per row, so that the inner loops carry
// no format test. A value outside the three cases writes nothing.
void planarRow(const uint8_t* line, int n, PixelFormat format, float* r, float* g, float* b) {
    switch (format) {
    case PixelFormat::Rgb888:
        return planarOf<Rgb888>(line, n, r, g, b);
    case PixelFormat::Xrgb32:
        return planarOf<Xrgb32>(line, n, r, g, b);
    case PixelFormat::Grey8:
        return planarOf<Grey8>(line, n, r, g, b);
    }
}

// Dispatches like planarRow. The same first flag must hold for the whole row, since the vector
// part and the leftover part both act on it.
void accumulateRow(const uint8_t* line, int n, PixelFormat format, float w, bool first, float* r, float* g,
                   float* b) {
    switch (format) {
    case PixelFormat::Rgb888:
        return accumulateOf<Rgb888>(line, n, w, first, r, g, b);
    case PixelFormat::Xrgb32:
        return accumulateOf<Xrgb32>(line, n, w, first, r, g, b);
    case PixelFormat::Grey8:
        return accumulateOf<Grey8>(line, n, w, first, r, g, b);
    }
}

// The brackets fix the order of the additions: red and green, then blue, then the offset. Float
// addition is not associative, and rowPair's formulas add in this same order, so regrouping here
// could make the two ways of converting a pixel differ in the last bits.
void weightedSum(const float* __restrict r, const float* __restrict g, const float* __restrict b, int n,
                 Weights k, float* __restrict out) {
    for (int x = 0; x < n; ++x)
        out[x] = ((k.r * r[x] + k.g * g[x]) + k.b * b[x]) + k.offset;
}

// Averages each run of F consecutive inputs into one output, reading outputs * F floats. With F =
// 2, the inputs 10, 20, 30, 50 become 15 and 40. Having F as a constant lets the compiler unroll
// the inner loop and vectorise the outer one.
template <int F> void groupAverageOf(const float* __restrict in, int outputs, float* __restrict out) {
    constexpr float inverse = 1.0f / float(F);
    for (int i = 0; i < outputs; ++i) {
        float sum = in[i * F];
        for (int d = 1; d < F; ++d)
            sum += in[i * F + d];
        out[i] = sum * inverse;
    }
}

// Sends the common factors to fixed-size loops and the rest to the general loop below, which adds
// in the same order. The factor must be at least 1, because the general loop divides by it. The
// input and output must not overlap: the copy for factor 1 and the restrict pointers of the fixed
// loops both rely on that.
void groupAverage(const float* in, int outputs, int f, float* out) {
    switch (f) {
    case 1:
        std::memcpy(out, in, sizeof(float) * size_t(outputs));
        return;
    case 2:
        return groupAverageOf<2>(in, outputs, out);
    case 3:
        return groupAverageOf<3>(in, outputs, out);
    case 4:
        return groupAverageOf<4>(in, outputs, out);
    }
    const float inverse = 1.0f / float(f);
    for (int i = 0; i < outputs; ++i) {
        float sum = in[i * f];
        for (int d = 1; d < f; ++d)
            sum += in[i * f + d];
        out[i] = sum * inverse;
    }
}

#if defined(__AVX2__)
// rowPair only where vectors take it (see kRowPair)

// The plain form of rowPair, for the pixels [from, n) of a row pair.
template <class L>
void rowPairAs(const uint8_t* __restrict top, const uint8_t* __restrict bottom, int from, int n,
               const Weights* k, float weightTop, float weightBottom, float* __restrict yTop,
               float* __restrict yBottom, float* __restrict cb, float* __restrict cr) {
    auto channel = [](const uint8_t* p, int x, int c) {
        return float(p[x * L::stride + (c == 0 ? L::r : c == 1 ? L::g : L::b)]);
    };
    // Each pixel of both rows gets its own luma from k[0], at full resolution.
    for (int x = from; x < n; ++x) {
        yTop[x] =
            ((k[0].r * channel(top, x, 0) + k[0].g * channel(top, x, 1)) + k[0].b * channel(top, x, 2)) +
            k[0].offset;
        yBottom[x] = ((k[0].r * channel(bottom, x, 0) + k[0].g * channel(bottom, x, 1)) +
                      k[0].b * channel(bottom, x, 2)) +
                     k[0].offset;
    }
    // Each chroma sample covers a 2 x 2 square. The start from must be even, or the sample
    // straddling it would be computed at the wrong boundary; the vector loops keep to this by
    // stepping 16 or 32 pixels. The upper bound rounds up, so 5 pixels give 3 samples.
    for (int i = from / 2; i < (n + 1) / 2; ++i) {
        float sum[3];
        for (int c = 0; c < 3; ++c) {
            // At an odd width the last square has no right column, so its left one is used twice.
            // With n = 5 and i = 2, a is 4 and b is min(5, 4) = 4, which stays inside the row.
            const int a = 2 * i, b = std::min(2 * i + 1, n - 1);
            float left = weightTop * channel(top, a, c);
            left += weightBottom * channel(bottom, a, c);
            float right = weightTop * channel(top, b, c);
            right += weightBottom * channel(bottom, b, c);
            // The row weights have already combined the two rows, so the factor 0.5 only averages
            // the two columns. With both weights 0.5 and pixels 10, 20 above 30, 40, left is 20,
            // right is 30, and the sample is 50 * 0.5 = 25.
            float s = left;
            s += right;
            sum[c] = s * 0.5f;
        }
        // Chroma is computed from the averaged colour rather than averaged from per-pixel chroma,
        // so k[1] and k[2] are applied once per square.
        cb[i] = ((k[1].r * sum[0] + k[1].g * sum[1]) + k[1].b * sum[2]) + k[1].offset;
        cr[i] = ((k[2].r * sum[0] + k[2].g * sum[1]) + k[2].b * sum[2]) + k[2].offset;
    }
}

#if defined(KERNELS_AVX512)
// 16 pixels' channels as floats
template <class L> inline void channels512(const uint8_t* p, __m512 (&c)[3]) {
    if constexpr (std::is_same_v<L, Rgb888>) {
        const __m512i bytes = _mm512_maskz_loadu_epi8((uint64_t(1) << 48) - 1, p);
        for (int ch = 0; ch < 3; ++ch)
            c[ch] = _mm512_cvtepi32_ps(_mm512_cvtepu8_epi32(_mm512_castsi512_si128(
                _mm512_permutexvar_epi8(_mm512_loadu_si512(kRgbPermutes[size_t(ch)].data()), bytes))));
    } else {
        const __m512i v = _mm512_loadu_si512(p);
        const __m512i low = _mm512_set1_epi32(255);
        c[0] = _mm512_cvtepi32_ps(_mm512_and_si512(_mm512_srli_epi32(v, 16), low));
        c[1] = _mm512_cvtepi32_ps(_mm512_and_si512(_mm512_srli_epi32(v, 8), low));
        c[2] = _mm512_cvtepi32_ps(_mm512_and_si512(v, low));
    }
}

// Adds in the same order as weightedSum and the plain loop. Multiplications and additions are
// written separately rather than as fused operations, which round once instead of twice.
inline __m512 weighted512(const __m512 (&c)[3], const Weights& k) {
    return _mm512_add_ps(_mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(_mm512_set1_ps(k.r), c[0]),
                                                     _mm512_mul_ps(_mm512_set1_ps(k.g), c[1])),
                                       _mm512_mul_ps(_mm512_set1_ps(k.b), c[2])),
                         _mm512_set1_ps(k.offset));
}

// 32 pixels a step; returns the pixels done
template <class L>
int rowPair512(const uint8_t* top, const uint8_t* bottom, int n, const Weights* k, float weightTop,
               float weightBottom, float* yTop, float* yBottom, float* cb, float* cr) {
    // Indices 0 to 15 select lanes of the first operand and 16 to 31 lanes of the second, so these
    // two lists pull the even and the odd columns out of 32 consecutive ones.
    const __m512i even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    const __m512i odd = _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
    const __m512 wTop = _mm512_set1_ps(weightTop), wBottom = _mm512_set1_ps(weightBottom),
                 half = _mm512_set1_ps(0.5f);
    int x = 0;
    for (; x + 32 <= n; x += 32) {
        __m512 column[2][3]; // each 16 pixels' colour, the two rows weighed together
        for (int part = 0; part < 2; ++part) {
            const int at = x + 16 * part;
            __m512 t[3], b[3];
            channels512<L>(top + at * L::stride, t);
            channels512<L>(bottom + at * L::stride, b);
            _mm512_storeu_ps(yTop + at, weighted512(t, k[0]));
            _mm512_storeu_ps(yBottom + at, weighted512(b, k[0]));
            for (int c = 0; c < 3; ++c)
                column[part][c] = _mm512_add_ps(_mm512_mul_ps(wTop, t[c]), _mm512_mul_ps(wBottom, b[c]));
        }
        // Lane i becomes half the sum of columns 2i and 2i + 1, so the 32 columns shrink to 16
        // samples. They are stored at x / 2, which is exact because x is a multiple of 32.
        __m512 sampled[3];
        for (int c = 0; c < 3; ++c)
            sampled[c] = _mm512_mul_ps(_mm512_add_ps(_mm512_permutex2var_ps(column[0][c], even, column[1][c]),
                                                     _mm512_permutex2var_ps(column[0][c], odd, column[1][c])),
                                       half);
        _mm512_storeu_ps(cb + x / 2, weighted512(sampled, k[1]));
        _mm512_storeu_ps(cr + x / 2, weighted512(sampled, k[2]));
    }
    return x;
}
#endif

#if defined(__AVX2__) && !defined(KERNELS_AVX512)
// 16 pixels' channels as floats, 8 pixels a register: [half][channel]
template <class L> inline bool channels256(const uint8_t* p, __m256 (&c)[2][3]) {
    // Fills c and returns true for the layouts that have vector code; for others it returns false
    // and leaves c unset, so the result must be checked before c is used.
    if constexpr (std::is_same_v<L, Rgb888>) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
        for (int ch = 0; ch < 3; ++ch) {
            const __m128i bytes = rgbChannel(a, b, d, ch);
            c[0][ch] = lowFloats(bytes);
            c[1][ch] = highFloats(bytes);
        }
        return true;
    } else if constexpr (std::is_same_v<L, Xrgb32> && std::endian::native == std::endian::little) {
        const __m256i low = _mm256_set1_epi32(255);
        for (int half = 0; half < 2; ++half) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * half));
            c[half][0] = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(v, 16), low));
            c[half][1] = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(v, 8), low));
            c[half][2] = _mm256_cvtepi32_ps(_mm256_and_si256(v, low));
        }
        return true;
    } else {
        return false;
    }
}

// The 8-lane form of the weighted sum, with the additions in the same order as the plain loop.
inline __m256 weighted256(const __m256 (&c)[3], const Weights& k) {
    return _mm256_add_ps(_mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(k.r), c[0]),
                                                     _mm256_mul_ps(_mm256_set1_ps(k.g), c[1])),
                                       _mm256_mul_ps(_mm256_set1_ps(k.b), c[2])),
                         _mm256_set1_ps(k.offset));
}

// 16 pixels a step; returns the pixels done
template <class L>
int rowPair256(const uint8_t* top, const uint8_t* bottom, int n, const Weights* k, float weightTop,
               float weightBottom, float* yTop, float* yBottom, float* cb, float* cr) {
    const __m256 wTop = _mm256_set1_ps(weightTop), wBottom = _mm256_set1_ps(weightBottom),
                 half = _mm256_set1_ps(0.5f);
    int x = 0;
    for (; x + 16 <= n; x += 16) {
        __m256 t[2][3], b[2][3], column[2][3];
        // For Grey8 the first call returns false on the first step, before anything is stored, so
        // 0 is returned and rowPairAs does the whole row.
        if (!channels256<L>(top + x * L::stride, t) || !channels256<L>(bottom + x * L::stride, b))
            return x;
        for (int h = 0; h < 2; ++h) {
            _mm256_storeu_ps(yTop + x + 8 * h, weighted256(t[h], k[0]));
            _mm256_storeu_ps(yBottom + x + 8 * h, weighted256(b[h], k[0]));
            for (int c = 0; c < 3; ++c)
                column[h][c] = _mm256_add_ps(_mm256_mul_ps(wTop, t[h][c]), _mm256_mul_ps(wBottom, b[h][c]));
        }
        __m256 sampled[3];
        for (int c = 0; c < 3; ++c) { // the even and the odd columns, in order
            // The shuffle works within 128-bit halves: 0x88 picks lanes 0 and 2 of each operand,
            // giving a0 a2 b0 b2 | a4 a6 b4 b6. Permuting the 64-bit pairs with 0xD8 swaps the
            // middle two, giving a0 a2 a4 a6 b0 b2 b4 b6. Without it the chroma samples would be
            // stored out of order.
            const __m256 even = _mm256_castpd_ps(_mm256_permute4x64_pd(
                _mm256_castps_pd(_mm256_shuffle_ps(column[0][c], column[1][c], 0x88)), 0xD8));
            // The same for the odd columns: 0xDD picks lanes 1 and 3.
            const __m256 odd = _mm256_castpd_ps(_mm256_permute4x64_pd(
                _mm256_castps_pd(_mm256_shuffle_ps(column[0][c], column[1][c], 0xDD)), 0xD8));
            sampled[c] = _mm256_mul_ps(_mm256_add_ps(even, odd), half);
        }
        _mm256_storeu_ps(cb + x / 2, weighted256(sampled, k[1]));
        _mm256_storeu_ps(cr + x / 2, weighted256(sampled, k[2]));
    }
    return x;
}
#endif

// The vector loop takes the leading whole steps and rowPairAs the rest, including an odd last
// column. With n = 37, 32 pixels and chroma samples 0 to 15 come from the vectors, and pixels 32
// to 36 with samples 16 to 18 from the plain loop.
template <class L>
void rowPairOf(const uint8_t* top, const uint8_t* bottom, int n, const Weights* k, float weightTop,
               float weightBottom, float* yTop, float* yBottom, float* cb, float* cr) {
#if defined(KERNELS_AVX512)
    const int done = rowPair512<L>(top, bottom, n, k, weightTop, weightBottom, yTop, yBottom, cb, cr);
#elif defined(__AVX2__)
    const int done = rowPair256<L>(top, bottom, n, k, weightTop, weightBottom, yTop, yBottom, cb, cr);
#else
    const int done = 0;
#endif
    rowPairAs<L>(top, bottom, done, n, k, weightTop, weightBottom, yTop, yBottom, cb, cr);
}

// Converts two rows to full-width luma and to chroma halved in both directions, in one pass over
// the pixels. k must point to three weight sets, in the order luma, cb, cr. The luma outputs need
// n floats each and the chroma outputs (n + 1) / 2.
void rowPair(const uint8_t* top, const uint8_t* bottom, int n, PixelFormat format, const Weights* k,
             float weightTop, float weightBottom, float* yTop, float* yBottom, float* cb, float* cr) {
    switch (format) {
    case PixelFormat::Rgb888:
        return rowPairOf<Rgb888>(top, bottom, n, k, weightTop, weightBottom, yTop, yBottom, cb, cr);
    case PixelFormat::Xrgb32:
        return rowPairOf<Xrgb32>(top, bottom, n, k, weightTop, weightBottom, yTop, yBottom, cb, cr);
    case PixelFormat::Grey8:
        return rowPairOf<Grey8>(top, bottom, n, k, weightTop, weightBottom, yTop, yBottom, cb, cr);
    }
}

#endif

// One pass of the AAN DCT down the eight columns of d (d[k] is row k): each
// column is one lane, so the eight columns go through it side by side.
inline void dctColumns(float (&d)[8][8]) {
    // The sums of mirrored rows feed the even outputs, and their differences the odd ones. AAN
    // saves multiplications by leaving each output with a constant scale factor; transformRow
    // multiplies the results only by divisors, so any correction has to be contained there.
    for (int i = 0; i < 8; ++i) {
        const float tmp0 = d[0][i] + d[7][i], tmp7 = d[0][i] - d[7][i];
        const float tmp1 = d[1][i] + d[6][i], tmp6 = d[1][i] - d[6][i];
        const float tmp2 = d[2][i] + d[5][i], tmp5 = d[2][i] - d[5][i];
        const float tmp3 = d[3][i] + d[4][i], tmp4 = d[3][i] - d[4][i];

        const float tmp10 = tmp0 + tmp3, tmp13 = tmp0 - tmp3;
        const float tmp11 = tmp1 + tmp2, tmp12 = tmp1 - tmp2;
        d[0][i] = tmp10 + tmp11;
        d[4][i] = tmp10 - tmp11;
        const float z1 = (tmp12 + tmp13) * 0.707106781186548f;
        d[2][i] = tmp13 + z1;
        d[6][i] = tmp13 - z1;

        const float odd10 = tmp4 + tmp5, odd11 = tmp5 + tmp6, odd12 = tmp6 + tmp7;
        // A rotation done with three multiplications instead of four, through the shared term z5.
        // The constants fit together: 0.5412 is 0.9239 - 0.3827 and 1.3066 is 0.9239 + 0.3827.
        // Written out, z2 is 0.9239 * odd10 - 0.3827 * odd12 and z4 is 0.3827 * odd10 + 0.9239 *
        // odd12, so none of the three can be changed alone.
        const float z5 = (odd10 - odd12) * 0.382683432365091f;
        const float z2 = 0.541196100146196f * odd10 + z5;
        const float z4 = 1.30656296487638f * odd12 + z5;
        const float z3 = odd11 * 0.707106781186548f;
        const float z11 = tmp7 + z3, z13 = tmp7 - z3;
        d[5][i] = z13 + z2;
        d[3][i] = z13 - z2;
        d[1][i] = z11 + z4;
        d[7][i] = z11 - z4;
    }
}

// The mask of a block's non-zero coefficients in zigzag order, from the one
// in transposed order, a byte at a time.
constexpr auto kZigzagMaskOfByte = [] {
    // Table i answers for byte i of the transposed mask, that is for column i, whose bit u stands
    // for row u. Each entry is the OR of the zigzag bits of the byte's set bits. In column 0, byte
    // value 3 means rows 0 and 1, which are zigzag places 0 and 2, so the entry is 5.
    std::array<std::array<uint64_t, 256>, 8> t{};
    for (int i = 0; i < 8; ++i)
        for (int b = 0; b < 256; ++b)
            for (int bit = 0; bit < 8; ++bit)
                if (b >> bit & 1)
                    t[size_t(i)][size_t(b)] |= uint64_t(1) << tables::kTransposedZigzag[size_t(i * 8 + bit)];
    return t;
}();

// An AC value's code for the symbol walk: its extra bits above its category
// in the low four bits; 0 for 0.
inline int codeOf(int v) {
    // Negative values are stored as v - 1 cut to size bits, as JPEG has it. For 5 the size is 3
    // and the code is 5 << 4 | 3 = 83; for -5, v - 1 is -6, whose low three bits are 2, and the
    // code is 35. The result fits a signed 16-bit entry for magnitudes up to 2047, where it is at
    // most 2047 * 16 + 11 = 32763.
    const int size = std::bit_width(unsigned(v < 0 ? -v : v));
    return int(uint32_t(v < 0 ? v - 1 : v) & ((1u << size) - 1)) << 4 | size;
}

// Eight lookups, one per byte, replace moving up to 64 bits one at a time. The set bits stay the
// same in number and only change place.
inline uint64_t zigzagMask(uint64_t transposed) {
    uint64_t mask = 0;
    for (int i = 0; i < 8; ++i)
        mask |= kZigzagMaskOfByte[size_t(i)][(transposed >> (8 * i)) & 255];
    return mask;
}

#if defined(KERNELS_AVX512)

// Two blocks side by side: lanes 0 to 7 hold a row (or column) of the
// first, lanes 8 to 15 the same of the second. Every lane does what a lane
// of the other builds does.
inline void dctColumns(__m512 (&d)[8]) {
    const __m512 c0707 = _mm512_set1_ps(0.707106781186548f), c0382 = _mm512_set1_ps(0.382683432365091f),
                 c0541 = _mm512_set1_ps(0.541196100146196f), c1306 = _mm512_set1_ps(1.30656296487638f);
    const __m512 tmp0 = _mm512_add_ps(d[0], d[7]), tmp7 = _mm512_sub_ps(d[0], d[7]);
    const __m512 tmp1 = _mm512_add_ps(d[1], d[6]), tmp6 = _mm512_sub_ps(d[1], d[6]);
    const __m512 tmp2 = _mm512_add_ps(d[2], d[5]), tmp5 = _mm512_sub_ps(d[2], d[5]);
    const __m512 tmp3 = _mm512_add_ps(d[3], d[4]), tmp4 = _mm512_sub_ps(d[3], d[4]);

    const __m512 tmp10 = _mm512_add_ps(tmp0, tmp3), tmp13 = _mm512_sub_ps(tmp0, tmp3);
    const __m512 tmp11 = _mm512_add_ps(tmp1, tmp2), tmp12 = _mm512_sub_ps(tmp1, tmp2);
    d[0] = _mm512_add_ps(tmp10, tmp11);
    d[4] = _mm512_sub_ps(tmp10, tmp11);
    const __m512 z1 = _mm512_mul_ps(_mm512_add_ps(tmp12, tmp13), c0707);
    d[2] = _mm512_add_ps(tmp13, z1);
    d[6] = _mm512_sub_ps(tmp13, z1);

    const __m512 odd10 = _mm512_add_ps(tmp4, tmp5), odd11 = _mm512_add_ps(tmp5, tmp6),
                 odd12 = _mm512_add_ps(tmp6, tmp7);
    const __m512 z5 = _mm512_mul_ps(_mm512_sub_ps(odd10, odd12), c0382);
    const __m512 z2 = _mm512_add_ps(_mm512_mul_ps(c0541, odd10), z5);
    const __m512 z4 = _mm512_add_ps(_mm512_mul_ps(c1306, odd12), z5);
    const __m512 z3 = _mm512_mul_ps(odd11, c0707);
    const __m512 z11 = _mm512_add_ps(tmp7, z3), z13 = _mm512_sub_ps(tmp7, z3);
    d[5] = _mm512_add_ps(z13, z2);
    d[3] = _mm512_sub_ps(z13, z2);
    d[1] = _mm512_add_ps(z11, z4);
    d[7] = _mm512_sub_ps(z11, z4);
}

// each block's 8 x 8 transposed, in its own half
inline void transpose(__m512 (&r)[8]) {
    // The unpacks interleave neighbouring rows and the shuffles join those pairs, 0x44 taking the
    // low two lanes of each operand and 0xEE the high two. After that u0 holds column 0 of rows 0
    // to 3 in its first quarter and column 4 in its second; u4 holds the same for rows 4 to 7. The
    // last permutes join the matching quarters, without mixing the two blocks.
    const __m512 t0 = _mm512_unpacklo_ps(r[0], r[1]), t1 = _mm512_unpackhi_ps(r[0], r[1]);
    const __m512 t2 = _mm512_unpacklo_ps(r[2], r[3]), t3 = _mm512_unpackhi_ps(r[2], r[3]);
    const __m512 t4 = _mm512_unpacklo_ps(r[4], r[5]), t5 = _mm512_unpackhi_ps(r[4], r[5]);
    const __m512 t6 = _mm512_unpacklo_ps(r[6], r[7]), t7 = _mm512_unpackhi_ps(r[6], r[7]);
    const __m512 u0 = _mm512_shuffle_ps(t0, t2, 0x44), u1 = _mm512_shuffle_ps(t0, t2, 0xEE);
    const __m512 u2 = _mm512_shuffle_ps(t1, t3, 0x44), u3 = _mm512_shuffle_ps(t1, t3, 0xEE);
    const __m512 u4 = _mm512_shuffle_ps(t4, t6, 0x44), u5 = _mm512_shuffle_ps(t4, t6, 0xEE);
    const __m512 u6 = _mm512_shuffle_ps(t5, t7, 0x44), u7 = _mm512_shuffle_ps(t5, t7, 0xEE);
    // the low (high) 4 lanes of each half of a, then of b
    const __m512i low = _mm512_setr_epi32(0, 1, 2, 3, 16, 17, 18, 19, 8, 9, 10, 11, 24, 25, 26, 27);
    const __m512i high = _mm512_setr_epi32(4, 5, 6, 7, 20, 21, 22, 23, 12, 13, 14, 15, 28, 29, 30, 31);
    r[0] = _mm512_permutex2var_ps(u0, low, u4);
    r[1] = _mm512_permutex2var_ps(u1, low, u5);
    r[2] = _mm512_permutex2var_ps(u2, low, u6);
    r[3] = _mm512_permutex2var_ps(u3, low, u7);
    r[4] = _mm512_permutex2var_ps(u0, high, u4);
    r[5] = _mm512_permutex2var_ps(u1, high, u5);
    r[6] = _mm512_permutex2var_ps(u2, high, u6);
    r[7] = _mm512_permutex2var_ps(u3, high, u7);
}

// each value's code for the symbol walk (see codeOf), sixteen at a time
inline __m512i codesOf(__m512i v) {
    // The bit width is 32 less the leading zeros. For 0 the count is 32, so the size, the mask and
    // the whole code come out as 0 without a branch.
    const __m512i size = _mm512_sub_epi32(_mm512_set1_epi32(32), _mm512_lzcnt_epi32(_mm512_abs_epi32(v)));
    const __m512i mask =
        _mm512_sub_epi32(_mm512_sllv_epi32(_mm512_set1_epi32(1), size), _mm512_set1_epi32(1));
    // The arithmetic shift gives -1 for negative lanes and 0 for the others, so this is v - 1 or
    // v, as in codeOf.
    const __m512i extra = _mm512_and_si512(_mm512_add_epi32(v, _mm512_srai_epi32(v, 31)), mask);
    return _mm512_or_si512(_mm512_slli_epi32(extra, 4), size);
}

// After the columns of two blocks are packed to 16 bits (packs of column
// pairs, then the blocks' halves gathered), a block's 64 entries lie in two
// registers in an order of their own: the word of each zigzag index there.
constexpr auto kZigzagFromPacked = [] {
    // Follows word t back to its row u and column v, then files t under that coefficient's zigzag
    // index. For t = 20, half is 0, pair 1, lane 0 and i 4, which gives v = 3 and u = 0; row 0,
    // column 3 is zigzag index 6, so index[6] is 20. This mirrors the packs and shuffles in
    // transformRow, and the two must change together.
    std::array<uint16_t, 64> index{};
    for (int t = 0; t < 64; ++t) {
        const int half = t / 32, s = t % 32, pair = 2 * half + s / 16, lane = (s % 16) / 8, i = s % 8;
        const int v = 2 * pair + (i >= 4 ? 1 : 0), u = 4 * lane + i % 4;
        index[tables::kZigzag[size_t(u * 8 + v)]] = uint16_t(t);
    }
    return index;
}();

// Turns a row of blocks into quantised entries, 64 per block, and one mask per block. Row r of the
// samples starts at rows + r * stride, and block n at column n * 8. The divisors are multiplied
// in, so they must hold reciprocals, and they are read in transposed order, eight for each column
// v.
void transformRow(const float* rows, ptrdiff_t stride, int blocks, const float* divisors,
                  int16_t* coefficients, uint64_t* masks) {
    const __m512 magic = _mm512_set1_ps(12582912.0f);
    __m512 divisor[8];
    for (int r = 0; r < 8; ++r) // the same divisors for each block
        divisor[r] = _mm512_broadcast_f32x8(_mm256_loadu_ps(divisors + r * 8));
    const __m512i zigzagLow = _mm512_loadu_si512(kZigzagFromPacked.data());
    const __m512i zigzagHigh = _mm512_loadu_si512(kZigzagFromPacked.data() + 32);
    for (int n = 0; n < blocks; n += 2) {
        // With an odd number of blocks the last step has only one. Its mask 0x00FF loads just 8
        // floats a row, so nothing past the last block is read; the upper lanes compute on zeros,
        // and the loop over b below stores only the first block.
        const bool pair = n + 1 < blocks;
        const __mmask16 lanes = pair ? 0xFFFF : 0x00FF;
        __m512 d[8];
        for (int r = 0; r < 8; ++r)
            d[r] = _mm512_maskz_loadu_ps(lanes, rows + r * stride + n * 8);
        dctColumns(d);
        transpose(d);
        dctColumns(d); // d[v] holds column v of each block
        __m512i codes[8];
        for (int v = 0; v < 8; ++v) {
            // rounded as the plain loop rounds; whole numbers convert exactly
            const __m512i q = _mm512_cvttps_epi32(
                _mm512_sub_ps(_mm512_add_ps(_mm512_mul_ps(d[v], divisor[v]), magic), magic));
            // Lanes 0 and 8 of column 0 are the two blocks' DC values. They stay plain numbers
            // because DC is coded as a difference to an earlier block's, which is not known here.
            codes[v] = v == 0 ? _mm512_mask_mov_epi32(codesOf(q), 0x0101, q)
                              : codesOf(q); // the DC values as they are
        }
        __m512i packed[4];
        // The pack works within each 128-bit lane, so four words of column 2j are followed by four
        // of column 2j + 1. Nothing restores the order here: kZigzagFromPacked accounts for it.
        for (int j = 0; j < 4; ++j)
            packed[j] = _mm512_packs_epi32(codes[2 * j], codes[2 * j + 1]);
        // each block's two registers: the first block in the low halves, the second in the high
        const __m512i block[2][2] = {{_mm512_shuffle_i64x2(packed[0], packed[1], 0x44),
                                      _mm512_shuffle_i64x2(packed[2], packed[3], 0x44)},
                                     {_mm512_shuffle_i64x2(packed[0], packed[1], 0xEE),
                                      _mm512_shuffle_i64x2(packed[2], packed[3], 0xEE)}};
        for (int b = 0; b < (pair ? 2 : 1); ++b) {
            // One two-register word permute fetches zigzag entries 0 to 31 and the next one 32 to
            // 63, so packing and zigzag ordering are undone in a single step.
            const __m512i low = _mm512_permutex2var_epi16(block[b][0], zigzagLow, block[b][1]);
            const __m512i high = _mm512_permutex2var_epi16(block[b][0], zigzagHigh, block[b][1]);
            int16_t* q = coefficients + size_t(n + b) * 64;
            _mm512_storeu_si512(q, low);
            _mm512_storeu_si512(q + 32, high);
            // Bit k is set when entry k is not zero. Testing the codes is as good as testing the
            // values, since a non-zero value has a category of at least 1 in its low bits.
            masks[n + b] = uint64_t(_mm512_test_epi16_mask(low, low)) |
                           uint64_t(_mm512_test_epi16_mask(high, high)) << 32;
        }
    }
}

#elif defined(__AVX2__)

// One block's eight columns in eight lanes. The steps, their order and the constants mirror the
// scalar and the 16-lane form; a change to one must be made in the others, or the same image would
// give different coefficients depending on the build.
inline void dctColumns(__m256 (&d)[8]) {
    const __m256 c0707 = _mm256_set1_ps(0.707106781186548f), c0382 = _mm256_set1_ps(0.382683432365091f),
                 c0541 = _mm256_set1_ps(0.541196100146196f), c1306 = _mm256_set1_ps(1.30656296487638f);
    const __m256 tmp0 = _mm256_add_ps(d[0], d[7]), tmp7 = _mm256_sub_ps(d[0], d[7]);
    const __m256 tmp1 = _mm256_add_ps(d[1], d[6]), tmp6 = _mm256_sub_ps(d[1], d[6]);
    const __m256 tmp2 = _mm256_add_ps(d[2], d[5]), tmp5 = _mm256_sub_ps(d[2], d[5]);
    const __m256 tmp3 = _mm256_add_ps(d[3], d[4]), tmp4 = _mm256_sub_ps(d[3], d[4]);

    const __m256 tmp10 = _mm256_add_ps(tmp0, tmp3), tmp13 = _mm256_sub_ps(tmp0, tmp3);
    const __m256 tmp11 = _mm256_add_ps(tmp1, tmp2), tmp12 = _mm256_sub_ps(tmp1, tmp2);
    d[0] = _mm256_add_ps(tmp10, tmp11);
    d[4] = _mm256_sub_ps(tmp10, tmp11);
    const __m256 z1 = _mm256_mul_ps(_mm256_add_ps(tmp12, tmp13), c0707);
    d[2] = _mm256_add_ps(tmp13, z1);
    d[6] = _mm256_sub_ps(tmp13, z1);

    const __m256 odd10 = _mm256_add_ps(tmp4, tmp5), odd11 = _mm256_add_ps(tmp5, tmp6),
                 odd12 = _mm256_add_ps(tmp6, tmp7);
    const __m256 z5 = _mm256_mul_ps(_mm256_sub_ps(odd10, odd12), c0382);
    const __m256 z2 = _mm256_add_ps(_mm256_mul_ps(c0541, odd10), z5);
    const __m256 z4 = _mm256_add_ps(_mm256_mul_ps(c1306, odd12), z5);
    const __m256 z3 = _mm256_mul_ps(odd11, c0707);
    const __m256 z11 = _mm256_add_ps(tmp7, z3), z13 = _mm256_sub_ps(tmp7, z3);
    d[5] = _mm256_add_ps(z13, z2);
    d[3] = _mm256_sub_ps(z13, z2);
    d[1] = _mm256_add_ps(z11, z4);
    d[7] = _mm256_sub_ps(z11, z4);
}

// Works as the 16-lane transpose does, for one block: after the shuffles each 128-bit half holds
// four rows of one column. The final permutes join the low halves (0x20) for columns 0 to 3 and
// the high halves (0x31) for columns 4 to 7.
inline void transpose(__m256 (&r)[8]) {
    const __m256 t0 = _mm256_unpacklo_ps(r[0], r[1]), t1 = _mm256_unpackhi_ps(r[0], r[1]);
    const __m256 t2 = _mm256_unpacklo_ps(r[2], r[3]), t3 = _mm256_unpackhi_ps(r[2], r[3]);
    const __m256 t4 = _mm256_unpacklo_ps(r[4], r[5]), t5 = _mm256_unpackhi_ps(r[4], r[5]);
    const __m256 t6 = _mm256_unpacklo_ps(r[6], r[7]), t7 = _mm256_unpackhi_ps(r[6], r[7]);
    const __m256 u0 = _mm256_shuffle_ps(t0, t2, 0x44), u1 = _mm256_shuffle_ps(t0, t2, 0xEE);
    const __m256 u2 = _mm256_shuffle_ps(t1, t3, 0x44), u3 = _mm256_shuffle_ps(t1, t3, 0xEE);
    const __m256 u4 = _mm256_shuffle_ps(t4, t6, 0x44), u5 = _mm256_shuffle_ps(t4, t6, 0xEE);
    const __m256 u6 = _mm256_shuffle_ps(t5, t7, 0x44), u7 = _mm256_shuffle_ps(t5, t7, 0xEE);
    r[0] = _mm256_permute2f128_ps(u0, u4, 0x20);
    r[1] = _mm256_permute2f128_ps(u1, u5, 0x20);
    r[2] = _mm256_permute2f128_ps(u2, u6, 0x20);
    r[3] = _mm256_permute2f128_ps(u3, u7, 0x20);
    r[4] = _mm256_permute2f128_ps(u0, u4, 0x31);
    r[5] = _mm256_permute2f128_ps(u1, u5, 0x31);
    r[6] = _mm256_permute2f128_ps(u2, u6, 0x31);
    r[7] = _mm256_permute2f128_ps(u3, u7, 0x31);
}

// each value's code for the symbol walk (see codeOf), eight at a time: its
// category from the exponent of its magnitude as a float (exact below 2^24)
inline __m256i codesOf(__m256i v) {
    const __m256i magnitude = _mm256_abs_epi32(v);
    // A float's exponent field is 127 plus the position of its top bit, so subtracting 126 gives
    // the bit width: 5.0 has the field 129, and 129 - 126 = 3. Zero has the field 0, which would
    // give -126; the maximum with 0 corrects that.
    const __m256i exponent = _mm256_srli_epi32(_mm256_castps_si256(_mm256_cvtepi32_ps(magnitude)), 23);
    const __m256i size =
        _mm256_max_epi32(_mm256_sub_epi32(exponent, _mm256_set1_epi32(126)), _mm256_setzero_si256());
    const __m256i mask =
        _mm256_sub_epi32(_mm256_sllv_epi32(_mm256_set1_epi32(1), size), _mm256_set1_epi32(1));
    const __m256i extra = _mm256_and_si256(_mm256_add_epi32(v, _mm256_srai_epi32(v, 31)), mask);
    return _mm256_or_si256(_mm256_slli_epi32(extra, 4), size);
}

void transformRow(const float* rows, ptrdiff_t stride, int blocks, const float* divisors,
                  int16_t* coefficients, uint64_t* masks) {
    const __m256 magic = _mm256_set1_ps(12582912.0f);
    __m256 divisor[8];
    for (int r = 0; r < 8; ++r)
        divisor[r] = _mm256_loadu_ps(divisors + r * 8);
    for (int n = 0; n < blocks; ++n) {
        __m256 d[8];
        for (int r = 0; r < 8; ++r)
            d[r] = _mm256_loadu_ps(rows + r * stride + n * 8);
        dctColumns(d);
        // One transpose lets the same column pass serve the rows. Transposing back is saved by
        // keeping everything that follows, the divisors, entries and mask, in transposed order.
        transpose(d);
        dctColumns(d); // d[v] holds column v: the transposed order
        int16_t* q = coefficients + size_t(n) * 64;
        uint64_t transposedMask = 0;
        int dc = 0;
        for (int r = 0; r < 8; r += 2) {
            // rounded as the plain loop below rounds; whole numbers convert exactly
            const __m256 a = _mm256_sub_ps(_mm256_add_ps(_mm256_mul_ps(d[r], divisor[r]), magic), magic);
            const __m256 b =
                _mm256_sub_ps(_mm256_add_ps(_mm256_mul_ps(d[r + 1], divisor[r + 1]), magic), magic);
            const __m256i va = _mm256_cvttps_epi32(a);
            // The DC value has to be picked up here, because the store below writes its code into
            // q[0] like that of any other coefficient.
            if (r == 0)
                dc = _mm256_cvtsi256_si32(va);
            // The pack leaves the halves as a0-3 b0-3 a4-7 b4-7. The 0xD8 permute swaps the middle
            // two quarters, so that column r fills the first eight entries and column r + 1 the
            // next eight.
            const __m256i packed = _mm256_permute4x64_epi64(
                _mm256_packs_epi32(codesOf(va), codesOf(_mm256_cvttps_epi32(b))), 0xD8);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(q + r * 8), packed);
            // The comparison marks the zero words, the pack shrinks each mark to a byte, and the
            // byte mask is then inverted to mark the non-zero ones. The cast to 16 bits drops the
            // ones that the inversion sets above them, which would otherwise spill into later
            // columns' bits.
            const __m256i zero = _mm256_cmpeq_epi16(packed, _mm256_setzero_si256());
            const __m128i bytes =
                _mm_packs_epi16(_mm256_castsi256_si128(zero), _mm256_extracti128_si256(zero, 1));
            transposedMask |= uint64_t(uint16_t(~_mm_movemask_epi8(bytes))) << (r * 8);
        }
        masks[n] = zigzagMask(transposedMask);
        // Replaces the code stored in the loop with the plain DC value, so it has to come after
        // the loop.
        q[0] = int16_t(dc);
    }
}

#else

inline void transpose(const float (&s)[8][8], float (&d)[8][8]) {
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            d[c][r] = s[r][c];
}

void transformRow(const float* rows, ptrdiff_t stride, int blocks, const float* divisors,
                  int16_t* coefficients, uint64_t* masks) {
    // The DCT works in place and the input is const, so each block is copied out first; the second
    // array takes the transposed result.
    alignas(64) float a[8][8], t[8][8];
    for (int n = 0; n < blocks; ++n) {
        for (int r = 0; r < 8; ++r)
            std::memcpy(a[r], rows + r * stride + n * 8, sizeof a[r]);
        dctColumns(a);
        transpose(a, t);
        dctColumns(t); // the rows, now columns of t: t[v][u] holds row u, column v
        const float* f = &t[0][0];
        int16_t* q = coefficients + size_t(n) * 64;
        // round to nearest, halves to even: adding and taking away 1.5 * 2^23
        // leaves the float rounded to a whole number (|value| < 2^22)
        int values[64];
        // Near 1.5 * 2^23 neighbouring floats are 1 apart, so the addition itself does the
        // rounding: 2.5 becomes 2 and 3.5 becomes 4. The brackets matter, since folding the two
        // constants together, as fast-math options permit, would leave the value unrounded and the
        // conversion would cut it off.
        for (int k = 0; k < 64; ++k)
            values[k] = int((f[k] * divisors[k] + 12582912.0f) - 12582912.0f);
        uint64_t transposedMask = 0;
        for (int k = 0; k < 64; ++k) {
            q[k] = int16_t(codeOf(values[k]));
            transposedMask |= uint64_t(values[k] != 0) << k;
        }
        // The DC entry is kept as a plain value, not a code, as in the vector builds.
        q[0] = int16_t(values[0]);
        masks[n] = zigzagMask(transposedMask);
    }
}

#endif

void symbolsOf(const BlockRef* blocks, size_t count, SymbolState& state) {
    // the stream's place in a local, so that it stays in a register
    uint32_t* symbol = state.symbol;
    struct Sink {
        // A reference to the local symbol pointer: a new Sink is made for each block, yet all of
        // them advance the same position in the stream.
        uint32_t*& at; // the stream's next symbol: its place picks the copy of the counts
        uint32_t place;
        uint32_t (*dc)[256];
        uint32_t (*ac)[256];
        // Spreads the counts over kCountCopies tables in turn, so that a run of equal symbols does
        // not keep incrementing one memory cell. The true count of a symbol is the sum over the
        // copies.
        size_t copy() const { return uintptr_t(at) / sizeof(uint32_t) % kCountCopies; }
        void dcSymbol(int s, uint32_t bits) const {
            ++dc[copy()][s];
            *at++ = streamSymbol(place, false, uint32_t(s), bits);
        }
        void acSymbol(int s, uint32_t bits) const {
            ++ac[copy()][s];
            *at++ = streamSymbol(place, true, uint32_t(s), bits);
        }
        // not counted: no symbol of the file
        void blockEnd() const { *at++ = streamSymbol(place, true, coding::kBlockEnd, 0); }
    };
    for (size_t i = 0; i < count; ++i) {
        const BlockRef& b = blocks[i];
        const Sink sink{symbol, b.place, state.dcCounts[b.member], state.acCounts[b.member]};
        // A block without entries is a filler. It is not given the member's previous DC value, so
        // the prediction carries on from the last real block.
        if (b.entries)
            coding::codeBlock<kZigzagEntries>(b.entries, b.mask, state.previous[b.member], sink);
        else
            coding::fillerBlock(sink);
    }
    // Without writing the position back, the next call would overwrite this call's symbols. The
    // stream's end is not checked here, so the caller must provide room for every symbol the
    // blocks can produce.
    state.symbol = symbol;
}

// Turns the symbol stream into bits and can stop and resume: it works on local copies of the
// position and the writer, and stores both back at the end. It reads what symbolsOf wrote, so the
// code entries must be filled in before it runs.
void codeSymbols(CodingState& state) {
    const uint32_t* s = state.symbol;
    const uint32_t* const end = state.end;
    bits::Writer out = state.out;
    const CodingEntry* const entries = state.entries;
    // the band's first MCU while a place's first DC value is still a
    // difference to 0: it becomes one to the band above's last
    while (state.pending && s < end) {
        // The upper 16 bits index the code entries directly: 512 per place, DC symbols in the
        // first 256 and AC symbols in the second. Place 1 with AC symbol 17 is 512 + 256 + 17 =
        // 785; dividing by 512 gives back place 1, and the remainder 273 marks it as AC.
        const uint32_t entry = *s >> 16, extra = *s & 0xFFFF, place = entry / 512;
        if (entry % 512 < 256 && (state.pending >> place & 1)) {
            state.pending &= ~(1u << place);
            // A difference to 0 is the DC value itself, so taking off the band above's last value
            // gives the true difference. A stored 40 with a previous value of 37 becomes 3, and
            // its category drops from 6 to 2, which is why the code must be looked up again.
            const int diff = coding::valueOf(int(entry % 256), extra) - state.pendingPrevious[place];
            const int size = coding::category(diff);
            // Taking off the remainder by 256 keeps the place and the DC half of the table and
            // replaces only the category.
            const CodingEntry& e = entries[entry - entry % 256 + uint32_t(size)];
            out.put(e.code | coding::extraBits(diff, size), int(e.length));
        } else {
            out.put(entries[entry].code | extra, int(entries[entry].length));
        }
        ++s;
    }
    // The limit is tested before each symbol, not after, so the buffer must still have room beyond
    // it for the output of one more symbol. An entry's length covers the code and its extra bits
    // together, which is why one put with the two ORed is enough.
    while (s < end && out.out < state.limit) {
        const uint32_t v = *s++;
        const CodingEntry& e = entries[v >> 16];
        out.put(e.code | (v & 0xFFFF), int(e.length));
    }
    // If the limit ended the loop, symbol is still short of end, and a further call continues from
    // there. The writer goes back as a whole, so that whatever state it carries between puts is
    // not lost.
    state.symbol = s;
    state.out = out;
}

} // namespace

#if defined(__AVX2__)
// the pixel rows the vectors take
constexpr decltype(Kernels::rowPair) kRowPair = rowPair;
#else
// none: without these vectors the samplers' own, each on its own, are quicker
constexpr decltype(Kernels::rowPair) kRowPair = nullptr;
#endif

// A const object at namespace scope has internal linkage by default; this declaration gives it
// external linkage, so that code choosing between the builds can refer to it. The functions
// themselves stay in the unnamed namespace, so the builds' equal names do not clash.
extern const Kernels KERNELS_NAME;
// Filled by position, so the order must follow the members of Kernels. The rowPair entry may be
// null and has to be tested before it is called.
const Kernels KERNELS_NAME = {KERNELS_LABEL, planarRow,    accumulateRow, weightedSum, groupAverage,
                              kRowPair,      transformRow, symbolsOf,     codeSymbols};

} // namespace glyphon::kernel_builds
