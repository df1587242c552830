#include "varnel/Gradient.h"

#include "common/Rounding.h"
#include "varnel/ColorScheme.h"

#include <algorithm>

namespace varnel {

int Rgb::color() const {
    return colorInteger(Red, Green, Blue);
}

GradientTable colorGradient(int red, int green, int blue) {
    double r = red;
    double g = green;
    double b = blue;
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

Rgb complementaryColor(const Rgb& color, int lightening) {
    const auto part = [lightening](int component) { return std::min(255 - component + lightening, 255); };
    return {part(color.Red), part(color.Green), part(color.Blue)};
}

int ConvertTwipsToPixels(long long lngTwips, int lngDirection, double horizontalDpi, double verticalDpi) {
    const double dpi = lngDirection == 0 ? horizontalDpi : verticalDpi;
    if (!(dpi > 0))
        return 0;
    return int(common::roundHalfEven(dpi * double(lngTwips) / 1440.0));
}

namespace {
QString hexPair(int value) {
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}
} // namespace

QString webDigits(const Rgb& c) {
    return hexPair(c.Red) + hexPair(c.Green) + hexPair(c.Blue);
}

QString reversedDigits(const Rgb& c) {
    return hexPair(c.Blue) + hexPair(c.Green) + hexPair(c.Red);
}

QString programLiteral(const Rgb& c) {
    return QStringLiteral("&H00") + reversedDigits(c) + u'&';
}

QString spacedHex(const Rgb& c) {
    return hexPair(c.Red) + u' ' + hexPair(c.Green) + u' ' + hexPair(c.Blue);
}

QString decimalTriple(const Rgb& c) {
    return QStringLiteral("%1, %2, %3").arg(c.Red).arg(c.Green).arg(c.Blue);
}

} // namespace varnel
