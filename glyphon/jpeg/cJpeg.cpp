#include "glyphon/jpeg/cJpeg.h"

#include "glyphon/jpeg/Dct.h"
#include "glyphon/jpeg/JpegError.h"
#include "glyphon/jpeg/JpegTables.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>

namespace glyphon {
namespace {

inline int ceilDiv(long long a, long long b) { return int((a + b - 1) / b); }

// Bits into bytes, most significant bit first; a 0xFF byte gets a stuffed 0x00.
class BitWriter {
public:
    explicit BitWriter(QByteArray& out) : m_out(out) {}
    void put(uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            m_byte = uint8_t(m_byte << 1 | ((value >> i) & 1));
            if (++m_bits == 8)
                emitByte();
        }
    }
    void flush() { // complete the last byte with 1 bits
        if (m_bits > 0)
            put((1u << (8 - m_bits)) - 1, 8 - m_bits);
    }

private:
    void emitByte() {
        m_out.append(char(m_byte));
        if (m_byte == 0xFF)
            m_out.append('\0');
        m_byte = 0;
        m_bits = 0;
    }
    QByteArray& m_out;
    uint8_t m_byte = 0;
    int m_bits = 0;
};

inline int category(int v) {
    unsigned a = unsigned(v < 0 ? -v : v);
    int n = 0;
    while (a) {
        ++n;
        a >>= 1;
    }
    return n;
}

// Codes or counts one block. Sink: dc(symbol), ac(symbol), bits(value, n).
template <class Sink> void codeBlock(const int16_t* z, int& previousDc, Sink& sink) {
    const int diff = z[0] - previousDc;
    previousDc = z[0];
    const int dcCat = category(diff);
    sink.dc(dcCat);
    if (dcCat)
        sink.bits(uint32_t(diff < 0 ? diff - 1 : diff) & ((1u << dcCat) - 1), dcCat);
    int run = 0;
    for (int k = 1; k < 64; ++k) {
        const int v = z[k];
        if (v == 0) {
            ++run;
            continue;
        }
        while (run > 15) {
            sink.ac(0xF0);
            run -= 16;
        }
        const int size = category(v);
        sink.ac(run << 4 | size);
        sink.bits(uint32_t(v < 0 ? v - 1 : v) & ((1u << size) - 1), size);
        run = 0;
    }
    if (run > 0)
        sink.ac(0x00);
}

template <class Sink> void fillerBlock(Sink& sink) {
    sink.dc(0);
    sink.ac(0x00);
}

struct Counter {
    std::array<uint32_t, 257>* dcFreq;
    std::array<uint32_t, 257>* acFreq;
    void dc(int s) { ++(*dcFreq)[size_t(s)]; }
    void ac(int s) { ++(*acFreq)[size_t(s)]; }
    void bits(uint32_t, int) {}
};

struct Coder {
    BitWriter* out;
    const HuffmanTable* dcTable;
    const HuffmanTable* acTable;
    void dc(int s) { out->put(dcTable->code[size_t(s)], dcTable->length[size_t(s)]); }
    void ac(int s) { out->put(acTable->code[size_t(s)], acTable->length[size_t(s)]); }
    void bits(uint32_t v, int n) { out->put(v, n); }
};

// Area-averaging scale of a plane (sw x sh) by the factors fx, fy (source
// samples per result sample) to dw x dh; the source edge repeats beyond its
// last column and row, so the sample grid keeps its exact ratio.
std::vector<float> scaleDown(const std::vector<float>& src, int sw, int sh, int dw, int dh, double fx, double fy) {
    if (fx == 1.0 && fy == 1.0)
        return src;
    auto average = [](double x0, double x1, int limit, auto&& value) {
        double sum = 0;
        for (int s = int(x0); s < int(std::ceil(x1 - 1e-9)); ++s) {
            const double cover = std::min(x1, double(s + 1)) - std::max(x0, double(s));
            sum += cover * value(std::min(s, limit - 1));
        }
        return sum / (x1 - x0);
    };
    std::vector<float> tmp(size_t(dw) * size_t(sh));
    for (int y = 0; y < sh; ++y) {
        const float* row = src.data() + size_t(y) * size_t(sw);
        for (int x = 0; x < dw; ++x)
            tmp[size_t(y) * size_t(dw) + size_t(x)] =
                float(average(x * fx, (x + 1) * fx, sw, [row](int i) { return double(row[i]); }));
    }
    std::vector<float> out(size_t(dw) * size_t(dh));
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x)
            out[size_t(y) * size_t(dw) + size_t(x)] = float(average(
                y * fy, (y + 1) * fy, sh, [&tmp, dw, x](int i) { return double(tmp[size_t(i) * size_t(dw) + size_t(x)]); }));
    return out;
}

} // namespace

