#pragma once
#include <QString>
#include <array>

namespace varnel {

// One colour as its three components, 0 to 255 each.
struct Rgb {
    int Red = 0;
    int Green = 0;
    int Blue = 0;
    int color() const; // the colour integer
    bool operator==(const Rgb&) const = default;
};

// One line of the gradient strip: its colour integer and components.
struct GradientEntry {
    int Color = 0;
    int Red = 0;
    int Green = 0;
    int Blue = 0;
    Rgb rgb() const { return {Red, Green, Blue}; }
    bool operator==(const GradientEntry&) const = default;
};

inline constexpr int GradientSize = 255;
using GradientTable = std::array<GradientEntry, GradientSize>;

// The strip from a colour down to white: entry 0 is the colour, entry 254
// white. The running components start at the colour and grow by
// (255 − component) / 254 per entry, summed step by step in double precision
// (never recomputed as a product) and held at 255; each entry rounds them
// with halves to the even neighbour. The sums therefore carry the small
// errors of repeated addition, which decide the halves: from black, entry 127
// is 127 and entry 128 is 129.
GradientTable colorGradient(int red, int green, int blue);

// The complementary colour, lightened: 255 − component + lightening, held at 255.
inline constexpr int LighteningMin = 0;
inline constexpr int LighteningMax = 64;
Rgb complementaryColor(const Rgb& color, int lightening = 0);

// Twips to whole pixels at the screen's logical dots per inch: the horizontal
// density for direction 0, the vertical one for any other direction; halves go
// to the even neighbour. A screen that cannot be queried (no density) gives 0.
int ConvertTwipsToPixels(long long lngTwips, int lngDirection, double horizontalDpi, double verticalDpi);

// The forms a picked colour takes on the clipboard and in its displays.
QString webDigits(const Rgb& c);      // "3366CC"
QString reversedDigits(const Rgb& c); // "CC6633", the program's byte order
QString programLiteral(const Rgb& c); // "&H00CC6633&"
QString spacedHex(const Rgb& c);      // "33 66 CC"
QString decimalTriple(const Rgb& c);  // "51, 102, 204"

} // namespace varnel
