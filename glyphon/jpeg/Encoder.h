#pragma once
#include "glyphon/jpeg/Huffman.h"
#include "glyphon/jpeg/LargeBuffers.h"
#include "glyphon/jpeg/PixelView.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace glyphon {

namespace coding {
struct SymbolStream;
}

// Glyphon's baseline JPEG encoder, on the standard library alone: YCbCr,
// sampling factors 1 to 4, float AAN DCT, quality-scaled Annex K tables,
// Huffman tables made for every picture from its own statistics, JFIF 1.01
// with two comment segments.
//
// Sampling does the work of a first pass, band by band on every thread: the
// colour conversion and downsampling, the DCT and quantisation, and the
// symbols of every block, counted and kept in a compact stream. encode()
// makes the tables from the counts and codes the streams, a run of
// neighbouring bands per thread. The file is the same whatever the number of
// threads and whichever instruction set the kernels use.
class Encoder {
public:
    Encoder();
    ~Encoder();
    Encoder(Encoder&&) noexcept;
    Encoder& operator=(Encoder&&) noexcept;

    // 1 to 100; other values are ignored.
    void setQuality(int quality);
    int quality() const { return m_quality; }
    // H1, V1 for Y; H2, V2, H3, V3 for Cb and Cr, all 0 for greyscale.
    // Throws "Invalid Sampling Value", keeping the sampling it had.
    void setSampling(int h1, int v1, int h2, int v2, int h3, int v3);
    // 0 on success; 1 (and the picture sampled before kept) when the picture is empty or too large.
    int sample(const PixelView& picture);
    // A picture read a strip of rows at a time, as the work reaches them, from
    // several threads at once: read(firstRow, rows, into) puts the rows
    // (width x bytes per pixel each, one after another) at `into`, false
    // when it cannot. 2 when a read failed (the picture sampled before is
    // lost), otherwise as above. Reading the picture this way keeps it from
    // memory whole: rows read from a file into the cache are worked at once.
    using RowReader = std::function<bool(int firstRow, int rows, uint8_t* into)>;
    int sample(int width, int height, PixelFormat format, const RowReader& read);
    // Threads for a large picture: 0 (the default) one per processor.
    void setThreadCount(int threads) { m_threads = std::max(0, threads); }
    // Bytes of 8-bit text; throws "Illegal Comment Length" beyond kLongestComment.
    void setComment(std::string latin1);
    const std::string& comment() const { return m_comment; }
    // The whole file; throws when no picture was sampled since the last
    // change of sampling or quality.
    Bytes encode() const;
    // The file handed to `sink` a piece at a time, as it is made.
    using ByteSink = std::function<void(const uint8_t* bytes, size_t size)>;
    void encode(const ByteSink& sink) const;

    // inspection for tests
    struct Component {
        int id = 1, h = 1, v = 1, table = 0;
        int blocksWide = 0, blocksHigh = 0;
    };
    const std::vector<Component>& components() const { return m_components; }
    const std::array<uint8_t, 64>& quantTable(int t) const { return m_quant[size_t(t)]; }
    // the symbol counts of the sampled picture that the Huffman tables are made from
    const std::array<uint32_t, 257>& dcCounts(int t) const { return m_dcFreq[size_t(t)]; }
    const std::array<uint32_t, 257>& acCounts(int t) const { return m_acFreq[size_t(t)]; }
    // Groups of component indexes, one per scan.
    std::vector<std::vector<int>> scanGroups() const;

    struct Band; // public for the helpers of Encoder.cpp

private:
    struct SamplingPlan;

    void buildTables();
    SamplingPlan planSampling(const PixelView& picture);
    int threadCount() const;
    std::vector<Band> planBands(const SamplingPlan& plan, int threads) const;
    int sampleFrom(const PixelView& picture, const RowReader* read);
    bool sampleBand(const SamplingPlan& plan, Band& band, const RowReader* read,
                    RawBuffer<uint8_t>& memory) const;
    void mergeCounts(std::vector<Band>& bands);
    template <class Flush>
    void codeBand(const Band& band, const Band* above, size_t group, const std::array<HuffmanTable, 2>& dc,
                  const std::array<HuffmanTable, 2>& ac, uint32_t startValue, int startBits, uint8_t* buffer,
                  size_t capacity, const Flush& flush, uint32_t& partialByte, int& partialBits) const;
    uint64_t codedBits(const Band& band, const Band* above, size_t group,
                       const std::array<HuffmanTable, 2>& dc, const std::array<HuffmanTable, 2>& ac) const;

    void writeHeaders(Bytes& out, const std::array<HuffmanTable, 2>& dc,
                      const std::array<HuffmanTable, 2>& ac) const;
    void writeSOS(Bytes& out, const std::vector<int>& group) const;

    int m_quality = 75;
    std::array<std::array<uint8_t, 64>, 2> m_quant{};
    std::array<std::array<float, 64>, 2> m_divisors{}; // transposed natural order: see Kernels.h
    std::vector<Component> m_components;
    int m_hmax = 1, m_vmax = 1;
    int m_width = 0, m_height = 0;
    int m_unitsWide = 0, m_unitsHigh = 0;
    int m_threads = 0;
    std::vector<std::vector<int>> m_groups;
    // the first pass's symbols, per band; empty until a picture is sampled
    std::vector<Band> m_bands;
    std::array<std::array<uint32_t, 257>, 2> m_dcFreq{}, m_acFreq{};
    std::string m_comment;
};

} // namespace glyphon
