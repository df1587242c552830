#include "glyphon/jpeg/Encoder.h"

#include "glyphon/jpeg/BitStreams.h"
#include "glyphon/jpeg/BlockCoding.h"
#include "glyphon/jpeg/JpegError.h"
#include "glyphon/jpeg/JpegTables.h"
#include "glyphon/jpeg/Kernels.h"
#include "glyphon/jpeg/Parameters.h"
#include "glyphon/jpeg/StripSampler.h"
#include "glyphon/jpeg/SymbolStream.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <utility>

namespace glyphon {
namespace {

constexpr Weights kWeights[3] = {{0.299f, 0.587f, 0.114f, -128.0f},
                                 {-0.16874f, -0.33126f, 0.5f, 0.0f},
                                 {0.5f, -0.41869f, -0.08131f, 0.0f}};

// the JFIF identifier of the APP0 segment, its terminating zero included
constexpr char kJfifIdentifier[] = "JFIF";
constexpr int kJfifVersion = 0x0101; // 1.01
constexpr int kPrecision = 8;        // bits per sample: baseline

constexpr char kCredit[] = "Written by Glyphon, the text-to-JPEG tool of the Quorrel suite.\r\n"
                           "Baseline JPEG with Huffman tables made for this picture.";

// Runs task(0, worker) ... task(count - 1, worker) on up to `threads`
// threads, this one (worker 0) among them, each thread taking the next task
// when it is done with one.
template <class Task> void runParallel(size_t count, int threads, const Task& task) {
    const size_t helpers = std::min(count, size_t(std::max(1, threads))) - (count > 0 ? 1 : 0);
    std::atomic<size_t> next{0};
    auto work = [&](size_t worker) {
        for (size_t i; (i = next.fetch_add(1)) < count;)
            task(i, worker);
    };
    std::vector<std::thread> pool;
    for (size_t h = 0; h < helpers; ++h)
        pool.emplace_back(work, h + 1);
    work(0);
    for (std::thread& t : pool)
        t.join();
}

void put8(Bytes& out, int v) {
    out.push_back(uint8_t(v));
}
void put16(Bytes& out, int v) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v & 255));
}
void putMarker(Bytes& out, Marker m) {
    out.push_back(0xFF);
    out.push_back(uint8_t(m));
}
// a marker segment's marker and length; the length counts its own two bytes
void beginSegment(Bytes& out, Marker m, int length) {
    putMarker(out, m);
    put16(out, length);
}
void putText(Bytes& out, const char* text, size_t n) {
    out.insert(out.end(), reinterpret_cast<const uint8_t*>(text), reinterpret_cast<const uint8_t*>(text) + n);
}

// A component's blocks of the MCU row being worked: v rows of blocksWide
// blocks, each 64 coefficients in zigzag order and a mask of those not zero.
struct RowBlocks {
    int16_t* coefficients = nullptr;
    uint64_t* masks = nullptr;
};

// A band's symbol counts of one scan, kCountCopies of each table (see SymbolState).
struct SpreadCounts {
    alignas(64) uint32_t dc[2][kCountCopies][256] = {};
    alignas(64) uint32_t ac[2][kCountCopies][256] = {};
    void addTo(std::array<coding::Frequencies, 2>& dcTotal,
               std::array<coding::Frequencies, 2>& acTotal) const {
        for (size_t t = 0; t < 2; ++t)
            for (size_t c = 0; c < kCountCopies; ++c)
                for (size_t s = 0; s < 256; ++s) {
                    dcTotal[t][s] += dc[t][c][s];
                    acTotal[t][s] += ac[t][c][s];
                }
    }
};

// The blocks of a scan in MCU row uy, in the order they are coded, filler
// blocks included.
void blocksOfRow(const std::vector<Encoder::Component>& comps, const std::vector<int>& group, int unitsWide,
                 int uy, const std::vector<RowBlocks>& rows, std::vector<BlockRef>& blocks) {
    blocks.clear();
    auto block = [&](size_t ci, int localRow, int bx, uint32_t member, uint32_t place) {
        const Encoder::Component& c = comps[ci];
        const size_t b = size_t(localRow) * size_t(c.blocksWide) + size_t(bx);
        blocks.push_back({rows[ci].coefficients + b * 64, rows[ci].masks[b], member, place});
    };
    if (group.size() == 1) { // non-interleaved: the component's own blocks in raster order
        const size_t ci = size_t(group[0]);
        const Encoder::Component& c = comps[ci];
        const int first = uy * c.v, last = std::min(first + c.v, c.blocksHigh);
        for (int by = first; by < last; ++by)
            for (int bx = 0; bx < c.blocksWide; ++bx)
                block(ci, by - first, bx, 0, 0);
        return;
    }
    for (int ux = 0; ux < unitsWide; ++ux) {
        uint32_t place = 0;
        for (size_t g = 0; g < group.size(); ++g) {
            const size_t ci = size_t(group[g]);
            const Encoder::Component& c = comps[ci];
            for (int v = 0; v < c.v; ++v) {
                const int by = uy * c.v + v;
                for (int h = 0; h < c.h; ++h, ++place) {
                    const int bx = ux * c.h + h;
                    if (bx >= c.blocksWide || by >= c.blocksHigh)
                        blocks.push_back({nullptr, 0, uint32_t(g), place});
                    else
                        block(ci, v, bx, uint32_t(g), place);
                }
            }
        }
    }
}

} // namespace

