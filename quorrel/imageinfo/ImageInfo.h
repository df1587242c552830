#pragma once
#include <QString>
#include <QtGlobal>

namespace quorrel {

// Width, height, colour depth and kind of a picture file, read from its
// header alone: PNG, GIF, BMP and JPEG. No pixel is decoded.
class ImageInfo {
public:
    enum Kind : qint32 { Unknown = 0, Gif = 1, Jpeg = 2, Png = 3, Bmp = 4 };

    // Reads the file's header. False when the file cannot be read or its header
    // claims an impossible depth or size (a BMP 2^31 rows tall, a PNG 2^31
    // pixels wide); all four values are then 0. An unknown or truncated file
    // is no failure: its kind is 0.
    bool ReadImageInfo(const QString& path);

    qint32 Width() const { return m_width; }
    qint32 Height() const { return m_height; }
    quint8 Depth() const { return m_depth; }
    qint32 ImageType() const { return m_type; }
    QString errorString() const { return m_error; }

private:
    void reset();
    qint32 m_width = 0;
    qint32 m_height = 0;
    quint8 m_depth = 0;
    qint32 m_type = Unknown;
    QString m_error;
};

// True when the text's last "." starts a piece that ".bmp.gif.jpg.jpeg.png.tif.tiff"
// holds (so ".jpe" and a final lone "." count as well).
bool FileName_IsImage(const QString& path);

} // namespace quorrel
