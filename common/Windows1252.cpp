#include "common/Windows1252.h"

#include <array>
#include <cstring>
#include <unordered_map>

namespace common {
namespace {

// 0x80..0x9F; the five bytes the code page leaves undefined map to the C1
// control of the same number, as the platform's own converter does.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

const std::unordered_map<char16_t, char>& reverseTable() {
    static const auto table = [] {
        std::unordered_map<char16_t, char> t;
        for (int i = 0; i < 32; ++i)
            t.emplace(kHighControls[i], static_cast<char>(0x80 + i));
        return t;
    }();
    return table;
}

int byteFor(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    auto it = reverseTable().find(u);
    return it == reverseTable().end() ? -1 : static_cast<unsigned char>(it->second);
}

} // namespace

bool holdsHighBytes(const QByteArray& bytes) {
    // eight bytes at a time: the text files are mostly ASCII
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ULL)
            return true;
    }
    for (; p < end; ++p)
        if (uchar(*p) >= 0x80)
            return true;
    return false;
}

QString decodeWindows1252(const QByteArray& bytes) {
    // without a byte of 0x80..0x9F the code page is Latin-1, whose decoder is the fast one
    if (!holdsHighBytes(bytes))
        return QString::fromLatin1(bytes);
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (unsigned char b : bytes)
        *dst++ = QChar(b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : char16_t(b));
    return out;
}

QByteArray encodeWindows1252(const QString& text) {
    // ASCII, the common case, is the same in both: the library's encoder is the fast one
    if (QtPrivate::isAscii(QStringView(text)))
        return text.toLatin1();
    QByteArray out(text.size(), Qt::Uninitialized);
    char* dst = out.data();
    for (QChar c : text) {
        int b = byteFor(c.unicode());
        *dst++ = b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

bool isWindows1252Encodable(QChar c) {
    return byteFor(c.unicode()) >= 0;
}

} // namespace common
