#include "glyphon/jpeg/PpmInput.h"

#include <QChar>

#include <algorithm>

namespace glyphon {

QImage binaryPpmImage(const uchar* b, qint64 size) {
    if (!b || size < 8 || b[0] != 'P' || b[1] != '6')
        return {};
    int fields[3] = {0, 0, 0};
    qint64 i = 2;
    for (int& field : fields) {
        while (i < size && (QChar(b[i]).isSpace() || b[i] == '#')) {
            if (b[i] == '#')
                while (i < size && b[i] != '\n')
                    ++i;
            ++i;
        }
        while (i < size && b[i] >= '0' && b[i] <= '9' && field < 1000000)
            field = field * 10 + (b[i++] - '0');
    }
    ++i; // the single blank after the maximum value
    const int w = fields[0], h = fields[1];
    if (w <= 0 || h <= 0 || fields[2] != 255 || size - i < qint64(w) * h * 3)
        return {};
    return QImage(b + i, w, h, qsizetype(w) * 3, QImage::Format_RGB888);
}

QString pngChunkProblem(const uchar* b, qint64 size) {
    static const uchar signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!b || size < 8 || !std::equal(signature, signature + 8, b))
        return {};
    // each chunk: a 4-byte length, a 4-byte type, the data and a 4-byte check sum
    for (qint64 at = 8; at + 8 <= size;) {
        const quint32 length =
            quint32(b[at]) << 24 | quint32(b[at + 1]) << 16 | quint32(b[at + 2]) << 8 | b[at + 3];
        if (qint64(length) + 12 > size - at)
            return QStringLiteral("damaged PNG: a chunk of %1 bytes at byte %2 runs past the end of the file")
                .arg(length)
                .arg(at);
        if (std::equal(b + at + 4, b + at + 8, "IEND"))
            break;
        at += qint64(length) + 12;
    }
    return {};
}

} // namespace glyphon
