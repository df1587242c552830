#include "glyphon/jpeg/cJpeg.h"

#include "glyphon/jpeg/BlockCoding.h"
#include "glyphon/jpeg/Dct.h"
#include "glyphon/jpeg/JpegError.h"
#include "glyphon/jpeg/JpegTables.h"
#include "glyphon/jpeg/Parameters.h"
#include "glyphon/jpeg/StripSampler.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cmath>
#include <thread>

namespace glyphon {
namespace {

constexpr Weights kWeights[3] = {{0.299f, 0.587f, 0.114f, -128.0f},
                                 {-0.16874f, -0.33126f, 0.5f, 0.0f},
                                 {0.5f, -0.41869f, -0.08131f, 0.0f}};

// Walks the blocks of a scan for the MCU rows [uy0, uy1) in the order they
// are coded, filler blocks included; previous holds the DC predictions.
template <class Sink>
void walkRows(const std::vector<cJpeg::Component>& comps, const std::vector<int>& group, int unitsWide,
              int uy0, int uy1, int* previous, Sink* sinks) {
    if (group.size() == 1) { // non-interleaved: the component's own blocks in raster order
        const cJpeg::Component& c = comps[size_t(group[0])];
        const int last = std::min(uy1 * c.v, c.blocksHigh);
        for (int by = uy0 * c.v; by < last; ++by)
            for (int bx = 0; bx < c.blocksWide; ++bx) {
                const size_t b = size_t(by) * size_t(c.blocksWide) + size_t(bx);
                coding::codeBlock(c.coefficients.data() + b * 64, c.masks[b], previous[0], sinks[0]);
            }
        return;
    }
    for (int uy = uy0; uy < uy1; ++uy)
        for (int ux = 0; ux < unitsWide; ++ux)
            for (size_t g = 0; g < group.size(); ++g) {
                const cJpeg::Component& c = comps[size_t(group[g])];
                for (int v = 0; v < c.v; ++v) {
                    const int by = uy * c.v + v;
                    for (int h = 0; h < c.h; ++h) {
                        const int bx = ux * c.h + h;
                        if (bx >= c.blocksWide || by >= c.blocksHigh) {
                            coding::fillerBlock(sinks[g]);
                        } else {
                            const size_t b = size_t(by) * size_t(c.blocksWide) + size_t(bx);
                            coding::codeBlock(c.coefficients.data() + b * 64, c.masks[b], previous[g],
                                              sinks[g]);
                        }
                    }
                }
            }
}

void put16(QByteArray& out, int v) {
    out.append(char(v >> 8));
    out.append(char(v & 255));
}

void putMarker(QByteArray& out, Marker m) {
    out.append(char(0xFF));
    out.append(char(m));
}

// a marker segment's marker and length; the length counts its own two bytes
void beginSegment(QByteArray& out, Marker m, int length) {
    putMarker(out, m);
    put16(out, length);
}

// the JFIF identifier of the APP0 segment, its terminating zero included
constexpr char kJfifIdentifier[] = "JFIF";
constexpr int kJfifVersion = 0x0101; // 1.01
constexpr int kPrecision = 8;        // bits per sample: baseline

constexpr char kCredit[] = "Written by Glyphon, the text-to-JPEG tool of the Quorrel suite.\r\n"
                           "Baseline JPEG with Huffman tables made for this picture.";

} // namespace

// How a sampling is worked. Components with the same (H, V) share a sampler,
// so their pixels are averaged once for all of them.
struct cJpeg::SamplingPlan {
    int unitsWide = 0, unitsHigh = 0; // MCUs
    std::vector<StripSampler> samplers;
    std::vector<std::vector<int>> served; // component indexes per sampler
    std::vector<std::vector<int>> groups; // component indexes per scan
};

// A band of MCU rows, sampled by one thread. It has its own samplers, strips
// and counts, and writes only its own blocks. Its counts take its first DC
// values as differences to 0 until mergeCounts puts them right.
struct cJpeg::Band {
    int uy0 = 0, uy1 = 0;
    std::vector<StripSampler> samplers;
    std::vector<std::vector<float>> strips;    // per component
    std::vector<std::vector<float*>> stripsOf; // per sampler
    std::array<coding::Frequencies, 2> dc{}, ac{};
    std::vector<std::vector<int>> previous; // per scan and member: the last DC value
};

cJpeg::cJpeg() {
    SetSamplingFrequencies(2, 2, 1, 1, 1, 1);
    buildTables();
}

void cJpeg::setQuality(int q) {
    if (checkParameters({.quality = q}))
        return; // out of range: ignored, the tables stay as they are
    m_quality = q;
    buildTables();
}

void cJpeg::buildTables() {
    const int q = m_quality;
    const double f = q >= 50 ? 200.0 - 2.0 * q : std::nearbyint(5000.0 / q);
    for (int t = 0; t < 2; ++t) {
        const auto& base = t == 0 ? tables::kLuminance : tables::kChrominance;
        for (int n = 0; n < 64; ++n) {
            double value = std::nearbyint((f * base[size_t(n)] + 50.0) / 100.0);
            value = std::clamp(value, 1.0, 255.0);
            m_quant[size_t(t)][tables::kZigzag[size_t(n)]] = uint8_t(value);
        }
        for (int n = 0; n < 64; ++n) {
            const int v = m_quant[size_t(t)][tables::kZigzag[size_t(n)]];
            if (v < 1 || v > 255)
                throw JpegError("Bad Quantization Table");
            m_divisors[size_t(t)][size_t(n)] =
                float(tables::kAanScale[size_t(n / 8)] * tables::kAanScale[size_t(n % 8)] / v);
        }
    }
}

void cJpeg::SetSamplingFrequencies(int h1, int v1, int h2, int v2, int h3, int v3) {
    const Sampling sampling{h1, v1, h2, v2, h3, v3};
    if (auto error = checkParameters({.sampling = sampling}))
        throw *error;
    m_components.clear();
    if (sampling.greyscale()) {
        m_components.push_back({1, 1, 1, 0, 0, 0, {}, {}});
    } else {
        m_components.push_back({1, h1, v1, 0, 0, 0, {}, {}});
        m_components.push_back({2, h2, v2, 1, 0, 0, {}, {}});
        m_components.push_back({3, h3, v3, 1, 0, 0, {}, {}});
    }
    m_hmax = m_vmax = 1;
    for (const Component& c : m_components) {
        m_hmax = std::max(m_hmax, c.h);
        m_vmax = std::max(m_vmax, c.v);
    }
    m_sampled = false;
}

void cJpeg::setComment(const QString& comment) {
    if (auto error = checkParameters({.commentLength = comment.size()}))
        throw *error;
    m_comment = comment;
}

int cJpeg::SampleImage(const QImage& source, int width, int height, int left, int top) {
    if (checkParameters({.area = FrameArea{source.size(), QSize(width, height)}}))
        return 1;
    QImage rgb = left == 0 && top == 0 && width == source.width() && height == source.height()
                     ? source
                     : source.copy(left, top, width, height);
    if (rgb.format() != QImage::Format_RGB888 && rgb.format() != QImage::Format_RGB32 &&
        rgb.format() != QImage::Format_ARGB32)
        rgb = rgb.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        return 1;
    m_width = width;
    m_height = height;
    m_sampled = false;

    const SamplingPlan plan = planSampling(rgb);
    std::vector<Band> bands = planBands(plan);
    sampleBands(plan, bands);
    mergeCounts(plan, bands);
    m_sampled = true;
    return 0;
}

// The samplers, and every component's block grid with room for its coefficients.
cJpeg::SamplingPlan cJpeg::planSampling(const QImage& rgb) {
    SamplingPlan plan;
    plan.unitsWide = ceilDiv(m_width, 8LL * m_hmax);
    plan.unitsHigh = ceilDiv(m_height, 8LL * m_vmax);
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
        const StripSampler& sampler = plan.samplers.emplace_back(rgb, first.h, first.v, m_hmax, m_vmax,
                                                                 plan.unitsWide, std::move(weights));
        for (int ci : members) {
            Component& c = m_components[size_t(ci)];
            c.blocksWide = (sampler.samplesWide() + 7) / 8;
            c.blocksHigh = (sampler.samplesHigh() + 7) / 8;
            const size_t blocks = size_t(c.blocksWide) * size_t(c.blocksHigh);
            c.coefficients.clear();
            c.coefficients.resize(blocks * 64);
            c.masks.clear();
            c.masks.resize(blocks);
        }
    }
    plan.groups = scanGroups();
    return plan;
}

