#pragma once
#include <QRgb>
#include <QString>
#include <array>
#include <optional>

// The colours the program paints its windows with, as the colour reference
// lists them, and the two ways of writing a colour (common/ColourForms.h)
// taken from and to the six digits in web order the reference's box reads.
namespace quorrel::colours {

struct NamedColour {
    QString name;         // "vbBLUE_DARK_G"
    QString programValue; // "&H00804215&"
    QString webValue;     // "#154280"
    QRgb swatch;          // the colour its sample shows
};

// The fourteen named colours in their fixed order.
const std::array<NamedColour, 14>& namedColours();

// The six digits upper-cased when the text is exactly six hexadecimal digits.
std::optional<QString> sixHexDigits(const QString& text);

// "#RRGGBB" and "&H00BBGGRR&" of six digits in web order (RRGGBB); nothing
// when the digits are not six hexadecimal ones.
std::optional<QString> webValue(const QString& rrggbb);
std::optional<QString> programValue(const QString& rrggbb);
// The colour of six digits in web order.
std::optional<QRgb> colourOf(const QString& rrggbb);
// The six digits in web order of a colour.
QString digitsOf(QRgb colour);

// Back from either form to the six digits in web order; nothing when the text
// is not that form.
std::optional<QString> digitsOfWebValue(const QString& web);
std::optional<QString> digitsOfProgramValue(const QString& program);

} // namespace quorrel::colours
