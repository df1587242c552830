// The kernels' code, included once by each build of them (KernelsGeneric.cpp,
// KernelsBaseline.cpp, KernelsAvx2.cpp), each compiled for its instruction set.
// KERNELS_NAME names the build's Kernels object.
#include "glyphon/jpeg/JpegTables.h"
#include "glyphon/jpeg/Kernels.h"

#include <bit>
#include <cstring>

namespace glyphon::kernel_builds {
namespace {

template <int Stride, int R, int G, int B> struct Layout {
    static constexpr int stride = Stride, r = R, g = G, b = B;
};
using Rgb888 = Layout<3, 0, 1, 2>;
using Xrgb32 = std::conditional_t<std::endian::native == std::endian::little, Layout<4, 2, 1, 0>,
                                  Layout<4, 1, 2, 3>>;
using Grey8 = Layout<1, 0, 0, 0>;

template <class L> void planarAs(const uint8_t* __restrict p, int n, float* __restrict r, float* __restrict g,
                                 float* __restrict b) {
    for (int x = 0; x < n; ++x) {
        r[x] = float(p[x * L::stride + L::r]);
        g[x] = float(p[x * L::stride + L::g]);
        b[x] = float(p[x * L::stride + L::b]);
    }
}

void planarRow(const uint8_t* line, int n, PixelFormat format, float* r, float* g, float* b) {
    switch (format) {
    case PixelFormat::Rgb888:
        return planarAs<Rgb888>(line, n, r, g, b);
    case PixelFormat::Xrgb32:
        return planarAs<Xrgb32>(line, n, r, g, b);
    case PixelFormat::Grey8:
        return planarAs<Grey8>(line, n, r, g, b);
    }
}

template <class L>
void accumulateAs(const uint8_t* __restrict p, int n, float w, float* __restrict r, float* __restrict g,
                  float* __restrict b) {
    for (int x = 0; x < n; ++x) {
        r[x] += w * float(p[x * L::stride + L::r]);
        g[x] += w * float(p[x * L::stride + L::g]);
        b[x] += w * float(p[x * L::stride + L::b]);
    }
}

void accumulateRow(const uint8_t* line, int n, PixelFormat format, float w, float* r, float* g, float* b) {
    switch (format) {
    case PixelFormat::Rgb888:
        return accumulateAs<Rgb888>(line, n, w, r, g, b);
    case PixelFormat::Xrgb32:
        return accumulateAs<Xrgb32>(line, n, w, r, g, b);
    case PixelFormat::Grey8:
        return accumulateAs<Grey8>(line, n, w, r, g, b);
    }
}

void weightedSum(const float* __restrict r, const float* __restrict g, const float* __restrict b, int n,
                 Weights k, float* __restrict out) {
    for (int x = 0; x < n; ++x)
        out[x] = ((k.r * r[x] + k.g * g[x]) + k.b * b[x]) + k.offset;
}

template <int F> void groupAverageOf(const float* __restrict in, int outputs, float* __restrict out) {
    constexpr float inverse = 1.0f / float(F);
    for (int i = 0; i < outputs; ++i) {
        float sum = in[i * F];
        for (int d = 1; d < F; ++d)
            sum += in[i * F + d];
        out[i] = sum * inverse;
    }
}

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

// One pass of the AAN DCT down the eight columns of d (d[k] is row k): each
// column is one lane, so the eight columns go through it side by side.
inline void dctColumns(float (&d)[8][8]) {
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

inline void transpose(const float (&s)[8][8], float (&d)[8][8]) {
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            d[c][r] = s[r][c];
}

// zigzag index of the transposed position v * 8 + u (u the row, v the column)
constexpr std::array<uint8_t, 64> transposedZigzag() {
    std::array<uint8_t, 64> t{};
    for (int u = 0; u < 8; ++u)
        for (int v = 0; v < 8; ++v)
            t[size_t(v * 8 + u)] = tables::kZigzag[size_t(u * 8 + v)];
    return t;
}
constexpr std::array<uint8_t, 64> kTransposedZigzag = transposedZigzag();

void transformRow(const float* rows, ptrdiff_t stride, int blocks, const float* divisors,
                  int16_t* coefficients, uint64_t* masks) {
    alignas(64) float a[8][8], t[8][8];
    alignas(64) int16_t q[64];
    for (int n = 0; n < blocks; ++n) {
        for (int r = 0; r < 8; ++r)
            std::memcpy(a[r], rows + r * stride + n * 8, sizeof a[r]);
        dctColumns(a);
        transpose(a, t);
        dctColumns(t); // the rows, now columns of t: t[v][u] holds row u, column v
        const float* f = &t[0][0];
        // round to nearest, halves to even: adding and taking away 1.5 * 2^23
        // leaves the float rounded to a whole number (|value| < 2^22)
        for (int k = 0; k < 64; ++k)
            q[k] = int16_t((f[k] * divisors[k] + 12582912.0f) - 12582912.0f);
        int16_t* z = coefficients + size_t(n) * 64;
        uint64_t mask = 0;
        for (int k = 0; k < 64; ++k) {
            z[kTransposedZigzag[size_t(k)]] = q[k];
            mask |= uint64_t(q[k] != 0) << kTransposedZigzag[size_t(k)];
        }
        masks[n] = mask;
    }
}

} // namespace

extern const Kernels KERNELS_NAME;
const Kernels KERNELS_NAME = {KERNELS_LABEL, planarRow, accumulateRow, weightedSum, groupAverage, transformRow};

} // namespace glyphon::kernel_builds
