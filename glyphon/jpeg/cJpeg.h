#pragma once
#include "glyphon/jpeg/Encoder.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace glyphon {

// The pixels of a Format_RGB888, Format_RGB32 or Format_ARGB32 picture (alpha
// ignored) as the encoder reads them; a null view for other formats.
PixelView pixelView(const QImage& picture);

// The encoder as Glyphon's windows use it: pictures and text from Qt.
class cJpeg {
public:
    // 1 to 100; other values are ignored.
    void setQuality(int quality) { m_encoder.setQuality(quality); }
    int quality() const { return m_encoder.quality(); }
    // H1, V1 for Y; H2, V2, H3, V3 for Cb and Cr, all 0 for greyscale.
    void SetSamplingFrequencies(int h1, int v1, int h2, int v2, int h3, int v3) {
        m_encoder.setSampling(h1, v1, h2, v2, h3, v3);
    }
    // Takes the rectangle (left, top, width, height) of the picture; 0 on success,
    // 1 when the working picture cannot be made.
    int SampleImage(const QImage& source, int width, int height, int left = 0, int top = 0);
    // Threads for sampling a large picture: 0 (the default) one per processor.
    // The file is the same whatever the number.
    void setThreadCount(int threads) { m_encoder.setThreadCount(threads); }
    void setComment(const QString& comment);
    QString comment() const { return QString::fromLatin1(m_encoder.comment()); }
    // 0 written, 1 empty name, 2 the file exists (nothing written).
    int SaveFile(const QString& fileName);
    // The whole file as bytes; throws when no picture was sampled since the
    // last change of sampling or quality.
    QByteArray encode() const;

    // inspection for tests
    const std::vector<Encoder::Component>& components() const { return m_encoder.components(); }
    const std::array<uint8_t, 64>& quantTable(int t) const { return m_encoder.quantTable(t); }
    const std::array<uint32_t, 257>& dcCounts(int t) const { return m_encoder.dcCounts(t); }
    const std::array<uint32_t, 257>& acCounts(int t) const { return m_encoder.acCounts(t); }
    std::vector<std::vector<int>> scanGroups() const { return m_encoder.scanGroups(); }

private:
    Encoder m_encoder;
};

} // namespace glyphon