cJpeg::cJpeg() {
    SetSamplingFrequencies(2, 2, 1, 1, 1, 1);
    buildTables();
}

void cJpeg::setQuality(int q) {
    if (q < 1 || q > 100)
        return;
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
            const int z = tables::kZigzag[size_t(n)];
            const int v = m_quant[size_t(t)][size_t(z)];
            if (v < 1 || v > 255)
                throw JpegError("Bad Quantization Table");
            m_divisors[size_t(t)][size_t(z)] =
                float(tables::kAanScale[size_t(n / 8)] * tables::kAanScale[size_t(n % 8)] / v);
        }
    }
}

void cJpeg::SetSamplingFrequencies(int h1, int v1, int h2, int v2, int h3, int v3) {
    auto valid = [](int x) { return x >= 1 && x <= 4; };
    const bool grey = h2 == 0 && v2 == 0 && h3 == 0 && v3 == 0;
    if (!valid(h1) || !valid(v1) || (!grey && (!valid(h2) || !valid(v2) || !valid(h3) || !valid(v3))))
        throw JpegError("Invalid Sampling Value");
    m_components.clear();
    if (grey) {
        m_components.push_back({1, 1, 1, 0, 0, 0, {}});
    } else {
        m_components.push_back({1, h1, v1, 0, 0, 0, {}});
        m_components.push_back({2, h2, v2, 1, 0, 0, {}});
        m_components.push_back({3, h3, v3, 1, 0, 0, {}});
    }
    m_hmax = m_vmax = 1;
    for (const Component& c : m_components) {
        m_hmax = std::max(m_hmax, c.h);
        m_vmax = std::max(m_vmax, c.v);
    }
}

void cJpeg::setComment(const QString& comment) {
    if (comment.size() > 65535)
        throw JpegError("Illegal Comment Length");
    m_comment = comment;
}

namespace {

// The three weights of a component: Y (with the level shift), Cb, Cr.
struct Weights {
    float r, g, b, offset;
};
constexpr Weights kWeights[3] = {{0.299f, 0.587f, 0.114f, -128.0f},
                                 {-0.16874f, -0.33126f, 0.5f, 0.0f},
                                 {0.5f, -0.41869f, -0.08131f, 0.0f}};

// Pixels of the two layouts the encoder reads without converting the picture first.
struct Rgb32Pixels {
    static float value(const uchar* line, int x, const Weights& k) {
        const QRgb p = reinterpret_cast<const QRgb*>(line)[x];
        return k.r * float(qRed(p)) + k.g * float(qGreen(p)) + k.b * float(qBlue(p)) + k.offset;
    }
};
struct Rgb888Pixels {
    static float value(const uchar* line, int x, const Weights& k) {
        const uchar* p = line + 3 * x;
        return k.r * float(p[0]) + k.g * float(p[1]) + k.b * float(p[2]) + k.offset;
    }
};

// The component plane at its own size: converted, and averaged over
// fx x fy source pixels where it is subsampled (the edge repeats).
template <class Px>
std::vector<float> componentPlane(const QImage& rgb, const Weights& k, int w, int h, double fx, double fy) {
    const int W = rgb.width(), H = rgb.height();
    const int ix = int(fx), iy = int(fy);
    std::vector<float> plane(size_t(w) * size_t(h));
    if (ix == fx && iy == fy) {
        // whole-number ratios, the usual case: one pass over the source rows
        const float scale = 1.0f / float(ix * iy);
        std::vector<float> sums(static_cast<size_t>(w));
        for (int y = 0; y < h; ++y) {
            std::fill(sums.begin(), sums.end(), 0.0f);
            for (int dy = 0; dy < iy; ++dy) {
                const uchar* line = rgb.constScanLine(std::min(y * iy + dy, H - 1));
                if (ix == 1) {
                    for (int x = 0; x < w; ++x)
                        sums[size_t(x)] += Px::value(line, std::min(x, W - 1), k);
                } else {
                    for (int x = 0; x < w; ++x)
                        for (int dx = 0; dx < ix; ++dx)
                            sums[size_t(x)] += Px::value(line, std::min(x * ix + dx, W - 1), k);
                }
            }
            float* out = plane.data() + size_t(y) * size_t(w);
            for (int x = 0; x < w; ++x)
                out[x] = sums[size_t(x)] * scale;
        }
        return plane;
    }
    // fractional ratios: convert at full size, then average by area
    std::vector<float> full(size_t(W) * size_t(H));
    for (int y = 0; y < H; ++y) {
        const uchar* line = rgb.constScanLine(y);
        for (int x = 0; x < W; ++x)
            full[size_t(y) * size_t(W) + size_t(x)] = Px::value(line, x, k);
    }
    return scaleDown(full, W, H, w, h, fx, fy);
}

} // namespace

