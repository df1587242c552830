#pragma once
#include <QByteArray>
#include <QString>

namespace common {

// The 8-bit code page the slideshow, style and settings files are written in.
QString decodeWindows1252(const QByteArray& bytes);
// Whether any byte is 0x80 or above (none: the bytes are ASCII, read alike in every code page).
bool holdsHighBytes(const QByteArray& bytes);
// Characters the code page has no byte for become '?'; callers that must keep
// them write character references before encoding.
QByteArray encodeWindows1252(const QString& text);
bool isWindows1252Encodable(QChar c);

} // namespace common
