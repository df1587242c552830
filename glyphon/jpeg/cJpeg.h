#pragma once
#include "glyphon/jpeg/Huffman.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace glyphon {

// Leaves new elements uninitialised: every coefficient is written by the
// sampling, so zeroing megabytes first would only cost time. Arrays of
// megabytes ask for huge pages, which saves the kernel a fault per 4 KB page
// (a 12-megapixel picture has 30 MB of coefficients).
void* allocateLarge(size_t bytes);
void freeLarge(void* p, size_t bytes) noexcept;
template <class T> struct DefaultInitAllocator {
    using value_type = T;
    DefaultInitAllocator() = default;
    template <class U> DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(allocateLarge(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { freeLarge(p, n * sizeof(T)); }
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... A> void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
    template <class U> bool operator==(const DefaultInitAllocator<U>&) const noexcept { return true; }
};
using Coefficients = std::vector<int16_t, DefaultInitAllocator<int16_t>>;
using BlockMasks = std::vector<uint64_t, DefaultInitAllocator<uint64_t>>;

// Glyphon's baseline JPEG encoder: YCbCr, sampling factors 1 to 4, float AAN
// DCT, quality-scaled Annex K tables, Huffman tables made for every picture
// from its own statistics, JFIF 1.01 with two comment segments.
class cJpeg {
public:
    cJpeg();

    // 1 to 100; other values are ignored.
    void setQuality(int quality);
    int quality() const { return m_quality; }
    // H1, V1 for Y; H2, V2, H3, V3 for Cb and Cr, all 0 for greyscale.
    void SetSamplingFrequencies(int h1, int v1, int h2, int v2, int h3, int v3);
    // Takes the rectangle (left, top, width, height) of the picture; 0 on success,
    // 1 when the working picture cannot be made.
    int SampleImage(const QImage& source, int width, int height, int left = 0, int top = 0);
    // Threads for sampling a large picture: 0 (the default) one per processor.
    // The file is the same whatever the number.
    void setThreadCount(int threads) { m_threads = std::max(0, threads); }
    void setComment(const QString& comment);
    QString comment() const { return m_comment; }
    // 0 written, 1 empty name, 2 the file exists (nothing written).
    int SaveFile(const QString& fileName);
    // The whole file as bytes; throws when no picture was sampled since the
    // last sampling change.
    QByteArray encode() const;

    // inspection for tests
    struct Component {
        int id = 1, h = 1, v = 1, table = 0;
        int blocksWide = 0, blocksHigh = 0;
        Coefficients coefficients; // blocks in raster order, each in zigzag order
        BlockMasks masks;          // per block, bit k set when coefficient k is not zero
    };
    const std::vector<Component>& components() const { return m_components; }
    const std::array<uint8_t, 64>& quantTable(int t) const { return m_quant[size_t(t)]; }
    // the symbol counts of the sampled picture that the Huffman tables are made from
    const std::array<uint32_t, 257>& dcCounts(int t) const { return m_dcFreq[size_t(t)]; }
    const std::array<uint32_t, 257>& acCounts(int t) const { return m_acFreq[size_t(t)]; }
    // Groups of component indexes, one per scan.
    std::vector<std::vector<int>> scanGroups() const;

private:
    struct SamplingPlan;
    struct Band;

    void buildTables();
    SamplingPlan planSampling(const QImage& rgb);
    std::vector<Band> planBands(const SamplingPlan& plan) const;
    void sampleBands(const SamplingPlan& plan, std::vector<Band>& bands);
    void sampleBand(const SamplingPlan& plan, Band& band);
    void transformStrip(Component& c, int uy, const float* strip, int stripWidth) const;
    void mergeCounts(const SamplingPlan& plan, const std::vector<Band>& bands);

    // one writer per marker segment, in the order the file has them
    static void writeSOI(QByteArray& out);
    static void writeAPP0(QByteArray& out);
    static void writeCOM(QByteArray& out, QByteArrayView text);
    void writeDQT(QByteArray& out, int table) const;
    void writeSOF0(QByteArray& out) const;
    static void writeDHT(QByteArray& out, int tableClass, int number, const HuffmanTable& t);
    void writeSOS(QByteArray& out, const std::vector<int>& group) const;
    void writeScans(QByteArray& out, const std::array<HuffmanTable, 2>& dc,
                    const std::array<HuffmanTable, 2>& ac, size_t bits) const;
    static void writeEOI(QByteArray& out);

    int m_quality = 75;
    std::array<std::array<uint8_t, 64>, 2> m_quant{};
    std::array<std::array<float, 64>, 2> m_divisors{}; // natural order
    std::vector<Component> m_components;
    int m_hmax = 1, m_vmax = 1;
    int m_width = 0, m_height = 0;
    bool m_sampled = false;
    int m_threads = 0;
    // symbol counts of the sampled picture per table, gathered as the blocks are made
    std::array<std::array<uint32_t, 257>, 2> m_dcFreq{}, m_acFreq{};
    QString m_comment;
};

} // namespace glyphon