// A large picture is cut into bands of MCU rows, one per processor, each band
// at least 16 MCU rows high; a small picture is one band on this thread.
std::vector<cJpeg::Band> cJpeg::planBands(const SamplingPlan& plan) const {
    const int processors =
        m_threads > 0 ? m_threads : std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
    const bool large = (long long)m_width * m_height >= (1LL << 20);
    const int bandCount = large ? std::max(1, std::min(processors, plan.unitsHigh / 16)) : 1;
    std::vector<Band> bands(static_cast<size_t>(bandCount));
    for (int b = 0; b < bandCount; ++b) {
        Band& band = bands[size_t(b)];
        band.uy0 = int((long long)plan.unitsHigh * b / bandCount);
        band.uy1 = int((long long)plan.unitsHigh * (b + 1) / bandCount);
        band.samplers = plan.samplers;
        band.strips.resize(m_components.size());
        for (size_t si = 0; si < plan.served.size(); ++si) {
            band.stripsOf.emplace_back();
            for (int ci : plan.served[si]) {
                auto& strip = band.strips[size_t(ci)];
                strip.resize(size_t(plan.samplers[si].width()) * size_t(plan.samplers[si].rows()));
                band.stripsOf.back().push_back(strip.data());
            }
        }
        for (const auto& group : plan.groups)
            band.previous.emplace_back(group.size(), 0);
    }
    return bands;
}

