#include "glyphon/jpeg/PpmInput.h"

#include <QChar>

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

} // namespace glyphon