// How a sampling is worked. Components with the same (H, V) share a sampler,
// so their pixels are averaged once for all of them.
struct Encoder::SamplingPlan {
    std::vector<Component> components; // with their block grids
    std::vector<StripSampler> samplers;
    std::vector<std::vector<int>> served; // component indexes per sampler
    PixelFormat format = PixelFormat::Rgb888;
};

// A band of MCU rows, sampled by one thread. It has its own samplers, strips
// and counts, and its own symbol stream per scan. Its first DC value of
// every component is coded and counted as a difference to 0 until the band
// above is known.
struct Encoder::Band {
    int uy0 = 0, uy1 = 0;
    std::vector<StripSampler> samplers;
    std::vector<float*> strips;                             // per component, in the sampling thread's memory
    std::vector<std::vector<float*>> stripsOf;              // per sampler
    std::vector<RowBlocks> rows;                            // per component
    std::vector<std::array<coding::Frequencies, 2>> dc, ac; // per scan and table: the symbols counted
    std::vector<std::vector<int>> previous;                 // per scan and member: the last DC value
    std::vector<std::vector<int>> firstDc;                  // per scan and member: the first
    std::vector<coding::SymbolStream> streams;              // per scan
};

Encoder::Encoder() {
    setSampling(2, 2, 1, 1, 1, 1);
    buildTables();
}
Encoder::~Encoder() = default;
Encoder::Encoder(Encoder&&) noexcept = default;
Encoder& Encoder::operator=(Encoder&&) noexcept = default;

void Encoder::setQuality(int q) {
    if (checkParameters({.quality = q}) || q == m_quality)
        return; // out of range: ignored, the tables stay as they are
    m_quality = q;
    buildTables();
    m_bands.clear(); // the blocks were quantised with the old tables
}

void Encoder::buildTables() {
    const int q = m_quality;
    const double f = q >= 50 ? 200.0 - 2.0 * q : std::nearbyint(5000.0 / q);
    for (int t = 0; t < 2; ++t) {
        const auto& base = t == 0 ? tables::kLuminance : tables::kChrominance;
        for (int n = 0; n < 64; ++n) {
            double value = std::nearbyint((f * base[size_t(n)] + 50.0) / 100.0);
            value = std::clamp(value, 1.0, 255.0);
            m_quant[size_t(t)][tables::kZigzag[size_t(n)]] = uint8_t(value);
        }
        for (int u = 0; u < 8; ++u)
            for (int v = 0; v < 8; ++v) {
                const int quant = m_quant[size_t(t)][tables::kZigzag[size_t(u * 8 + v)]];
                if (quant < 1 || quant > 255)
                    throw JpegError("Bad Quantization Table");
                m_divisors[size_t(t)][size_t(v * 8 + u)] =
                    float(tables::kAanScale[size_t(u)] * tables::kAanScale[size_t(v)] / quant);
            }
    }
}

void Encoder::setSampling(int h1, int v1, int h2, int v2, int h3, int v3) {
    const Sampling sampling{h1, v1, h2, v2, h3, v3};
    if (auto error = checkParameters({.sampling = sampling}))
        throw *error;
    m_components.clear();
    if (sampling.greyscale()) {
        m_components.push_back({1, 1, 1, 0, 0, 0});
    } else {
        m_components.push_back({1, h1, v1, 0, 0, 0});
        m_components.push_back({2, h2, v2, 1, 0, 0});
        m_components.push_back({3, h3, v3, 1, 0, 0});
    }
    m_hmax = m_vmax = 1;
    for (const Component& c : m_components) {
        m_hmax = std::max(m_hmax, c.h);
        m_vmax = std::max(m_vmax, c.v);
    }
    m_groups = scanGroups();
    m_bands.clear();
}

void Encoder::setComment(std::string latin1) {
    if (auto error = checkParameters({.commentLength = (long long)latin1.size()}))
        throw *error;
    m_comment = std::move(latin1);
}

int Encoder::sample(const PixelView& picture) {
    if (picture.isNull())
        return 1;
    return sampleFrom(picture, nullptr);
}

int Encoder::sample(int width, int height, PixelFormat format, const RowReader& read) {
    if (width <= 0 || height <= 0 || !read)
        return 1;
    // the view's pixels are the bands' own strips, set as each is read
    const PixelView picture{nullptr, width, height, ptrdiff_t(width) * PixelView::bytesPerPixel(format),
                            format};
    return sampleFrom(picture, &read);
}

