#pragma once
#include <QString>

namespace varnel {

// Contrast between two colours as the web accessibility guidelines (WCAG 2.x)
// measure it. Colours are the scheme's colour integers (red + 256 × green +
// 65,536 × blue).

// Relative luminance from 0 (black) to 1 (white): each sRGB component is
// linearised (c / 12.92 up to 0.04045, else ((c + 0.055) / 1.055)^2.4) and
// weighted 0.2126 red, 0.7152 green, 0.0722 blue.
double relativeLuminance(int color);

// (lighter + 0.05) / (darker + 0.05), from 1 (equal colours) to 21 (black and
// white); the order of the two colours does not matter.
double contrastRatio(int a, int b);

// The levels a ratio meets: normal text needs 4.5 (AA) or 7 (AAA), large text
// 3 (AA) or 4.5 (AAA). Decided on the exact ratio, never on a rounded one.
inline constexpr double AaNormalMin = 4.5;
inline constexpr double AaaNormalMin = 7.0;
inline constexpr double AaLargeMin = 3.0;
inline constexpr double AaaLargeMin = 4.5;

struct ContrastVerdict {
    bool aaNormal = false;
    bool aaaNormal = false;
    bool aaLarge = false;
    bool aaaLarge = false;
    bool operator==(const ContrastVerdict&) const = default;
};

ContrastVerdict contrastVerdict(double ratio);

// The ratio as shown: two decimals, trailing zeros dropped ("21:1", "4.48:1",
// "4.5:1"). Rounding never lifts a ratio onto a level it misses: 4.497 shows
// as "4.49:1", not "4.5:1".
QString ratioText(double ratio);

// The ratio and the strongest levels it meets, short enough to sit beside a
// sample: "21:1  AAA" (both sizes AAA), "4.54:1  AA, AAA large" (normal text
// AA, large text AAA), "4.48:1  AA large" (large text only), "2.5:1  fails".
QString contrastTextForRatio(double ratio);
QString contrastText(int fore, int back);

} // namespace varnel
