#pragma once
#include "varnel/ShadeScale.h"

#include <array>

// The arithmetic of the colour picker: the gradient strip from the selected
// colour to white, the complementary colour and the twips of its window.
namespace varnel {

// One line of the gradient strip: its colour integer and components.
struct GradientEntry {
    int Color = 0;
    int Red = 0;
    int Green = 0;
    int Blue = 0;
    ShadeRow rgb() const { return {Red, Green, Blue}; }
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
ShadeRow complementaryColor(const ShadeRow& color, int lightening = 0);

// Twips to whole pixels at the screen's logical dots per inch: the horizontal
// density for direction 0, the vertical one for any other direction; halves go
// to the even neighbour. A screen that cannot be queried (no density) gives 0.
int ConvertTwipsToPixels(long long lngTwips, int lngDirection, double horizontalDpi, double verticalDpi);

// What the clipboard receives for a colour: "3366CC", or with the components
// in the program's order "CC6633".
QString rrggbb(const ShadeRow& c);
QString bbggrr(const ShadeRow& c);

} // namespace varnel
