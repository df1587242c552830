#include "glyphon/jpeg/StripSampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace glyphon {
namespace {

// byte positions of one pixel's red, green and blue
template <int Stride, int R, int G, int B> struct Layout {
    static constexpr int stride = Stride, r = R, g = G, b = B;
};
using Rgb888 = Layout<3, 0, 1, 2>;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
using Rgb32 = Layout<4, 2, 1, 0>;
#else
using Rgb32 = Layout<4, 1, 2, 3>;
#endif

// acc += weight * line, channel by channel as the bytes lie
void accumulate(const uchar* line, int n, float weight, float* acc) {
    for (int i = 0; i < n; ++i)
        acc[i] += weight * float(line[i]);
}

} // namespace

StripSampler::StripSampler(const QImage& rgb, int h, int v, int hmax, int vmax, int unitsWide,
                           std::vector<Weights> components)
    : m_bits(rgb.constBits()), m_bytesPerLine(rgb.bytesPerLine()), m_format(rgb.format()), m_W(rgb.width()),
      m_H(rgb.height()), m_w(ceilDiv((long long)m_W * h, hmax)), m_h(ceilDiv((long long)m_H * v, vmax)),
      m_fx(hmax % h == 0 ? hmax / h : 0), m_vmax(vmax), m_direct(h == hmax && v == vmax),
      m_stripWidth(unitsWide * 8 * h), m_rows(8 * v), m_k(std::move(components)) {
    if (m_direct) {
        // k.r * r + k.g * g + k.b * b, each product as the float sum would have it
        for (const Weights& k : m_k) {
            auto& p = m_products.emplace_back();
            for (int i = 0; i < 256; ++i) {
                p[size_t(i)] = k.r * float(i);
                p[size_t(256 + i)] = k.g * float(i);
                p[size_t(512 + i)] = k.b * float(i);
            }
        }
        return;
    }
    coverTaps(m_rows, double(vmax) / v, m_rowTaps, m_rowBegin);
    if (m_fx == 0)
        coverTaps(m_w, double(hmax) / h, m_colTaps, m_colBegin);
    const int stride = m_format == QImage::Format_RGB888 ? 3 : 4;
    m_acc.resize(size_t(std::max(m_W, m_fx * m_w)) * size_t(stride));
}

void StripSampler::coverTaps(int outputs, double ratio, std::vector<Tap>& taps, std::vector<int>& begin) {
    for (int i = 0; i < outputs; ++i) {
        begin.push_back(int(taps.size()));
        const double x0 = i * ratio, x1 = (i + 1) * ratio;
        for (int s = int(x0); s < int(std::ceil(x1 - 1e-9)); ++s) {
            const double cover = std::min(x1, double(s + 1)) - std::max(x0, double(s));
            if (cover > 1e-9)
                taps.push_back({s, float(cover / ratio)});
        }
    }
    begin.push_back(int(taps.size()));
}

void StripSampler::fill(int uy, float* const* strips) {
    if (m_format == QImage::Format_RGB888)
        fillAs<Rgb888>(uy, strips);
    else
        fillAs<Rgb32>(uy, strips);
}

template <class L> void StripSampler::fillAs(int uy, float* const* strips) {
    const int y0 = uy * 8 * m_vmax; // the strip's first picture row
    const int r0 = uy * m_rows;     // and its first component row
    const size_t rowSize = size_t(m_stripWidth);
    for (int r = 0; r < m_rows; ++r) {
        if (r0 + r >= m_h) { // below the components: their last row again
            for (size_t c = 0; c < m_k.size(); ++c)
                std::memcpy(strips[c] + size_t(r) * rowSize, strips[c] + size_t(m_h - 1 - r0) * rowSize,
                            sizeof(float) * rowSize);
            continue;
        }
        if (m_direct)
            convertRow<L>(m_bits + qsizetype(y0 + r) * m_bytesPerLine, r, strips);
        else
            averageRow<L>(y0, r, strips);
        for (size_t c = 0; c < m_k.size(); ++c) { // the last column repeats
            float* dst = strips[c] + size_t(r) * rowSize;
            std::fill(dst + m_w, dst + m_stripWidth, dst[m_w - 1]);
        }
    }
}

template <class L> void StripSampler::convertRow(const uchar* line, int row, float* const* strips) const {
    for (size_t c = 0; c < m_k.size(); ++c) {
        const float* t = m_products[c].data();
        const float offset = m_k[c].offset;
        float* dst = strips[c] + size_t(row) * size_t(m_stripWidth);
        for (int x = 0; x < m_W; ++x) {
            const uchar* p = line + x * L::stride;
            dst[x] = t[p[L::r]] + t[256 + p[L::g]] + t[512 + p[L::b]] + offset;
        }
    }
}

template <class L> void StripSampler::averageRow(int y0, int row, float* const* strips) {
    constexpr int S = L::stride;
    float* acc = m_acc.data();
    const int n = m_W * S;
    std::fill(acc, acc + n, 0.0f);
    for (int t = m_rowBegin[size_t(row)]; t < m_rowBegin[size_t(row) + 1]; ++t) {
        const int y = std::min(y0 + m_rowTaps[size_t(t)].index, m_H - 1);
        accumulate(m_bits + qsizetype(y) * m_bytesPerLine, n, m_rowTaps[size_t(t)].weight, acc);
    }
    for (size_t i = size_t(n); i < m_acc.size(); ++i) // the picture's last column repeats
        acc[i] = acc[i - S];

    const size_t rowStart = size_t(row) * size_t(m_stripWidth);
    auto store = [&](int i, float red, float green, float blue) {
        for (size_t c = 0; c < m_k.size(); ++c) {
            const Weights& k = m_k[c];
            strips[c][rowStart + size_t(i)] = k.r * red + k.g * green + k.b * blue + k.offset;
        }
    };
    if (m_fx > 0) {
        const int fx = m_fx;
        const float inverse = 1.0f / float(fx);
        for (int i = 0; i < m_w; ++i) {
            const float* p = acc + size_t(i) * size_t(fx) * S;
            float red = 0, green = 0, blue = 0;
            for (int d = 0; d < fx; ++d, p += S) {
                red += p[L::r];
                green += p[L::g];
                blue += p[L::b];
            }
            store(i, red * inverse, green * inverse, blue * inverse);
        }
        return;
    }
    for (int i = 0; i < m_w; ++i) {
        float red = 0, green = 0, blue = 0;
        for (int t = m_colBegin[size_t(i)]; t < m_colBegin[size_t(i) + 1]; ++t) {
            const float* p = acc + size_t(std::min(m_colTaps[size_t(t)].index, m_W - 1)) * S;
            const float w = m_colTaps[size_t(t)].weight;
            red += w * p[L::r];
            green += w * p[L::g];
            blue += w * p[L::b];
        }
        store(i, red, green, blue);
    }
}

} // namespace glyphon
