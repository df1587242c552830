/*
 * Keeps the table of named colours and converts a colour between its number, its web form and its
 * program form. The six digits in web order are the form in the middle, which the conversions
 * start from or end in, and common::colourforms does the reading and writing. Text that does not
 * fit comes back as nothing.
 */
#include "quorrel/colours/ColourCodes.h"

#include "common/ColourForms.h"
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

// Both dereferences rely on digitsOf yielding six hexadecimal digits. The mask drops the alpha
// byte, so 0xFF154280 becomes 0x154280.
NamedColour build(const Row& r) {
    const QString name = QString::fromLatin1(r.name);
    return {name, *programValue(digitsOf(r.programColour)), *webValue(digitsOf(r.webColour)),
            r.swatch & 0xFFFFFF};
}

} // namespace

const std::array<NamedColour, 14>& namedColours() {
    namespace p = common::palette;
    // The place in this list is the row number in the reference window, which also names the first
    // and last entries as its starting colours.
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
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::array<NamedColour, 14> table = [] {
        std::array<NamedColour, 14> t;
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = build(rows[i]);
        return t;
    }();
    return table;
}

std::optional<QString> sixHexDigits(const QString& text) {
    return common::colourforms::sixHexDigits(text);
}

std::optional<QString> webValue(const QString& rrggbb) {
    const auto colour = colourOf(rrggbb);
    if (!colour)
        return std::nullopt;
    return common::colourforms::webValue(*colour);
}

// The program form holds the bytes in reverse order: "154280" becomes "&H00804215&".
std::optional<QString> programValue(const QString& rrggbb) {
    const auto colour = colourOf(rrggbb);
    if (!colour)
        return std::nullopt;
    return common::colourforms::programValue(*colour);
}

std::optional<QRgb> colourOf(const QString& rrggbb) {
    const auto digits = sixHexDigits(rrggbb);
    if (!digits)
        return std::nullopt;
    // The digits were checked above, so toUInt cannot fail; the alpha byte stays zero.
    return QRgb(digits->toUInt(nullptr, 16));
}

QString digitsOf(QRgb colour) {
    // Cuts off the "#": 0x154280 gives "#154280", then "154280".
    return common::colourforms::webValue(colour).mid(1);
}

std::optional<QString> digitsOfWebValue(const QString& web) {
    const auto colour = common::colourforms::readWebValue(web);
    if (!colour)
        return std::nullopt;
    return digitsOf(*colour);
}

std::optional<QString> digitsOfProgramValue(const QString& program) {
    const auto colour = common::colourforms::readProgramValue(program);
    if (!colour)
        return std::nullopt;
    return digitsOf(*colour);
}

} // namespace quorrel::colours