int Encoder::sampleFrom(const PixelView& picture, const RowReader* read) {
    const Extent size{picture.width, picture.height};
    if (checkParameters({.area = FrameArea{size, size}}))
        return 1;
    m_width = picture.width;
    m_height = picture.height;
    m_unitsWide = ceilDiv(m_width, 8LL * m_hmax);
    m_unitsHigh = ceilDiv(m_height, 8LL * m_vmax);
    SamplingPlan plan = planSampling(picture);
    m_components = plan.components;
    const int threads = threadCount();
    std::vector<Band> bands = planBands(plan, threads);
    std::atomic<bool> readAll{true};
    // each thread's working memory, for its bands in turn
    std::vector<RawBuffer<uint8_t>> memory(static_cast<size_t>(threads));
    runParallel(bands.size(), threads, [&](size_t b, size_t worker) {
        if (!sampleBand(plan, bands[b], read, memory[worker]))
            readAll = false;
    });
    if (!readAll) {
        m_bands.clear();
        return 2;
    }
    mergeCounts(bands);
    m_bands = std::move(bands);
    return 0;
}

// The samplers, and every component's block grid.
Encoder::SamplingPlan Encoder::planSampling(const PixelView& picture) {
    SamplingPlan plan;
    plan.components = m_components;
    plan.format = picture.format;
    for (size_t ci = 0; ci < m_components.size(); ++ci) {
        const Component& c = m_components[ci];
        size_t s = 0;
        while (s < plan.served.size() && (m_components[size_t(plan.served[s][0])].h != c.h ||
                                          m_components[size_t(plan.served[s][0])].v != c.v))
            ++s;
        if (s == plan.served.size())
            plan.served.emplace_back();
        plan.served[s].push_back(int(ci));
    }
    for (const auto& members : plan.served) {
        const Component& first = m_components[size_t(members[0])];
        std::vector<Weights> weights;
        for (int ci : members)
            weights.push_back(kWeights[ci]);
        const StripSampler& sampler = plan.samplers.emplace_back(picture, first.h, first.v, m_hmax, m_vmax,
                                                                 m_unitsWide, std::move(weights));
        for (int ci : members) {
            Component& c = plan.components[size_t(ci)];
            c.blocksWide = (sampler.samplesWide() + 7) / 8;
            c.blocksHigh = (sampler.samplesHigh() + 7) / 8;
        }
    }
    return plan;
}

int Encoder::threadCount() const {
    return m_threads > 0 ? m_threads : std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
}

// A large picture is cut into bands of MCU rows, four per thread, each band
// at least 16 MCU rows high, which the threads take in turn as they finish
// the one before: the parts of a photo differ in their work (a sky against
// foliage), and equal parts per thread would leave one waiting. A small
// picture, or one thread, is one band on this thread.
std::vector<Encoder::Band> Encoder::planBands(const SamplingPlan& plan, int threads) const {
    const bool large = (long long)m_width * m_height >= (1LL << 20);
    const int bandCount = large && threads > 1 ? std::max(1, std::min(4 * threads, m_unitsHigh / 16)) : 1;
    std::vector<Band> bands(static_cast<size_t>(bandCount));
    for (int b = 0; b < bandCount; ++b) {
        Band& band = bands[size_t(b)];
        band.uy0 = int((long long)m_unitsHigh * b / bandCount);
        band.uy1 = int((long long)m_unitsHigh * (b + 1) / bandCount);
        band.samplers = plan.samplers;
        const size_t unitRows = size_t(band.uy1 - band.uy0);
        for (const auto& group : m_groups) {
            size_t blocks = 0;
            for (int ci : group) {
                const Component& c = plan.components[size_t(ci)];
                blocks += group.size() == 1 ? unitRows * size_t(c.v) * size_t(c.blocksWide)
                                            : unitRows * size_t(m_unitsWide) * size_t(c.h * c.v);
            }
            band.streams.emplace_back(blocks);
            band.previous.emplace_back(group.size(), 0);
            band.firstDc.emplace_back(group.size(), 0);
        }
    }
    return bands;
}