// The first band on this thread, the others on helpers.
void cJpeg::sampleBands(const SamplingPlan& plan, std::vector<Band>& bands) {
    std::vector<std::thread> helpers;
    for (size_t b = 1; b < bands.size(); ++b)
        helpers.emplace_back([this, &plan, &band = bands[b]] { sampleBand(plan, band); });
    sampleBand(plan, bands[0]);
    for (std::thread& t : helpers)
        t.join();
}

// MCU row by MCU row: sample every component, transform and quantise its
// blocks, and count their symbols while they are still in the cache.
void cJpeg::sampleBand(const SamplingPlan& plan, Band& band) {
    std::vector<std::vector<coding::Counter>> counters;
    for (const auto& group : plan.groups) {
        counters.emplace_back();
        for (int i : group) {
            const int t = m_components[size_t(i)].table;
            counters.back().push_back({&band.dc[size_t(t)], &band.ac[size_t(t)]});
        }
    }
    for (int uy = band.uy0; uy < band.uy1; ++uy) {
        for (size_t si = 0; si < band.samplers.size(); ++si) {
            band.samplers[si].fill(uy, band.stripsOf[si].data());
            for (int ci : plan.served[si])
                transformStrip(m_components[size_t(ci)], uy, band.strips[size_t(ci)].data(),
                               band.samplers[si].width());
        }
        for (size_t g = 0; g < plan.groups.size(); ++g)
            walkRows(m_components, plan.groups[g], plan.unitsWide, uy, uy + 1, band.previous[g].data(),
                     counters[g].data());
    }
}

