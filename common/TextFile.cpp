#include "common/TextFile.h"

#include "common/Windows1252.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace common {
namespace {

TextFileRead readWith(const QString& path, QString (*decode)(const QByteArray&)) {
    TextFileRead result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = file.errorString();
        return result;
    }
    result.text = decode(bytes);
    result.ok = true;
    return result;
}

} // namespace

QString decodeDetectingUtf8(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    bool multiByte = false;
    for (const char c : bytes)
        if (uchar(c) >= 0x80) {
            multiByte = true;
            break;
        }
    if (!multiByte)
        return decodeWindows1252(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? decodeWindows1252(bytes) : text;
}

TextFileRead readTextFileDetectingUtf8(const QString& path) {
    return readWith(path, &decodeDetectingUtf8);
}

TextFileRead readTextFile(const QString& path) {
    return readWith(path, &decodeWindows1252);
}

QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QString toCrLf(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 16);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            out += QLatin1String("\r\n");
            if (i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += QLatin1String("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

QString crLfLines(const QString& text) {
    QString out;
    out.reserve(text.size() + 64);
    for (const QString& line : splitLines(text))
        out += line + QLatin1String("\r\n");
    return out;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

bool writeTextFile(const QString& path, const QString& text, QString* error) {
    return writeFileAtomically(path, encodeWindows1252(toCrLf(text)), error);
}

} // namespace common