// MCU row by MCU row: sample every component, transform and quantise its
// blocks, and put their symbols in the scan's stream, counted, while the
// blocks are still in the cache.
bool Encoder::sampleBand(const SamplingPlan& plan, Band& band, const RowReader* read,
                         RawBuffer<uint8_t>& memory) const {
    const Kernels& k = kernels();
    const int stripRows = 8 * m_vmax;
    const ptrdiff_t bytesPerLine = ptrdiff_t(m_width) * PixelView::bytesPerPixel(plan.format);
    // The band's working memory in one piece, the thread's own for its bands
    // in turn: the window of rows read, every component's strip and its row
    // of blocks. Unless it is small, a huge page at least, so that it costs
    // one page fault.
    const auto rounded = [](size_t bytes) { return (bytes + 63) / 64 * 64; };
    const size_t windowBytes = rounded(read ? size_t(stripRows) * size_t(bytesPerLine) : 0);
    std::vector<size_t> stripFloats(m_components.size());
    size_t total = windowBytes;
    for (size_t si = 0; si < plan.served.size(); ++si)
        for (int ci : plan.served[si])
            stripFloats[size_t(ci)] = size_t(plan.samplers[si].width()) * size_t(plan.samplers[si].rows());
    for (size_t ci = 0; ci < m_components.size(); ++ci) {
        const size_t blocks = size_t(plan.components[ci].v) * size_t(plan.components[ci].blocksWide);
        total += rounded(stripFloats[ci] * sizeof(float)) + rounded(blocks * 64 * sizeof(int16_t)) +
                 rounded(blocks * sizeof(uint64_t));
    }
    if (memory.capacity() < total)
        memory = RawBuffer<uint8_t>(total >= kHugePage / 8 ? std::max(total, kHugePage) : total);
    uint8_t* next = memory.data();
    auto take = [&](size_t bytes) { return std::exchange(next, next + rounded(bytes)); };
    uint8_t* const window = take(windowBytes);
    band.strips.resize(m_components.size());
    band.rows.resize(m_components.size());
    for (size_t ci = 0; ci < m_components.size(); ++ci) {
        const size_t blocks = size_t(plan.components[ci].v) * size_t(plan.components[ci].blocksWide);
        band.strips[ci] = reinterpret_cast<float*>(take(stripFloats[ci] * sizeof(float)));
        band.rows[ci].coefficients = reinterpret_cast<int16_t*>(take(blocks * 64 * sizeof(int16_t)));
        band.rows[ci].masks = reinterpret_cast<uint64_t*>(take(blocks * sizeof(uint64_t)));
    }
    for (size_t si = 0; si < plan.served.size(); ++si) {
        band.stripsOf.emplace_back();
        for (int ci : plan.served[si])
            band.stripsOf.back().push_back(band.strips[size_t(ci)]);
    }
    const auto counts = std::make_unique<SpreadCounts[]>(m_groups.size());
    std::vector<SymbolState> states(m_groups.size());
    for (size_t g = 0; g < m_groups.size(); ++g) {
        states[g].symbol = band.streams[g].symbols.data();
        for (size_t j = 0; j < m_groups[g].size(); ++j) {
            const int t = m_components[size_t(m_groups[g][j])].table;
            states[g].dcCounts[j] = counts[g].dc[t];
            states[g].acCounts[j] = counts[g].ac[t];
        }
    }
    std::vector<BlockRef> blocks;
    for (int uy = band.uy0; uy < band.uy1; ++uy) {
        if (read) {
            const int y0 = uy * stripRows;
            if (!(*read)(y0, std::min(stripRows, m_height - y0), window))
                return false;
            for (StripSampler& sampler : band.samplers)
                sampler.setWindow(window, y0);
        }
        const bool together = band.samplers.size() == 2 &&
                              StripSampler::fillTogether(band.samplers[0], band.samplers[1], uy,
                                                         band.stripsOf[0].data(), band.stripsOf[1].data());
        for (size_t si = 0; si < band.samplers.size(); ++si) {
            StripSampler& sampler = band.samplers[si];
            if (!together)
                sampler.fill(uy, band.stripsOf[si].data());
            for (int ci : plan.served[si]) {
                const Component& c = m_components[size_t(ci)];
                const float* strip = band.strips[size_t(ci)];
                RowBlocks& row = band.rows[size_t(ci)];
                for (int r = 0; r < c.v && uy * c.v + r < c.blocksHigh; ++r)
                    k.transformRow(strip + size_t(r) * 8 * size_t(sampler.width()), sampler.width(),
                                   c.blocksWide, m_divisors[size_t(c.table)].data(),
                                   row.coefficients + size_t(r) * size_t(c.blocksWide) * 64,
                                   row.masks + size_t(r) * size_t(c.blocksWide));
            }
        }
        if (uy == band.uy0) // each component's first block: its first DC value in the band
            for (size_t g = 0; g < m_groups.size(); ++g)
                for (size_t j = 0; j < m_groups[g].size(); ++j)
                    band.firstDc[g][j] = band.rows[size_t(m_groups[g][j])].coefficients[0];
        for (size_t g = 0; g < m_groups.size(); ++g) {
            blocksOfRow(m_components, m_groups[g], m_unitsWide, uy, band.rows, blocks);
            k.symbolsOf(blocks.data(), blocks.size(), states[g]);
        }
    }
    band.dc.assign(m_groups.size(), {});
    band.ac.assign(m_groups.size(), {});
    for (size_t g = 0; g < m_groups.size(); ++g)
        counts[g].addTo(band.dc[g], band.ac[g]);
    for (size_t g = 0; g < m_groups.size(); ++g) {
        band.streams[g].symbolCount = size_t(states[g].symbol - band.streams[g].symbols.data());
        for (size_t j = 0; j < m_groups[g].size(); ++j)
            band.previous[g][j] = states[g].previous[j];
    }
    // the working rows are not needed any more
    band.samplers.clear();
    band.strips.clear();
    band.stripsOf.clear();
    band.rows.clear();
    return true;
}

