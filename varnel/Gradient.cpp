/*
 * Computes the picker's gradient strip and complementary colour, converts twips to pixels, and
 * forms the clipboard texts.
 */
#include "varnel/Gradient.h"

#include "common/Rounding.h"
#include "varnel/ColorScheme.h"

#include <algorithm>

namespace varnel {

GradientTable colorGradient(int red, int green, int blue) {
    double r = red;
    double g = green;
    double b = blue;
    // 255 entries have 254 steps between them, so the last entry lands on white.
    const double dr = (255.0 - r) / 254.0;
    const double dg = (255.0 - g) / 254.0;
    const double db = (255.0 - b) / 254.0;
    GradientTable table;
    for (GradientEntry& entry : table) {
        entry.Red = int(common::roundHalfEven(r));
        entry.Green = int(common::roundHalfEven(g));
        entry.Blue = int(common::roundHalfEven(b));
        entry.Color = colorInteger(entry.Red, entry.Green, entry.Blue);
        r = std::min(r + dr, 255.0);
        g = std::min(g + dg, 255.0);
        b = std::min(b + db, 255.0);
    }
    return table;
}

ShadeRow complementaryColor(const ShadeRow& color, int lightening) {
    // With lightening 64, component 200 gives 119, while component 0 gives 319 and is held at 255.
    const auto part = [lightening](int component) { return std::min(255 - component + lightening, 255); };
    return {part(color.red), part(color.green), part(color.blue)};
}

int ConvertTwipsToPixels(long long lngTwips, int lngDirection, double horizontalDpi, double verticalDpi) {
    const double dpi = lngDirection == 0 ? horizontalDpi : verticalDpi;
    // Written as a negation so that NaN is turned away as well as zero and negative densities.
    if (!(dpi > 0))
        return 0;
    // An inch has 1440 twips, so at 96 dots per inch 15 twips make one pixel.
    return int(common::roundHalfEven(dpi * double(lngTwips) / 1440.0));
}

QString rrggbb(const ShadeRow& c) {
    // Drops the first character of the web code, leaving the bare digits.
    return webCode(c.red, c.green, c.blue).mid(1);
}

QString bbggrr(const ShadeRow& c) {
    return colorCodeSwap(rrggbb(c));
}

} // namespace varnel
