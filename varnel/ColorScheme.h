#pragma once
#include <QString>
#include <array>

namespace varnel {

// Ranges of the scheme's numeric fields.
inline constexpr int ComponentMin = 0;
inline constexpr int ComponentMax = 255;
inline constexpr int IntervalMin = 1;
inline constexpr int IntervalMax = 30;
inline constexpr int FactorBarMin = 250;
inline constexpr int FactorBarMax = 750;
inline constexpr int ColorIntegerMin = 0;
inline constexpr int ColorIntegerMax = 16777215;

inline constexpr int ColorWhite = 16777215;
inline constexpr int ColorLightGrey = 14737632; // E0E0E0

// One colour of the palette. The description is kept as the legend editor
// writes it: one space before and one behind.
struct PaletteSlot {
    bool Shown = false;
    bool NumberShown = false;
    int Color = ColorWhite;
    QString Description;
    bool HexShown = false;
    bool DecShown = false;
    QString HexText; // palette hex text
    QString DecText; // decimal text
    bool operator==(const PaletteSlot&) const = default;
};

// A link or text sample: its two colours as hex code text, decimal text and integer.
struct ColorSample {
    QString ForeHexText;
    QString ForeDecText;
    QString BackHexText;
    QString BackDecText;
    int ForeColor = ColorLightGrey;
    int BackColor = ColorWhite;
    bool operator==(const ColorSample&) const = default;
};

// The whole state of one colour scheme, fields in the order of the scheme file.
struct ColorScheme {
    int Red = 228;
    int Green = 228;
    int Blue = 228;
    int Interval = 15;   // 1 to 30
    int FactorBar = 494; // 250 to 750
    std::array<bool, 10> RowSelected{};
    std::array<QString, 3> NewDecText;
    QString NewHexText;
    std::array<PaletteSlot, 10> FinalColors; // slots 1 to 10 at indices 0 to 9
    QString UserName;
    QString SchemeDescription; // line breaks as CR LF
    QString Initials;
    std::array<ColorSample, 10> LinkSamples; // odd numbers (even indices) "Normal", the others "Hover"
    std::array<ColorSample, 5> TextSamples;
    bool operator==(const ColorScheme&) const = default;
};

// The colour forms, one helper each.

// red + 256 × green + 65,536 × blue
int colorInteger(int red, int green, int blue);
int redOf(int color);
int greenOf(int color);
int blueOf(int color);

// " 3366CC": one space, then RRGGBB in upper-case hexadecimal.
QString hexCodeText(int red, int green, int blue);
// " 3366CC ": the hex code text with one more space behind it.
QString paletteHexText(int red, int green, int blue);
// " 051, 102, 204": three-digit decimals with leading zeros.
QString decimalText(int red, int green, int blue);

} // namespace varnel