// The bands' counts added up. Each band after the first counted its first DC
// value of every component as a difference to 0; the band above knows the
// value it should have been a difference to.
void Encoder::mergeCounts(std::vector<Band>& bands) {
    m_dcFreq = {};
    m_acFreq = {};
    for (size_t b = 0; b < bands.size(); ++b) {
        for (size_t g = 0; g < m_groups.size(); ++g)
            for (size_t t = 0; t < 2; ++t)
                for (size_t s = 0; s < 257; ++s) {
                    m_dcFreq[t][s] += bands[b].dc[g][t][s];
                    m_acFreq[t][s] += bands[b].ac[g][t][s];
                }
        if (b == 0)
            continue;
        for (size_t g = 0; g < m_groups.size(); ++g)
            for (size_t j = 0; j < m_groups[g].size(); ++j) {
                const Component& c = m_components[size_t(m_groups[g][j])];
                const int dc = bands[b].firstDc[g][j];
                auto& counts = m_dcFreq[size_t(c.table)];
                --counts[size_t(coding::category(dc))];
                ++counts[size_t(coding::category(dc - bands[b - 1].previous[g][j]))];
            }
    }
}

std::vector<std::vector<int>> Encoder::scanGroups() const {
    std::vector<std::vector<int>> groups;
    std::vector<int> current;
    int sum = 0;
    for (int i = 0; i < int(m_components.size()); ++i) {
        const int hv = m_components[size_t(i)].h * m_components[size_t(i)].v;
        if (!current.empty() && (sum + hv > 10 || current.size() >= 3)) {
            groups.push_back(current);
            current.clear();
            sum = 0;
        }
        current.push_back(i);
        sum += hv;
        if (hv > 10) {
            groups.push_back(current);
            current.clear();
            sum = 0;
        }
    }
    if (!current.empty())
        groups.push_back(current);
    return groups;
}

// How many bits the band's symbols of scan `group` take coded with the
// tables, from its counts: so that a band can be coded from the bit place
// where the band above will end, before that band is coded.
uint64_t Encoder::codedBits(const Band& band, const Band* above, size_t group,
                            const std::array<HuffmanTable, 2>& dc,
                            const std::array<HuffmanTable, 2>& ac) const {
    uint64_t bits = 0;
    for (size_t t = 0; t < 2; ++t)
        for (size_t s = 0; s < 256; ++s)
            bits += uint64_t(band.dc[group][t][s]) * (dc[t].length[s] + s) +
                    uint64_t(band.ac[group][t][s]) * (ac[t].length[s] + (s & 15));
    if (above) // the first DC values, as differences to the band above's last
        for (size_t j = 0; j < m_groups[group].size(); ++j) {
            const size_t t = size_t(m_components[size_t(m_groups[group][j])].table);
            const int first = band.firstDc[group][j];
            const auto counted = size_t(coding::category(first)),
                       coded = size_t(coding::category(first - above->previous[group][j]));
            bits = bits + (dc[t].length[coded] + coded) - (dc[t].length[counted] + counted);
        }
    return bits;
}

// The band's symbols of scan `group` coded with the tables, without byte
// stuffing, most significant bit first, after the startBits bits of
// startValue (the band above's last, partial byte, or zeros in its place):
// into `buffer`, handed to flush(bytes, count) whenever it is nearly full
// and at the end. The bits of the last, partial byte are left in partialByte
// (from its top) and partialBits. The first DC value of each component of a
// band below another becomes a difference to the last value of the band
// above.
template <class Flush>
void Encoder::codeBand(const Band& band, const Band* above, size_t group,
                       const std::array<HuffmanTable, 2>& dc, const std::array<HuffmanTable, 2>& ac,
                       uint32_t startValue, int startBits, uint8_t* buffer, size_t capacity,
                       const Flush& flush, uint32_t& partialByte, int& partialBits) const {
    const auto& members = m_groups[group];
    std::vector<uint32_t> pattern; // the member of each block of an MCU
    if (members.size() == 1) {
        pattern.push_back(0);
    } else {
        for (size_t j = 0; j < members.size(); ++j)
            pattern.insert(pattern.end(),
                           size_t(m_components[size_t(members[j])].h * m_components[size_t(members[j])].v),
                           uint32_t(j));
    }
    // per place of the MCU: its member's DC entries, then its AC entries (see CodingEntry)
    std::vector<CodingEntry> entries(pattern.size() * 512);
    CodingState state;
    for (size_t p = 0; p < pattern.size(); ++p) {
        const uint32_t j = pattern[p];
        const size_t t = size_t(m_components[size_t(members[j])].table);
        CodingEntry* dcEntries = &entries[p * 512];
        CodingEntry* acEntries = dcEntries + 256;
        for (int s = 0; s < 256; ++s) {
            const int n = s & 15;
            dcEntries[s] = {uint32_t(dc[t].code[size_t(s)]) << n, uint32_t(dc[t].length[size_t(s)] + n)};
            acEntries[s] = {uint32_t(ac[t].code[size_t(s)]) << n, uint32_t(ac[t].length[size_t(s)] + n)};
        }
        acEntries[coding::kBlockEnd] = {0, 0}; // ends a block whose last coefficient is not zero
        // a member's first block in the band's first MCU
        if (above && std::find(pattern.begin(), pattern.end(), j) - pattern.begin() == ptrdiff_t(p)) {
            state.pending |= 1u << p;
            state.pendingPrevious[p] = above->previous[group][j];
        }
    }
    state.entries = entries.data();
    const coding::SymbolStream& stream = band.streams[group];
    state.symbol = stream.symbols.data();
    state.end = state.symbol + stream.symbolCount;
    state.out = bits::Writer(buffer);
    state.out.put(startValue, startBits);
    // a block writes at most 65 symbols of 27 bits, and the writer 8 bytes beyond: room for it is kept
    state.limit = buffer + capacity - (coding::kMostSymbolsPerBlock * 27 + 7) / 8 - 8;
    const Kernels& k = kernels();
    for (;;) {
        k.codeSymbols(state);
        flush(buffer, size_t(state.out.out - buffer));
        const uint32_t partial = state.out.partial();
        const int count = state.out.count;
        state.out = bits::Writer(buffer);
        state.out.put(partial >> (8 - count), count);
        if (state.symbol >= state.end)
            break;
    }
    partialBits = state.out.count;
    partialByte = state.out.partial();
}

