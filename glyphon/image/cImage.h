#pragma once
#include <QImage>

class QPainter;

namespace glyphon {

// Glyphon's in-memory picture: 1, 4, 8 (grey-ramp palette) or 24 bits per
// pixel, rows padded to four bytes, that drawing can write into and the
// encoder can read from.
class cImage {
public:
    bool Create(int width, int height, int bitCount);
    // The picture at its own size; bitCount 0 takes the picture's depth (16 becomes 24)
    // and is set to the depth chosen.
    bool CopyStdPicture(const QImage& picture, int& bitCount);
    // A rectangle of another picture; bitCount 0 chooses from its colour table.
    bool CopyImage(const QImage& source, int width, int height, int bitCount, int left = 0, int top = 0);
    void PaintTo(QPainter& painter, int left, int top) const;
    cImage Greyscale() const;
    cImage Resample(int width, int height) const;
    cImage Mirror(bool vertical) const;
    cImage Rotate(int degrees) const; // 90, 180 or 270; an empty buffer otherwise

    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    int BitCount() const { return m_bits; }
    int BytesPerScanLine() const;
    bool isNull() const { return m_image.isNull(); }
    // the pixels, for drawing and encoding
    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }
    // the pixels as 24-bit colour, whatever the depth
    QImage rgb() const;

private:
    QImage m_image;
    int m_bits = 0;
};

} // namespace glyphon
