#include "quorrel/imageinfo/ImageInfo.h"

#include <QFile>

#include <array>
#include <cstdlib>
#include <limits>

namespace quorrel {
namespace {

// Reads a file through one small window that moves where the walk goes, so a
// JPEG with megabytes of metadata costs a few small reads, not the whole file.
class HeaderReader {
public:
    explicit HeaderReader(QFile& file) : m_file(file), m_size(file.size()) {}
    qint64 size() const { return m_size; }
    // the byte at `pos`, or -1 past the end
    int at(qint64 pos) {
        if (pos < 0 || pos >= m_size)
            return -1;
        if (pos < m_start || pos >= m_start + m_length) {
            if (!m_file.seek(pos))
                return -1;
            m_start = pos;
            m_length = m_file.read(reinterpret_cast<char*>(m_buffer.data()), qint64(m_buffer.size()));
            if (m_length <= 0) {
                m_length = 0;
                return -1;
            }
        }
        return m_buffer[size_t(pos - m_start)];
    }
    quint32 be16(qint64 p) { return quint32(std::max(at(p), 0) << 8 | std::max(at(p + 1), 0)); }
    quint32 le16(qint64 p) { return quint32(std::max(at(p), 0) | std::max(at(p + 1), 0) << 8); }
    quint32 be32(qint64 p) { return be16(p) << 16 | be16(p + 2); }
    quint32 le32(qint64 p) { return le16(p) | le16(p + 2) << 16; }

private:
    QFile& m_file;
    qint64 m_size;
    std::array<unsigned char, 4096> m_buffer{};
    qint64 m_start = 0;
    qint64 m_length = 0;
};

// A start-of-image is looked for this far into a file that does not begin with one
// (a JPEG inside another container).
constexpr qint64 kSearchLimit = 165527;

bool isFrameHeader(int code) {
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

} // namespace

void ImageInfo::reset() {
    m_width = m_height = 0;
    m_depth = 0;
    m_type = Unknown;
    m_error.clear();
}

bool ImageInfo::ReadImageInfo(const QString& path) {
    reset();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return false;
    }
    HeaderReader r(file);
    auto fail = [this](const QString& why) {
        reset();
        m_error = why;
        return false;
    };

    if (r.at(0) == 137 && r.at(1) == 80 && r.at(2) == 78) {
        const int bitDepth = std::max(r.at(24), 0);
        int depth = -1;
        switch (r.at(25)) {
        case 0:
            depth = bitDepth;
            break;
        case 2:
            depth = 3 * bitDepth;
            break;
        case 3:
            depth = 8;
            break;
        case 4:
            depth = 2 * bitDepth;
            break;
        case 6:
            depth = 4 * bitDepth;
            break;
        default:
            break;
        }
        if (depth > 255)
            return fail(QStringLiteral("overflow: a depth of %1 bits").arg(depth));
        if (depth >= 0) {
            // PNG sizes are unsigned but never above 2^31 - 1: a larger one is a damaged header
            const quint32 width = r.be32(16);
            const quint32 height = r.be32(20);
            if (width > quint32(std::numeric_limits<qint32>::max()) ||
                height > quint32(std::numeric_limits<qint32>::max()))
                return fail(QStringLiteral("impossible size: %1 by %2 pixels").arg(width).arg(height));
            m_type = Png;
            m_depth = quint8(depth);
            m_width = qint32(width);
            m_height = qint32(height);
            return true;
        }
    } else if (r.at(0) == 71 && r.at(1) == 73 && r.at(2) == 70) {
        m_type = Gif;
        m_width = qint32(r.le16(6));
        m_height = qint32(r.le16(8));
        m_depth = quint8((std::max(r.at(10), 0) & 7) + 1);
        return true;
    } else if (r.at(0) == 66 && r.at(1) == 77) {
        m_type = Bmp;
        if (r.le32(14) == 12) { // the old core header: 16-bit sizes
            m_width = qint32(r.le16(18));
            m_height = qint32(r.le16(20));
            m_depth = quint8(r.le16(24));
        } else {
            // signed sizes, a negative height meaning stored top-down; the magnitude is
            // taken in 64 bits, as that of -2^31 has no 32-bit value (no such picture exists)
            const qint64 width = std::abs(qint64(qint32(r.le32(18))));
            const qint64 height = std::abs(qint64(qint32(r.le32(22))));
            if (width > std::numeric_limits<qint32>::max() || height > std::numeric_limits<qint32>::max())
                return fail(QStringLiteral("impossible size: %1 by %2 pixels").arg(width).arg(height));
            m_width = qint32(width);
            m_height = qint32(height);
            m_depth = quint8(r.le16(28));
        }
        return true;
    }

    // JPEG: the start-of-image marker followed by the next marker's 0xFF
    qint64 soi = -1;
    if (r.at(0) == 0xFF && r.at(1) == 0xD8 && r.at(2) == 0xFF) {
        soi = 0;
    } else {
        const qint64 limit = std::min(kSearchLimit, r.size()) - 2;
        for (qint64 i = 0; i < limit; ++i)
            if (r.at(i) == 0xFF && r.at(i + 1) == 0xD8 && r.at(i + 2) == 0xFF) {
                soi = i;
                break;
            }
    }
    if (soi < 0)
        return true;
    // walk the segments by their lengths until a frame header, wherever it is
    qint64 p = soi + 2;
    while (p + 1 < r.size()) {
        const int code = r.at(p + 1);
        if (r.at(p) == 0xFF && code != 0xFF) {
            if (isFrameHeader(code)) {
                if (p + 9 >= r.size())
                    return true; // truncated in the frame header
                const int depth = 8 * std::max(r.at(p + 9), 0);
                if (depth > 255)
                    return fail(QStringLiteral("overflow: a depth of %1 bits").arg(depth));
                m_type = Jpeg;
                m_height = qint32(r.be16(p + 5));
                m_width = qint32(r.be16(p + 7));
                m_depth = quint8(depth);
                return true;
            }
            p += 2 + qint64(r.be16(p + 2));
        } else {
            ++p;
        }
    }
    return true;
}

bool FileName_IsImage(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    return QStringLiteral(".bmp.gif.jpg.jpeg.png.tif.tiff").contains(path.mid(dot).toLower());
}

} // namespace quorrel
