/*
 * Turns picture rows into float samples for components that share a sampling, one strip per MCU
 * row. The constructor works out the sizes and, for subsampled components, tables of the source
 * rows and columns each sample covers. fill() weights full-size rows directly, sends subsampled
 * ones through averageRow(), and pads both kinds at the right and bottom. fillTogether() is a
 * shortcut for one common pairing; when it returns false, the caller still has to fill() both
 * samplers. The working rows belong to the object and are reused, so one sampler cannot fill two
 * strips at once.
 */
#include "glyphon/jpeg/StripSampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace glyphon {

// Sizes round up: a picture 101 wide with h = 1 and hmax = 2 has 51 samples a row. m_fx is 2
// there, but 0 for h = 2 and hmax = 3, where averaging across needs the column table. unitsWide
// has to cover m_w samples, or the padding in fill() would start past the row's end.
StripSampler::StripSampler(const PixelView& picture, int h, int v, int hmax, int vmax, int unitsWide,
                           std::vector<Weights> components)
    : m_picture(picture), m_window(picture.pixels), m_W(picture.width), m_H(picture.height),
      m_w(ceilDiv((long long)m_W * h, hmax)), m_h(ceilDiv((long long)m_H * v, vmax)),
      m_fx(hmax % h == 0 ? hmax / h : 0), m_vmax(vmax), m_direct(h == hmax && v == vmax),
      m_stripWidth(unitsWide * 8 * h), m_rows(8 * v), m_k(std::move(components)) {
    if (m_direct)
        return;
    coverTaps(m_rows, double(vmax) / v, m_rowTaps, m_rowBegin);
    if (m_fx == 0)
        coverTaps(m_w, double(hmax) / h, m_colTaps, m_colBegin);
}

// The rows of red, green and blue, made when fill() first needs them: a
// sampler is copied for every band, and one that fillTogether() fills needs
// none.
void StripSampler::makeRows() {
    if (!m_red.empty())
        return;
    // the rows hold the picture's row and, averaged across, every column the samples cover
    const size_t row = size_t(std::max(m_W, m_fx * m_w));
    // For the 101-pixel picture halved, 2 * 51 = 102 values are needed, one more than the
    // picture's row has; averageRow() fills in the extra one.
    for (auto* channel : {&m_red, &m_green, &m_blue})
        channel->resize(row);
    if (!m_direct)
        for (auto* channel : {&m_sampledRed, &m_sampledGreen, &m_sampledBlue})
            channel->resize(size_t(m_w));
}

// Each weight is the share of the output that a source position covers, so an output's weights add
// up to 1. With ratio 1.5, output 0 takes position 0 at 2/3 and 1 at 1/3, output 1 takes 1 at 1/3
// and 2 at 2/3, and begin becomes 0, 2, 4. The 1e-9 margins drop slivers that come from rounding
// in i * ratio.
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
    // This closing entry lets begin[i + 1] be read for the last output too.
    begin.push_back(int(taps.size()));
}

void StripSampler::fill(int uy, float* const* strips) {
    makeRows();
    const Kernels& k = kernels();
    const int y0 = uy * 8 * m_vmax; // the strip's first picture row
    const int r0 = uy * m_rows;     // and its first component row
    const size_t rowSize = size_t(m_stripWidth);
    for (int r = 0; r < m_rows; ++r) {
        // The row copied was filled and padded earlier in this same call, so the strip must hold
        // at least one real row (r0 < m_h). With m_h = 20 and 8 rows a strip, strip 2 has r0 = 16:
        // rows 0 to 3 are real, and 4 to 7 copy row 3.
        if (r0 + r >= m_h) { // below the components: their last row again
            for (size_t c = 0; c < m_k.size(); ++c)
                std::memcpy(strips[c] + size_t(r) * rowSize, strips[c] + size_t(m_h - 1 - r0) * rowSize,
                            sizeof(float) * rowSize);
            continue;
        }
        if (m_direct) {
            k.planarRow(line(y0 + r), m_W, m_picture.format, m_red.data(), m_green.data(), m_blue.data());
            for (size_t c = 0; c < m_k.size(); ++c)
                k.weightedSum(m_red.data(), m_green.data(), m_blue.data(), m_W, m_k[c],
                              strips[c] + size_t(r) * rowSize);
        } else {
            averageRow(y0, r, strips);
        }
        for (size_t c = 0; c < m_k.size(); ++c) { // the last column repeats
            float* dst = strips[c] + size_t(r) * rowSize;
            std::fill(dst + m_w, dst + m_stripWidth, dst[m_w - 1]);
        }
    }
}