void Encoder::writeHeaders(Bytes& out, const std::array<HuffmanTable, 2>& dc,
                           const std::array<HuffmanTable, 2>& ac) const {
    const bool colour = m_components.size() == 3;
    putMarker(out, Marker::SOI);

    beginSegment(out, Marker::APP0, 16);
    putText(out, kJfifIdentifier, sizeof kJfifIdentifier);
    put16(out, kJfifVersion);
    put8(out, 0);  // density units: none, the densities give the pixels' aspect ratio
    put16(out, 1); // X density
    put16(out, 1); // Y density
    put8(out, 0);  // no thumbnail: 0 x 0
    put8(out, 0);

    auto comment = [&](const char* text, size_t n) { // text in 8 bits per character
        beginSegment(out, Marker::COM, int(n) + 2);
        putText(out, text, n);
    };
    if (!m_comment.empty())
        comment(m_comment.data(), m_comment.size());
    comment(kCredit, sizeof kCredit - 1);

    for (int t = 0; t < (colour ? 2 : 1); ++t) {
        beginSegment(out, Marker::DQT, 67);
        put8(out, t); // precision 0 (8-bit values) in the high four bits
        out.insert(out.end(), m_quant[size_t(t)].begin(), m_quant[size_t(t)].end());
    }

    beginSegment(out, Marker::SOF0, 8 + 3 * int(m_components.size()));
    put8(out, kPrecision);
    put16(out, m_height);
    put16(out, m_width);
    put8(out, int(m_components.size()));
    for (const Component& c : m_components) {
        put8(out, c.id);
        put8(out, c.h * 16 + c.v);
        put8(out, c.table);
    }

    for (int t = 0; t < (colour ? 2 : 1); ++t)
        for (int tableClass = 0; tableClass < 2; ++tableClass) {
            const HuffmanTable& table = tableClass == 0 ? dc[size_t(t)] : ac[size_t(t)];
            beginSegment(out, Marker::DHT, 2 + 1 + 16 + int(table.values.size()));
            put8(out, tableClass * 16 + t);
            for (int l = 1; l <= 16; ++l)
                put8(out, table.bits[size_t(l)]);
            out.insert(out.end(), table.values.begin(), table.values.end());
        }
}

void Encoder::writeSOS(Bytes& out, const std::vector<int>& group) const {
    beginSegment(out, Marker::SOS, 6 + 2 * int(group.size()));
    put8(out, int(group.size()));
    for (int i : group) {
        const Component& c = m_components[size_t(i)];
        put8(out, c.id);
        put8(out, c.table * 16 + c.table); // the same number for its DC and AC tables
    }
    // baseline: the whole spectrum (0 to 63) in one pass, no successive approximation
    put8(out, 0);
    put8(out, 63);
    put8(out, 0);
}

namespace {

// The file's coded bytes: bits without byte stuffing in, bytes with a 0x00
// after every 0xFF out to the sink, a chunk at a time, so that a picture's
// file is never in memory whole.
class Assembler {
public:
    static constexpr size_t kChunk = 64 * 1024;
    static_assert(kChunk + 64 + 3 * kChunk <= kHugePage);

    // Buffers never zeroed, in one huge page for a file that fills them: a
    // small picture touches a page or two of them.
    Assembler(const Encoder::ByteSink& sink, bool large)
        : m_sink(sink), m_buffers(large ? kHugePage : kChunk + 64 + 3 * kChunk), m_plain(m_buffers.data()),
          m_stuffed(m_buffers.data() + kChunk + 64), m_bits(m_plain), m_at(m_stuffed) {}