// DCT and quantisation of the component's blocks in MCU row uy.
void cJpeg::transformStrip(Component& c, int uy, const float* strip, int stripWidth) const {
    const auto& divisors = m_divisors[size_t(c.table)];
    alignas(32) float block[64];
    for (int row = 0; row < c.v; ++row) {
        const int by = uy * c.v + row;
        if (by >= c.blocksHigh)
            break;
        const float* top = strip + size_t(row) * 8 * size_t(stripWidth);
        for (int bx = 0; bx < c.blocksWide; ++bx) {
            for (int r = 0; r < 8; ++r)
                std::copy_n(top + size_t(r) * size_t(stripWidth) + size_t(bx) * 8, 8, block + r * 8);
            forwardDctFloat(block);
            // round to nearest, halves to even: adding and taking away 1.5 * 2^23
            // leaves the float rounded to a whole number (|value| < 2^22)
            for (int n = 0; n < 64; ++n)
                block[n] = (block[n] * divisors[size_t(n)] + 12582912.0f) - 12582912.0f;
            const size_t b = size_t(by) * size_t(c.blocksWide) + size_t(bx);
            int16_t* out = c.coefficients.data() + b * 64;
            for (int n = 0; n < 64; ++n)
                out[tables::kZigzag[size_t(n)]] = int16_t(block[n]);
            c.masks[b] = coding::nonZeroMask(out);
        }
    }
}

// The bands' counts added up. Each band after the first counted its first DC
// value of every component as a difference to 0; the band above knows the
// value it should have been a difference to.
void cJpeg::mergeCounts(const SamplingPlan& plan, const std::vector<Band>& bands) {
    m_dcFreq = bands[0].dc;
    m_acFreq = bands[0].ac;
    for (size_t b = 1; b < bands.size(); ++b) {
        for (size_t t = 0; t < 2; ++t)
            for (size_t s = 0; s < 257; ++s) {
                m_dcFreq[t][s] += bands[b].dc[t][s];
                m_acFreq[t][s] += bands[b].ac[t][s];
            }
        // the band's first block of each component: its first in coding order in either kind of scan
        for (size_t g = 0; g < plan.groups.size(); ++g)
            for (size_t j = 0; j < plan.groups[g].size(); ++j) {
                const Component& c = m_components[size_t(plan.groups[g][j])];
                const int dc = c.coefficients[size_t(bands[b].uy0) * size_t(c.v) * size_t(c.blocksWide) * 64];
                auto& counts = m_dcFreq[size_t(c.table)];
                --counts[size_t(coding::category(dc))];
                ++counts[size_t(coding::category(dc - bands[b - 1].previous[g][j]))];
            }
    }
}

