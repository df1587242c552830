/*
 * Carries pictures and text between Qt's types and the encoder held in m_encoder. SampleImage
 * hands over a view of the pixels, encode returns the finished JPEG as bytes, and SaveFile puts
 * those bytes on disk, so a picture has to be sampled before either of the last two.
 */
#include "glyphon/jpeg/cJpeg.h"

#include "glyphon/jpeg/JpegError.h"
#include "glyphon/jpeg/Parameters.h"

#include <QFileInfo>
#include <QSaveFile>

namespace glyphon {

PixelView pixelView(const QImage& picture) {
    PixelFormat format;
    switch (picture.format()) {
    case QImage::Format_RGB888:
        format = PixelFormat::Rgb888;
        break;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        format = PixelFormat::Xrgb32;
        break;
    default:
        return {};
    }
    return {picture.constBits(), picture.width(), picture.height(), ptrdiff_t(picture.bytesPerLine()),
            format};
}

int cJpeg::SampleImage(const QImage& source, int width, int height, int left, int top) {
    if (checkParameters({.area = FrameArea{{source.width(), source.height()}, {width, height}}}))
        return 1;
    const bool inside =
        left >= 0 && top >= 0 && left + width <= source.width() && top + height <= source.height();
    // A rectangle within the picture is read in place; one that reaches beyond it is copied out
    // first, with Qt filling the part outside.
    QImage rgb = inside ? source : source.copy(left, top, width, height);
    if (rgb.format() != QImage::Format_RGB888 && rgb.format() != QImage::Format_RGB32 &&
        rgb.format() != QImage::Format_ARGB32)
        rgb = rgb.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        return 1;
    // The view only points into rgb, which must therefore live at least until sample returns.
    const PixelView view = pixelView(rgb);
    return m_encoder.sample(inside ? view.part(left, top, width, height) : view);
}

void cJpeg::setComment(const QString& comment) {
    m_encoder.setComment(comment.toLatin1().toStdString());
}

QByteArray cJpeg::encode() const {
    const Bytes bytes = m_encoder.encode();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

int cJpeg::SaveFile(const QString& fileName) {
    if (fileName.isEmpty())
        return 1;
    if (QFileInfo::exists(fileName))
        return 2;
    // Encoding comes before the file is opened, so an exception from it leaves nothing on disk.
    // QSaveFile gives the file its name only at commit.
    const QByteArray bytes = encode();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw JpegError("Unable to write the file");
    return 0;
}

} // namespace glyphon
