#pragma once
#include "glyphon/jpeg/Kernels.h"
#include "glyphon/jpeg/PixelView.h"

#include <vector>

namespace glyphon {

// a / b rounded up: sample and MCU counts
inline int ceilDiv(long long a, long long b) {
    return int((a + b - 1) / b);
}

// The samples of the components that share one sampling (H, V), one row of
// MCUs (a strip of 8 V sample rows) at a time, straight from the picture's
// rows. A subsampled component averages the source pixels each sample
// covers, by area, the picture's last column and row repeating beyond its
// edge; since the colour conversion is linear, the pixels' red, green and
// blue are averaged once and converted once per sample for all components.
// Each component is then padded to whole blocks by repeating its own last
// column and row. Working a strip at a time keeps the samples in the cache
// between conversion and transform.
class StripSampler {
public:
    StripSampler(const PixelView& picture, int h, int v, int hmax, int vmax, int unitsWide,
                 std::vector<Weights> components);

    int width() const { return m_stripWidth; } // samples per strip row, whole MCUs
    int rows() const { return m_rows; }        // 8 V
    int samplesWide() const { return m_w; }    // the components' own size
    int samplesHigh() const { return m_h; }

    // fills rows() x width() samples of MCU row uy into one strip per component
    void fill(int uy, float* const* strips);
    // The usual sampling, luminance 2 x 2 (luma, of Y) and colour 1 x 1
    // (colour, of Cb and Cr), filled together from each pixel row read once;
    // the same samples as fill() on each. False, having filled nothing, for
    // other samplings, for the strip at the picture's bottom edge, and with
    // kernels that have no rowPair.
    static bool fillTogether(StripSampler& luma, StripSampler& colour, int uy, float* const* lumaStrips,
                             float* const* colourStrips);
    // For a picture read a strip at a time: its rows from firstRow on are at
    // `pixels` (bytesPerLine apart) until the next call.
    void setWindow(const uint8_t* pixels, int firstRow) {
        m_window = pixels;
        m_firstRow = firstRow;
    }

private:
    struct Tap {
        int index;
        float weight;
    };
    // the source positions output i covers in [begin[i], begin[i + 1])
    static void coverTaps(int outputs, double ratio, std::vector<Tap>& taps, std::vector<int>& begin);
    void makeRows();
    void averageRow(int y0, int row, float* const* strips);
    const uint8_t* line(int y) const { return m_window + ptrdiff_t(y - m_firstRow) * m_picture.bytesPerLine; }

    PixelView m_picture;
    const uint8_t* m_window; // the rows at hand: all of them, or a strip's
    int m_firstRow = 0;
    int m_W, m_H;     // the picture
    int m_w, m_h;     // the components
    int m_fx, m_vmax; // whole horizontal ratio, or 0 when fractional
    bool m_direct;    // full size: one source pixel per sample
    int m_stripWidth, m_rows;
    std::vector<Weights> m_k;
    std::vector<Tap> m_rowTaps, m_colTaps;
    std::vector<int> m_rowBegin, m_colBegin;
    // red, green and blue of a row (averaged over the rows a sample covers),
    // and of its samples when they are averaged across too
    std::vector<float> m_red, m_green, m_blue, m_sampledRed, m_sampledGreen, m_sampledBlue;
};

} // namespace glyphon