    // n bytes of coded bits, after the bits before them
    void append(const uint8_t* bytes, size_t n) {
        while (n > 0) {
            const size_t take = std::min(n, kChunk - size_t(m_bits.out - m_plain));
            if (m_bits.count == 0) { // on a byte boundary: the bytes as they are
                std::memcpy(m_bits.out, bytes, take);
                m_bits.out += take;
            } else {
                bits::Writer w = m_bits;
                size_t i = 0;
                for (; i + 8 <= take; i += 4)
                    w.put(uint32_t(bits::loadBigEndian(bytes + i) >> 32), 32);
                for (; i < take; ++i)
                    w.put(bytes[i], 8);
                m_bits = w;
            }
            bytes += take;
            n -= take;
            if (size_t(m_bits.out - m_plain) >= kChunk)
                stuff();
        }
    }
    void appendBits(uint32_t value, int n) {
        if (n > 0)
            m_bits.put(value, n);
    }
    // a scan ends on a byte boundary: the last byte is completed with 1 bits
    void endScan() {
        if (m_bits.count > 0)
            m_bits.put((1u << (8 - m_bits.count)) - 1, 8 - m_bits.count);
        stuff();
    }
    // marker segments, on a byte boundary, as they are
    void raw(const uint8_t* bytes, size_t n) {
        stuff();
        std::memcpy(m_at, bytes, n);
        m_at += n;
    }
    void finish() {
        stuff();
        m_sink(m_stuffed, size_t(m_at - m_stuffed));
        m_at = m_stuffed;
    }

private:
    // the whole bytes so far into the stuffed buffer; a partial byte stays with the writer
    void stuff() {
        const uint8_t* p = m_plain;
        const uint8_t* const end = m_bits.out;
        while (p < end) {
            const auto* ff = static_cast<const uint8_t*>(std::memchr(p, 0xFF, size_t(end - p)));
            const uint8_t* const upTo = ff ? ff + 1 : end;
            std::memcpy(m_at, p, size_t(upTo - p));
            m_at += upTo - p;
            if (ff)
                *m_at++ = 0;
            p = upTo;
        }
        m_bits.out = m_plain;
        if (size_t(m_at - m_stuffed) >= kChunk) {
            m_sink(m_stuffed, size_t(m_at - m_stuffed));
            m_at = m_stuffed;
        }
    }

    const Encoder::ByteSink& m_sink;
    RawBuffer<uint8_t> m_buffers;
    uint8_t* const m_plain;
    uint8_t* const m_stuffed;
    bits::Writer m_bits;
    uint8_t* m_at;
};

// Work handed out in order to whichever thread asks first; a thread that
// needs a piece done takes it on itself when nobody has, or waits for it.
class Tasks {
public:
    Tasks(size_t count, std::function<void(size_t)> run) : m_state(count), m_run(std::move(run)) {}
    // helpers: every piece nobody has taken
    void work() {
        for (size_t i = 0; i < m_state.size(); ++i)
            take(i);
    }
    void await(size_t i) {
        take(i);
        while (m_state[i].load() != kDone)
            m_state[i].wait(kRunning);
    }

private:
    enum : int { kFree, kRunning, kDone };
    void take(size_t i) {
        int expected = kFree;
        if (!m_state[i].compare_exchange_strong(expected, kRunning))
            return;
        m_run(i);
        m_state[i].store(kDone);
        m_state[i].notify_all();
    }
    std::vector<std::atomic<int>> m_state;
    std::function<void(size_t)> m_run;
};

} // namespace

Bytes Encoder::encode() const {
    Bytes out;
    encode([&out](const uint8_t* bytes, size_t size) { out.insert(out.end(), bytes, bytes + size); });
    return out;
}

