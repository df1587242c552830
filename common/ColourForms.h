#pragma once
#include <QString>
#include <optional>

// The two ways the suite writes a colour, one source for both programs: the
// web value "#RRGGBB" and the program value "&H00BBGGRR&" (the colour integer
// red + 256 * green + 65536 * blue in hexadecimal, so blue comes first).
// Digits are always written in upper case.
namespace common::colourforms {

// A colour as 0xRRGGBB, the layout of QRgb; anything above the low 24 bits is
// ignored.
using Rgb = unsigned int;

// "#3366CC"
QString webValue(Rgb colour);
// "&H00CC6633&"
QString programValue(Rgb colour);

// The colour of a web value: "#" and six hexadecimal digits, either case.
std::optional<Rgb> readWebValue(const QString& text);
// The colour of a program value: "&H00" (either case), six hexadecimal digits
// and "&".
std::optional<Rgb> readProgramValue(const QString& text);

// The text upper-cased when it is exactly six hexadecimal digits.
std::optional<QString> sixHexDigits(const QString& text);

} // namespace common::colourforms
