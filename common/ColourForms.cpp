/*
 * Converts colours between 0xRRGGBB integers and two text forms; the readers check length, frame
 * and digits before they parse, so a malformed text gives nullopt and never a partial colour.
 */
#include "common/ColourForms.h"

namespace common::colourforms {

namespace {

QString hexPair(unsigned int value) {
    // The mask keeps the lowest byte, so callers shift the wanted channel down and need not clear
    // the bits above it; 0x5 gives "05".
    return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

} // namespace

QString webValue(Rgb colour) {
    return u'#' + hexPair(colour >> 16) + hexPair(colour >> 8) + hexPair(colour);
}

QString programValue(Rgb colour) {
    return QStringLiteral("&H00") + hexPair(colour) + hexPair(colour >> 8) + hexPair(colour >> 16) + u'&';
}

std::optional<Rgb> readWebValue(const QString& text) {
    if (text.size() != 7 || !text.startsWith(u'#'))
        return std::nullopt;
    const auto digits = sixHexDigits(text.mid(1));
    if (!digits)
        return std::nullopt;
    return Rgb(digits->toUInt(nullptr, 16));
}

std::optional<Rgb> readProgramValue(const QString& text) {
    if (text.size() != 11 || !text.startsWith(QLatin1String("&H00"), Qt::CaseInsensitive) ||
        !text.endsWith(u'&'))
        return std::nullopt;
    const auto bbggrr = sixHexDigits(text.mid(4, 6));
    if (!bbggrr)
        return std::nullopt;
    const Rgb integer = bbggrr->toUInt(nullptr, 16); // red in the low byte
    // Swaps the outer bytes back and leaves green in place: "&H00CC6633&" is read as 0xCC6633 and
    // becomes 0x3366CC.
    return ((integer & 0xFF) << 16) | (integer & 0xFF00) | ((integer >> 16) & 0xFF);
}

std::optional<QString> sixHexDigits(const QString& text) {
    if (text.size() != 6)
        return std::nullopt;
    for (QChar c : text)
        if (!isHexDigit(c))
            return std::nullopt;
    return text.toUpper();
}

} // namespace common::colourforms
