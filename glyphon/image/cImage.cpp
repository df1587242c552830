/*
 * Holds a picture as Format_RGB888 at 24 bits and as Format_Indexed8 at 1, 4 or 8, with m_bits
 * recording the nominal depth. Create() sets up both members; CopyStdPicture() calls it and then
 * replaces the pixels, and CopyImage() cuts out a rectangle and passes it on to CopyStdPicture().
 * The transformations leave their source unchanged and return a new picture, which is empty when
 * the size or angle is refused.
 */
#include "glyphon/image/cImage.h"

#include <QPainter>
#include <QTransform>
#include <cmath>

namespace glyphon {
namespace {
QList<QRgb> greyRamp(int bits) {
    const int n = 1 << bits;
    QList<QRgb> ramp;
    for (int i = 0; i < n; ++i) {
        // Spreads the entries evenly from black to white: at 4 bits the step is 17, so entry 5 is
        // 85.
        const int v = int(std::lround(i * 255.0 / (n - 1)));
        ramp << qRgb(v, v, v);
    }
    return ramp;
}
} // namespace

bool cImage::Create(int width, int height, int bitCount) {
    // Cleared first, so a refused size or depth leaves an empty picture and not the previous one.
    m_image = QImage();
    m_bits = 0;
    if (width <= 0 || height <= 0)
        return false;
    switch (bitCount) {
    case 1:
    case 4:
    case 8:
        m_image = QImage(width, height, QImage::Format_Indexed8);
        m_image.setColorTable(greyRamp(bitCount));
        // A new QImage has uninitialised pixels; index 0 is the ramp's black.
        m_image.fill(0);
        break;
    case 24:
        m_image = QImage(width, height, QImage::Format_RGB888);
        m_image.fill(Qt::black);
        break;
    default:
        return false;
    }
    if (m_image.isNull())
        return false;
    m_bits = bitCount;
    return true;
}

int cImage::BytesPerScanLine() const {
    const int w = Width();
    switch (m_bits) {
    case 1:
        // Computed from the nominal depth, not from the QImage, which spends a whole byte on each
        // pixel here. A width of 33 needs 5 bytes, and (32 / 8 + 4) / 4 * 4 rounds that up to 8.
        return ((w - 1) / 8 + 4) / 4 * 4;
    case 4:
        return ((w - 1) / 2 + 4) / 4 * 4;
    case 8:
        return (w + 3) / 4 * 4;
    case 24:
        return (3 * w + 3) / 4 * 4;
    default:
        return 0;
    }
}

bool cImage::CopyStdPicture(const QImage& picture, int& bitCount) {
    if (picture.isNull())
        return false;
    int depth = bitCount;
    if (depth == 0)
        depth = picture.depth() == 16 || picture.depth() == 32 ? 24 : picture.depth();
    // Other depths, such as 64, become 24.
    if (depth != 1 && depth != 4 && depth != 8 && depth != 24)
        depth = 24;
    if (!Create(picture.width(), picture.height(), depth))
        return false;
    if (depth == 24) {
        m_image = picture.convertToFormat(QImage::Format_RGB888);
    } else {
        // The picture's own colours are kept only when the caller left the depth open; a requested
        // depth maps it to the grey ramp Create() has just made.
        const QList<QRgb> table =
            bitCount == 0 && !picture.colorTable().isEmpty() ? picture.colorTable() : m_image.colorTable();
        m_image = picture.convertToFormat(QImage::Format_Indexed8, table);
    }
    bitCount = depth;
    return !m_image.isNull();
}

bool cImage::CopyImage(const QImage& source, int width, int height, int bitCount, int left, int top) {
    if (bitCount == 0) {
        const int entries = int(source.colorTable().size());
        // Picks the smallest depth that holds the table: 2 entries give 1 bit, 3 to 16 give 4,
        // more give 8, and no table gives 24.
        bitCount = entries == 0 ? 24 : entries <= 2 ? 1 : entries <= 16 ? 4 : 8;
    }
    int depth = bitCount;
    return CopyStdPicture(source.copy(left, top, width, height), depth);
}

void cImage::PaintTo(QPainter& painter, int left, int top) const {
    painter.drawImage(left, top, m_image);
}

QImage cImage::rgb() const {
    return m_image.convertToFormat(QImage::Format_RGB32);
}

cImage cImage::Greyscale() const {
    cImage out;
    // Create() fails for an empty source, and `out` then stays empty.
    if (out.Create(Width(), Height(), 8))
        out.m_image = m_image.convertToFormat(QImage::Format_Grayscale8)
                          .convertToFormat(QImage::Format_Indexed8, greyRamp(8));
    return out;
}

cImage cImage::Resample(int width, int height) const {
    cImage out;
    if (!out.Create(width, height, m_bits))
        return out;
    // At the same size the pixels and palette are copied exactly, without a round of scaling and
    // colour matching.
    if (width == Width() && height == Height()) {
        out.m_image = m_image.copy();
        return out;
    }
    // Smooth scaling blends neighbouring colours, which palette indices cannot express, so it
    // works in RGB and is matched to the old palette afterwards.
    const QImage scaled = rgb().scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    out.m_image = m_bits == 24 ? scaled.convertToFormat(QImage::Format_RGB888)
                               : scaled.convertToFormat(QImage::Format_Indexed8, m_image.colorTable());
    return out;
}

cImage cImage::Mirror(bool vertical) const {
    cImage out;
    out.m_bits = m_bits;
    // mirrored() takes the horizontal flag first: vertical = false swaps left and right, true
    // swaps top and bottom.
    out.m_image = m_image.mirrored(!vertical, vertical);
    return out;
}

cImage cImage::Rotate(int degrees) const {
    cImage out;
    if (degrees != 90 && degrees != 180 && degrees != 270)
        return out;
    out.m_bits = m_bits;
    // 90 and 270 degrees exchange width and height.
    out.m_image = m_image.transformed(QTransform().rotate(degrees));
    return out;
}

} // namespace glyphon
