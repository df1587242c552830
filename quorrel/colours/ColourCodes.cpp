#include "quorrel/colours/ColourCodes.h"

#include "common/Palette.h"

namespace quorrel::colours {

namespace {

// A row's codes are its swatch written both ways, except where the program
// has always shown other values: black's web value and white's two codes
// (white shown as "#FFFFFE" / "&H00FEFFFF&" while its sample is pure white).
struct Row {
    const char* name;
    QRgb swatch;
    QRgb programColour;
    QRgb webColour;
};

constexpr Row plain(const char* name, QRgb colour) {
    return {name, colour, colour, colour};
}

NamedColour build(const Row& r) {
    const QString name = QString::fromLatin1(r.name);
    return {name, *programValue(digitsOf(r.programColour)), *webValue(digitsOf(r.webColour)),
            r.swatch & 0xFFFFFF};
}

bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

} // namespace

const std::array<NamedColour, 14>& namedColours() {
    namespace p = common::palette;
    static const Row rows[14] = {
        {"vbBLACK_G", p::BlackG, p::BlackG, 0x000002},
        plain("vbGREY_G", p::GreyG),
        plain("vbGREY_LIGHT_G", p::GreyLightG),
        plain("vbBLUE_BRIGHT_G", p::BlueBrightG),
        plain("vbBLUE_DARK_G", p::BlueDarkG),
        plain("vbBLUE_LIGHT_G", p::BlueLightG),
        plain("vbGREEN_DARK_G", p::GreenDarkG),
        plain("vbGREEN_LIGHT_G", p::GreenLightG),
        plain("vbRED_DARK_G", p::RedDarkG),
        plain("vbRED_LIGHT_G", p::RedLightG),
        plain("vbYELLOW_DARK_G", p::YellowDarkG),
        plain("vbYELLOW_LIGHT_G", p::YellowLightG),
        plain("vbCYAN_LIGHT_G", p::CyanLightG),
        {"vbWHITE_G", p::WhiteG, 0xFFFFFE, 0xFFFFFE},
    };
    static const std::array<NamedColour, 14> table = [] {
        std::array<NamedColour, 14> t;
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = build(rows[i]);
        return t;
    }();
    return table;
}

std::optional<QString> sixHexDigits(const QString& text) {
    if (text.size() != 6)
        return std::nullopt;
    for (QChar c : text)
        if (!isHexDigit(c))
            return std::nullopt;
    return text.toUpper();
}

std::optional<QString> webValue(const QString& rrggbb) {
    const auto digits = sixHexDigits(rrggbb);
    if (!digits)
        return std::nullopt;
    return QLatin1Char('#') + *digits;
}

std::optional<QString> programValue(const QString& rrggbb) {
    const auto d = sixHexDigits(rrggbb);
    if (!d)
        return std::nullopt;
    // the digit pairs in reverse order: blue, green, red
    return QStringLiteral("&H00") + d->mid(4, 2) + d->mid(2, 2) + d->mid(0, 2) + QLatin1Char('&');
}

std::optional<QRgb> colourOf(const QString& rrggbb) {
    const auto digits = sixHexDigits(rrggbb);
    if (!digits)
        return std::nullopt;
    return QRgb(digits->toUInt(nullptr, 16));
}

QString digitsOf(QRgb colour) {
    return QStringLiteral("%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

std::optional<QString> digitsOfWebValue(const QString& web) {
    if (web.size() != 7 || !web.startsWith(QLatin1Char('#')))
        return std::nullopt;
    return sixHexDigits(web.mid(1));
}

std::optional<QString> digitsOfProgramValue(const QString& program) {
    if (program.size() != 11 || !program.startsWith(QLatin1String("&H00"), Qt::CaseInsensitive) ||
        !program.endsWith(QLatin1Char('&')))
        return std::nullopt;
    const auto bbggrr = sixHexDigits(program.mid(4, 6));
    if (!bbggrr)
        return std::nullopt;
    return bbggrr->mid(4, 2) + bbggrr->mid(2, 2) + bbggrr->mid(0, 2);
}

} // namespace quorrel::colours