int cJpeg::SampleImage(const QImage& source, int width, int height, int left, int top) {
    if (width <= 0 || height <= 0 || source.isNull())
        return 1;
    QImage rgb = left == 0 && top == 0 && width == source.width() && height == source.height()
                     ? source
                     : source.copy(left, top, width, height);
    if (rgb.format() == QImage::Format_RGB888) {
        sampleFrom<Rgb888Pixels>(rgb);
        return 0;
    }
    if (rgb.format() != QImage::Format_RGB32 && rgb.format() != QImage::Format_ARGB32)
        rgb = rgb.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        return 1;
    sampleFrom<Rgb32Pixels>(rgb);
    return 0;
}

template <class Px> void cJpeg::sampleFrom(const QImage& rgb) {
    const int width = rgb.width(), height = rgb.height();
    m_width = width;
    m_height = height;

    alignas(32) float block[64];
    const int count = int(m_components.size());
    for (int ci = 0; ci < count; ++ci) {
        Component& c = m_components[size_t(ci)];
        const Weights& k = kWeights[ci];
        const int w = ceilDiv((long long)width * c.h, m_hmax);
        const int h = ceilDiv((long long)height * c.v, m_vmax);
        const int w8 = (w + 7) / 8 * 8, h8 = (h + 7) / 8 * 8;
        c.blocksWide = w8 / 8;
        c.blocksHigh = h8 / 8;
        c.coefficients.clear();
        c.coefficients.resize(size_t(c.blocksWide) * size_t(c.blocksHigh) * 64);
        const bool direct = c.h == m_hmax && c.v == m_vmax; // full size: straight from the picture
        const std::vector<float> plane =
            direct ? std::vector<float>() : componentPlane<Px>(rgb, k, w, h, double(m_hmax) / c.h, double(m_vmax) / c.v);
        const auto& divisors = m_divisors[size_t(c.table)];
        for (int by = 0; by < c.blocksHigh; ++by) {
            for (int bx = 0; bx < c.blocksWide; ++bx) {
                for (int r = 0; r < 8; ++r) {
                    // pad by repeating the last row and column
                    const int sy = std::min(by * 8 + r, h - 1);
                    float* dst = block + r * 8;
                    if (direct) {
                        const uchar* line = rgb.constScanLine(sy);
                        for (int col = 0; col < 8; ++col)
                            dst[col] = Px::value(line, std::min(bx * 8 + col, w - 1), k);
                    } else {
                        const float* row = plane.data() + size_t(sy) * size_t(w);
                        for (int col = 0; col < 8; ++col)
                            dst[col] = row[std::min(bx * 8 + col, w - 1)];
                    }
                }
                forwardDctFloat(block);
                int16_t* out = c.coefficients.data() + (size_t(by) * size_t(c.blocksWide) + size_t(bx)) * 64;
                for (int n = 0; n < 64; ++n) {
                    const int z = tables::kZigzag[size_t(n)];
                    out[z] = int16_t(std::nearbyint(block[n] * divisors[size_t(z)]));
                }
            }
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

namespace {

// Walks a scan's blocks in the order they are coded, filler blocks included.
template <class MakeSink>
void walkScan(const std::vector<cJpeg::Component>& comps, const std::vector<int>& group, int width, int height,
              int hmax, int vmax, MakeSink&& sinkFor) {
    std::vector<int> previous(group.size(), 0);
    if (group.size() == 1) {
        const cJpeg::Component& c = comps[size_t(group[0])];
        auto sink = sinkFor(c);
        const size_t blocks = size_t(c.blocksWide) * size_t(c.blocksHigh);
        for (size_t b = 0; b < blocks; ++b)
            codeBlock(c.coefficients.data() + b * 64, previous[0], sink);
        return;
    }
    const int unitsWide = ceilDiv(width, 8LL * hmax), unitsHigh = ceilDiv(height, 8LL * vmax);
    for (int uy = 0; uy < unitsHigh; ++uy)
        for (int ux = 0; ux < unitsWide; ++ux)
            for (size_t g = 0; g < group.size(); ++g) {
                const cJpeg::Component& c = comps[size_t(group[g])];
                auto sink = sinkFor(c);
                for (int v = 0; v < c.v; ++v)
                    for (int h = 0; h < c.h; ++h) {
                        const int bx = ux * c.h + h, by = uy * c.v + v;
                        if (bx >= c.blocksWide || by >= c.blocksHigh)
                            fillerBlock(sink);
                        else
                            codeBlock(c.coefficients.data() + (size_t(by) * size_t(c.blocksWide) + size_t(bx)) * 64,
                                      previous[g], sink);
                    }
            }
}

void put16(QByteArray& out, int v) {
    out.append(char(v >> 8));
    out.append(char(v & 255));
}

} // namespace

void cJpeg::writeDQT(QByteArray& out, int table) const {
    out.append("\xFF\xDB", 2);
    put16(out, 67);
    out.append(char(table));
    for (uint8_t v : m_quant[size_t(table)])
        out.append(char(v));
}

void cJpeg::writeSOF0(QByteArray& out) const {
    out.append("\xFF\xC0", 2);
    put16(out, 8 + 3 * int(m_components.size()));
    out.append(char(8));
    put16(out, m_height);
    put16(out, m_width);
    out.append(char(m_components.size()));
    for (const Component& c : m_components) {
        out.append(char(c.id));
        out.append(char(c.h * 16 + c.v));
        out.append(char(c.table));
    }
}

void cJpeg::writeDHT(QByteArray& out, int tableClass, int number, const HuffmanTable& t) const {
    out.append("\xFF\xC4", 2);
    put16(out, 2 + 1 + 16 + int(t.values.size()));
    out.append(char(tableClass * 16 + number));
    for (int l = 1; l <= 16; ++l)
        out.append(char(t.bits[size_t(l)]));
    for (uint8_t s : t.values)
        out.append(char(s));
}

void cJpeg::writeSOS(QByteArray& out, const std::vector<int>& group) const {
    out.append("\xFF\xDA", 2);
    put16(out, 6 + 2 * int(group.size()));
    out.append(char(group.size()));
    for (int i : group) {
        const Component& c = m_components[size_t(i)];
        out.append(char(c.id));
        out.append(char(c.table * 16 + c.table));
    }
    out.append(char(0));
    out.append(char(63));
    out.append(char(0));
}

QByteArray cJpeg::encode() {
    const auto groups = scanGroups();
    const bool colour = m_components.size() == 3;

    // first pass: the statistics of every table
    std::array<std::array<uint32_t, 257>, 2> dcFreq{}, acFreq{};
    for (const auto& group : groups)
        walkScan(m_components, group, m_width, m_height, m_hmax, m_vmax, [&](const Component& c) {
            return Counter{&dcFreq[size_t(c.table)], &acFreq[size_t(c.table)]};
        });
    std::array<HuffmanTable, 2> dc, ac;
    const int tablesUsed = colour ? 2 : 1;
    size_t estimate = 0;
    for (int t = 0; t < tablesUsed; ++t) {
        dc[size_t(t)] = buildOptimalTable(dcFreq[size_t(t)]);
        ac[size_t(t)] = buildOptimalTable(acFreq[size_t(t)]);
        generateCodes(dc[size_t(t)], true);
        generateCodes(ac[size_t(t)], false);
        for (int s = 0; s < 256; ++s) {
            estimate += size_t(dcFreq[size_t(t)][size_t(s)]) * (dc[size_t(t)].length[size_t(s)] + (s & 15));
            estimate += size_t(acFreq[size_t(t)][size_t(s)]) * (ac[size_t(t)].length[size_t(s)] + (s & 15));
        }
    }

    QByteArray out;
    out.reserve(qsizetype(double(estimate / 8 + 1) * 1.3 + 1000 + m_comment.size()));
    out.append("\xFF\xD8", 2);
    out.append("\xFF\xE0", 2);
    put16(out, 16);
    out.append("JFIF\0\x01\x01\x00\x00\x01\x00\x01\x00\x00", 14);
    auto writeCOM = [&out](const QByteArray& text) {
        out.append("\xFF\xFE", 2);
        put16(out, int(text.size()) + 2);
        out.append(text);
    };
    if (!m_comment.isEmpty())
        writeCOM(m_comment.toLatin1());
    writeCOM(QByteArrayLiteral("Written by Glyphon, the text-to-JPEG tool of the Quorrel suite.\r\n"
                               "Baseline JPEG with Huffman tables made for this picture."));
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
    for (const auto& group : groups) {
        writeSOS(out, group);
        BitWriter bits(out);
        walkScan(m_components, group, m_width, m_height, m_hmax, m_vmax, [&](const Component& c) {
            return Coder{&bits, &dc[size_t(c.table)], &ac[size_t(c.table)]};
        });
        bits.flush();
    }
    out.append("\xFF\xD9", 2);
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