std::vector<std::vector<int>> cJpeg::scanGroups() const {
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

void cJpeg::writeSOI(QByteArray& out) {
    putMarker(out, Marker::SOI);
}

void cJpeg::writeAPP0(QByteArray& out) {
    beginSegment(out, Marker::APP0, 16);
    out.append(kJfifIdentifier, sizeof kJfifIdentifier);
    put16(out, kJfifVersion);
    out.append(char(0)); // density units: none, the densities give the pixels' aspect ratio
    put16(out, 1);       // X density
    put16(out, 1);       // Y density
    out.append(char(0)); // no thumbnail: 0 x 0
    out.append(char(0));
}

// text in 8 bits per character
void cJpeg::writeCOM(QByteArray& out, QByteArrayView text) {
    beginSegment(out, Marker::COM, int(text.size()) + 2);
    out.append(text);
}

void cJpeg::writeDQT(QByteArray& out, int table) const {
    beginSegment(out, Marker::DQT, 67);
    out.append(char(table)); // precision 0 (8-bit values) in the high four bits
    for (uint8_t v : m_quant[size_t(table)])
        out.append(char(v));
}

void cJpeg::writeSOF0(QByteArray& out) const {
    beginSegment(out, Marker::SOF0, 8 + 3 * int(m_components.size()));
    out.append(char(kPrecision));
    put16(out, m_height);
    put16(out, m_width);
    out.append(char(m_components.size()));
    for (const Component& c : m_components) {
        out.append(char(c.id));
        out.append(char(c.h * 16 + c.v));
        out.append(char(c.table));
    }
}

void cJpeg::writeDHT(QByteArray& out, int tableClass, int number, const HuffmanTable& t) {
    beginSegment(out, Marker::DHT, 2 + 1 + 16 + int(t.values.size()));
    out.append(char(tableClass * 16 + number));
    for (int l = 1; l <= 16; ++l)
        out.append(char(t.bits[size_t(l)]));
    for (uint8_t s : t.values)
        out.append(char(s));
}

void cJpeg::writeSOS(QByteArray& out, const std::vector<int>& group) const {
    beginSegment(out, Marker::SOS, 6 + 2 * int(group.size()));
    out.append(char(group.size()));
    for (int i : group) {
        const Component& c = m_components[size_t(i)];
        out.append(char(c.id));
        out.append(char(c.table * 16 + c.table)); // the same number for its DC and AC tables
    }
    // baseline: the whole spectrum (0 to 63) in one pass, no successive approximation
    out.append(char(0));
    out.append(char(63));
    out.append(char(0));
}

// Each scan's SOS segment and coded data, into room for the worst case: every
// coded byte stuffed, a padded last byte and a 14-byte header per scan.
void cJpeg::writeScans(QByteArray& out, const std::array<HuffmanTable, 2>& dc,
                       const std::array<HuffmanTable, 2>& ac, size_t bits) const {
    const auto groups = scanGroups();
    const qsizetype headers = out.size();
    out.resize(headers + qsizetype(2 * (bits / 8 + groups.size()) + groups.size() * 14 + 8));
    BitWriter writer(reinterpret_cast<uint8_t*>(out.data()) + headers);
    const int unitsWide = ceilDiv(m_width, 8LL * m_hmax), unitsHigh = ceilDiv(m_height, 8LL * m_vmax);
    for (const auto& group : groups) {
        QByteArray sos;
        writeSOS(sos, group);
        writer.raw(sos.constData(), size_t(sos.size()));
        std::vector<int> previous(group.size(), 0);
        std::vector<coding::Coder> coders;
        for (int i : group) {
            const int t = m_components[size_t(i)].table;
            coders.push_back({&writer, &dc[size_t(t)], &ac[size_t(t)]});
        }
        walkRows(m_components, group, unitsWide, 0, unitsHigh, previous.data(), coders.data());
        writer.flush();
    }
    out.truncate(qsizetype(writer.position() - reinterpret_cast<uint8_t*>(out.data())));
}

void cJpeg::writeEOI(QByteArray& out) {
    putMarker(out, Marker::EOI);
}

QByteArray cJpeg::encode() const {
    if (!m_sampled)
        throw JpegError("No picture has been sampled");
    const bool colour = m_components.size() == 3;

    // the tables from the statistics gathered while sampling
    std::array<HuffmanTable, 2> dc, ac;
    const int tablesUsed = colour ? 2 : 1;
    size_t bits = 0;
    for (int t = 0; t < tablesUsed; ++t) {
        dc[size_t(t)] = buildOptimalTable(m_dcFreq[size_t(t)]);
        ac[size_t(t)] = buildOptimalTable(m_acFreq[size_t(t)]);
        generateCodes(dc[size_t(t)], true);
        generateCodes(ac[size_t(t)], false);
        for (int s = 0; s < 256; ++s) {
            bits += size_t(m_dcFreq[size_t(t)][size_t(s)]) * (dc[size_t(t)].length[size_t(s)] + (s & 15));
            bits += size_t(m_acFreq[size_t(t)][size_t(s)]) * (ac[size_t(t)].length[size_t(s)] + (s & 15));
        }
    }

    QByteArray out;
    writeSOI(out);
    writeAPP0(out);
    if (!m_comment.isEmpty())
        writeCOM(out, m_comment.toLatin1());
    writeCOM(out, kCredit);
    writeDQT(out, 0);
    if (colour)
        writeDQT(out, 1);
    writeSOF0(out);
    writeDHT(out, 0, 0, dc[0]);
    writeDHT(out, 1, 0, ac[0]);
    if (colour) {
        writeDHT(out, 0, 1, dc[1]);
        writeDHT(out, 1, 1, ac[1]);
    }
    writeScans(out, dc, ac, bits);
    writeEOI(out);
    return out;
}

int cJpeg::SaveFile(const QString& fileName) {
    if (fileName.isEmpty())
        return 1;
    if (QFileInfo::exists(fileName))
        return 2;
    const QByteArray bytes = encode();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw JpegError("Unable to write the file");
    return 0;
}

} // namespace glyphon
