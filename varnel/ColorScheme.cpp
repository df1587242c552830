/*
 * Converts colours between separate components, one integer with red in the lowest byte, and the
 * padded texts kept in a scheme.
 */
#include "varnel/ColorScheme.h"

namespace varnel {

int colorInteger(int red, int green, int blue) {
    // Components must be within 0 to 255, or they carry into the next one: red 256 reads back as
    // red 0, green 1.
    return red + 256 * green + 65536 * blue;
}

int redOf(int color) {
    return color & 0xFF;
}

int greenOf(int color) {
    return (color >> 8) & 0xFF;
}

int blueOf(int color) {
    return (color >> 16) & 0xFF;
}

namespace {
QString hexPair(int value) {
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}
QString threeDigits(int value) {
    return QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0'));
}
} // namespace

QString hexCodeText(int red, int green, int blue) {
    return u' ' + hexPair(red) + hexPair(green) + hexPair(blue);
}

QString paletteHexText(int red, int green, int blue) {
    return hexCodeText(red, green, blue) + u' ';
}

QString decimalText(int red, int green, int blue) {
    return u' ' + threeDigits(red) + QStringLiteral(", ") + threeDigits(green) + QStringLiteral(", ") +
           threeDigits(blue);
}

} // namespace varnel