bool StripSampler::fillTogether(StripSampler& luma, StripSampler& colour, int uy, float* const* lumaStrips,
                                float* const* colourStrips) {
    const auto halves = [&](int row) { // colour row `row` averages picture rows 2 row and 2 row + 1 alike
        const int t = colour.m_rowBegin[size_t(row)];
        return colour.m_rowBegin[size_t(row) + 1] - t == 2 && colour.m_rowTaps[size_t(t)].index == 2 * row &&
               colour.m_rowTaps[size_t(t) + 1].index == 2 * row + 1 &&
               colour.m_rowTaps[size_t(t)].weight == colour.m_rowTaps[size_t(t) + 1].weight;
    };
    const Kernels& k = kernels();
    // All checks come before the first write, so fill() can take over cleanly. The height test
    // demands 16 real picture rows, which is why the loop below needs neither clamping nor
    // repeated rows.
    if (!k.rowPair || !luma.m_direct || luma.m_rows != 16 || luma.m_k.size() != 1 || colour.m_direct ||
        colour.m_fx != 2 || colour.m_rows != 8 || colour.m_k.size() != 2 || luma.m_W != colour.m_W ||
        (uy + 1) * 16 > luma.m_H)
        return false;
    for (int r = 0; r < 8; ++r)
        if (!halves(r))
            return false;
    const Weights weights[3] = {luma.m_k[0], colour.m_k[0], colour.m_k[1]};
    // halves() has held for each row, so every tap weighs one half and a single value serves the
    // whole strip.
    const float weight = colour.m_rowTaps[0].weight;
    const int y0 = uy * 16;
    const size_t lumaRow = size_t(luma.m_stripWidth), colourRow = size_t(colour.m_stripWidth);
    for (int r = 0; r < 8; ++r) {
        float* const yTop = lumaStrips[0] + size_t(2 * r) * lumaRow;
        float* const cb = colourStrips[0] + size_t(r) * colourRow;
        float* const cr = colourStrips[1] + size_t(r) * colourRow;
        // Both rows are read through luma's window; colour's window matters only when fill() is
        // used instead.
        k.rowPair(luma.line(y0 + 2 * r), luma.line(y0 + 2 * r + 1), luma.m_W, luma.m_picture.format, weights,
                  weight, weight, yTop, yTop + lumaRow, cb, cr);
        for (float* row : {yTop, yTop + lumaRow}) // the last column repeats
            std::fill(row + luma.m_w, row + lumaRow, row[luma.m_w - 1]);
        for (float* row : {cb, cr})
            std::fill(row + colour.m_w, row + colourRow, row[colour.m_w - 1]);
    }
    return true;
}

void StripSampler::averageRow(int y0, int row, float* const* strips) {
    const Kernels& k = kernels();
    float* red = m_red.data();
    float* green = m_green.data();
    float* blue = m_blue.data();
    const int firstTap = m_rowBegin[size_t(row)];
    // Tap indices count from the strip's first picture row, so one table serves every strip. In a
    // picture 15 rows high at ratio 2, component row 7 covers rows 14 and 15, and the clamp takes
    // row 14 twice. The buffers still hold the previous row's values, hence the flag for the first
    // tap.
    for (int t = firstTap; t < m_rowBegin[size_t(row) + 1]; ++t) {
        const int y = std::min(y0 + m_rowTaps[size_t(t)].index, m_H - 1);
        k.accumulateRow(line(y), m_W, m_picture.format, m_rowTaps[size_t(t)].weight, t == firstTap, red,
                        green, blue);
    }
    // Ascending order carries the last real value along. When m_fx is 0 the buffers are exactly
    // m_W long and nothing happens here; the clamp on x below does the repeating.
    for (size_t i = size_t(m_W); i < m_red.size(); ++i) { // the picture's last column repeats
        red[i] = red[i - 1];
        green[i] = green[i - 1];
        blue[i] = blue[i - 1];
    }
    const size_t rowStart = size_t(row) * size_t(m_stripWidth);
    if (m_fx > 0) {
        k.groupAverage(red, m_w, m_fx, m_sampledRed.data());
        k.groupAverage(green, m_w, m_fx, m_sampledGreen.data());
        k.groupAverage(blue, m_w, m_fx, m_sampledBlue.data());
    } else {
        for (int i = 0; i < m_w; ++i) {
            float r = 0, g = 0, b = 0;
            for (int t = m_colBegin[size_t(i)]; t < m_colBegin[size_t(i) + 1]; ++t) {
                const size_t x = size_t(std::min(m_colTaps[size_t(t)].index, m_W - 1));
                const float w = m_colTaps[size_t(t)].weight;
                r += w * red[x];
                g += w * green[x];
                b += w * blue[x];
            }
            m_sampledRed[size_t(i)] = r;
            m_sampledGreen[size_t(i)] = g;
            m_sampledBlue[size_t(i)] = b;
        }
    }
    // Writes just the m_w real samples; fill() pads the rest of the row afterwards.
    for (size_t c = 0; c < m_k.size(); ++c)
        k.weightedSum(m_sampledRed.data(), m_sampledGreen.data(), m_sampledBlue.data(), m_w, m_k[c],
                      strips[c] + rowStart);
}

} // namespace glyphon
