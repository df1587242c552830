#pragma once
#include <QImage>
#include <QtGlobal>

namespace glyphon {

// A binary PPM (P6, maximum value 255) as a picture that points into `bytes`
// with no decoding pass or copy: the bytes must outlive the picture. A null
// picture when the bytes are no such PPM or hold fewer pixels than the header
// claims.
QImage binaryPpmImage(const uchar* bytes, qint64 size);

} // namespace glyphon