void Encoder::encode(const ByteSink& sink) const {
    if (m_bands.empty())
        throw JpegError("No picture has been sampled");
    const bool colour = m_components.size() == 3;

    // the tables from the statistics gathered while sampling
    std::array<HuffmanTable, 2> dc, ac;
    for (int t = 0; t < (colour ? 2 : 1); ++t) {
        dc[size_t(t)] = buildOptimalTable(m_dcFreq[size_t(t)]);
        ac[size_t(t)] = buildOptimalTable(m_acFreq[size_t(t)]);
        generateCodes(dc[size_t(t)], true);
        generateCodes(ac[size_t(t)], false);
    }
    Bytes headers;
    writeHeaders(headers, dc, ac);
    sink(headers.data(), headers.size());

    // The bands are coded in runs of neighbours, one run per thread, of
    // about as many symbols each: the first run on this thread straight into
    // the file, the others at the same time on helpers, each into room for
    // its worst case (16 bits of code and 11 extra bits per symbol), and
    // joined on when their turn comes. A run starts at the bit place where
    // the runs above it will end, known from the counts, so that it joins
    // them byte by byte (a wrong place would only cost a shift of every
    // byte).
    const size_t scans = m_groups.size(), bandCount = m_bands.size();
    std::vector<size_t> symbolsBefore(bandCount + 1, 0);
    for (size_t b = 0; b < bandCount; ++b) {
        symbolsBefore[b + 1] = symbolsBefore[b];
        for (const coding::SymbolStream& stream : m_bands[b].streams)
            symbolsBefore[b + 1] += stream.symbolCount;
    }
    const size_t runCount = std::min(bandCount, size_t(threadCount()));
    std::vector<size_t> runStart(runCount + 1, bandCount); // the first band of each run
    runStart[0] = 0;
    for (size_t r = 1; r < runCount; ++r) {
        size_t b = runStart[r - 1] + 1;
        while (b < bandCount - (runCount - r) && symbolsBefore[b] * runCount < symbolsBefore[bandCount] * r)
            ++b;
        runStart[r] = b;
    }
    std::vector<int> startBits(bandCount * scans, 0);
    for (size_t g = 0; g < scans; ++g) {
        uint64_t bits = 0;
        for (size_t b = 0; b < bandCount; ++b) {
            startBits[b * scans + g] = int(bits % 8);
            bits += codedBits(m_bands[b], b > 0 ? &m_bands[b - 1] : nullptr, g, dc, ac);
        }
    }
    constexpr size_t kBuffer = 64 * 1024;
    // a run's bands of scan g, one after another, from the bits given
    const auto codeRun = [&](size_t run, size_t g, uint32_t startValue, int startBits, uint8_t* buffer,
                             const auto& flush, uint32_t& partialByte, int& partialBits) {
        for (size_t b = runStart[run]; b < runStart[run + 1]; ++b) {
            codeBand(m_bands[b], b > 0 ? &m_bands[b - 1] : nullptr, g, dc, ac, startValue, startBits, buffer,
                     kBuffer, flush, partialByte, partialBits);
            startValue = partialByte >> (8 - partialBits);
            startBits = partialBits;
        }
    };
    struct Coded {
        RawBuffer<uint8_t> bytes; // huge pages: a page fault costs more than clearing a huge page
        size_t count = 0;
        uint32_t partialByte = 0;
        int partialBits = 0;
    };
    std::vector<Coded> coded((runCount - 1) * scans);
    Tasks tasks(coded.size(), [&](size_t i) {
        const size_t run = 1 + i / scans, g = i % scans;
        Coded& c = coded[i];
        size_t symbols = 0;
        for (size_t b = runStart[run]; b < runStart[run + 1]; ++b)
            symbols += m_bands[b].streams[g].symbolCount;
        c.bytes = RawBuffer<uint8_t>(std::max(symbols * 27 / 8 + 16, kHugePage));
        const std::unique_ptr<uint8_t[]> buffer(new uint8_t[kBuffer]);
        codeRun(
            run, g, 0, startBits[runStart[run] * scans + g], buffer.get(),
            [&c](const uint8_t* bytes, size_t n) {
                std::memcpy(c.bytes.data() + c.count, bytes, n);
                c.count += n;
            },
            c.partialByte, c.partialBits);
    });
    struct Helpers : std::vector<std::thread> {
        ~Helpers() { // also when the sink throws: they finish their work first
            for (std::thread& t : *this)
                t.join();
        }
    } helpers;
    for (size_t h = 0; h + 1 < runCount && h < coded.size(); ++h)
        helpers.emplace_back([&tasks] { tasks.work(); });

    Assembler file(sink, symbolsBefore[bandCount] >= 3 * Assembler::kChunk); // about a byte a symbol
    const std::unique_ptr<uint8_t[]> buffer(new uint8_t[kBuffer]);
    for (size_t g = 0; g < scans; ++g) {
        Bytes sos;
        writeSOS(sos, m_groups[g]);
        file.raw(sos.data(), sos.size());
        uint32_t partialByte = 0;
        int partialBits = 0;
        codeRun(
            0, g, 0, 0, buffer.get(), [&file](const uint8_t* bytes, size_t n) { file.append(bytes, n); },
            partialByte, partialBits);
        file.appendBits(partialByte >> (8 - partialBits), partialBits);
        for (size_t run = 1; run < runCount; ++run) {
            const size_t i = (run - 1) * scans + g;
            tasks.await(i);
            // the run's own bits, after the zero bits it started with
            const int skip = startBits[runStart[run] * scans + g];
            const Coded& c = coded[i];
            if (c.count > 0) {
                file.appendBits(c.bytes.data()[0] & ((1u << (8 - skip)) - 1), 8 - skip);
                file.append(c.bytes.data() + 1, c.count - 1);
                file.appendBits(c.partialByte >> (8 - c.partialBits), c.partialBits);
            } else {
                file.appendBits((c.partialByte >> (8 - c.partialBits)) & ((1u << (c.partialBits - skip)) - 1),
                                c.partialBits - skip);
            }
        }
        file.endScan();
    }
    const uint8_t eoi[2] = {0xFF, uint8_t(Marker::EOI)};
    file.raw(eoi, 2);
    file.finish();
}

} // namespace glyphon
