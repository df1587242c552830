#pragma once
#include <QImage>
#include <QString>
#include <QtGlobal>

namespace glyphon {

// A binary PPM (P6, maximum value 255) as a picture that points into `bytes`
// with no decoding pass or copy: the bytes must outlive the picture. A null
// picture when the bytes are no such PPM or hold fewer pixels than the header
// claims.
QImage binaryPpmImage(const uchar* bytes, qint64 size);

// Why a PNG cannot be whole: a chunk that claims more bytes than the file has
// left (the PNG reader would set aside memory for all of them, gigabytes for a
// damaged length field of a 1 KB file). Empty for a PNG whose chunks fit, and
// for anything that is no PNG.
QString pngChunkProblem(const uchar* bytes, qint64 size);

} // namespace glyphon
