/*
 * Computes rows of shades from a current colour and converts colours between numbers and their
 * hex, decimal and program texts. shadeRows derives the rows from the colour, an interval and a
 * factor such as factorOf gives for a bar. The text readers report unusable input through an empty
 * optional or, in readHexEntry, through a count of the pieces read. The lock functions decide
 * which bar leads when bars are coupled. Nothing here keeps state between calls beyond a constant
 * preset table.
 */
#include "varnel/ShadeScale.h"

#include "common/ColourForms.h"
#include "common/Rounding.h"

#include <algorithm>

namespace varnel {

namespace {

QString hexPair(int value) {
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

bool allHex(const QString& text) {
    // True for an empty text too, so the callers test the length themselves. Signs and "0x", which
    // toInt would accept in base 16, are kept out here.
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
    });
}

// One or two hexadecimal digits, nothing else.
std::optional<int> hexPiece(const QString& piece) {
    if (piece.isEmpty() || piece.size() > 2 || !allHex(piece))
        return std::nullopt;
    return piece.toInt(nullptr, 16);
}

common::colourforms::Rgb rgbOf(int red, int green, int blue) {
    // Masking keeps a component out of its neighbour's byte; 300 would be taken as 44.
    return common::colourforms::Rgb((red & 0xFF) << 16 | (green & 0xFF) << 8 | (blue & 0xFF));
}

} // namespace

QString componentLabel(int value) {
    return QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0'));
}

QString webCode(int red, int green, int blue) {
    return common::colourforms::webValue(rgbOf(red, green, blue));
}

QString programLiteral(int red, int green, int blue) {
    return common::colourforms::programValue(rgbOf(red, green, blue));
}

QString spacedHex(int red, int green, int blue) {
    return hexPair(red) + u' ' + hexPair(green) + u' ' + hexPair(blue);
}

QString decimalTriple(int red, int green, int blue) {
    return QStringLiteral("%1, %2, %3").arg(red).arg(green).arg(blue);
}

QString colorCodeSwap(const QString& text) {
    QString t = text.trimmed();
    // Short codes are filled with zeros on the left: "FF" becomes "0000FF" and swaps to "FF0000".
    if (t.size() < 6)
        t = QString(6 - t.size(), u'0') + t;
    return t.right(2) + t.mid(2, 2) + t.left(2);
}

std::optional<int> colorIntegerOfCode(const QString& hexCode) {
    // "3366CC" swaps to "CC6633" and gives 13395507, with red in the lowest byte.
    const QString swapped = colorCodeSwap(hexCode);
    if (swapped.size() != 6 || !allHex(swapped))
        return std::nullopt;
    return swapped.toInt(nullptr, 16);
}

std::optional<ShadeRow> readRrggbb(const QString& text) {
    const QString t = text.trimmed();
    if (t.size() != 6 || !allHex(t))
        return std::nullopt;
    return ShadeRow{t.left(2).toInt(nullptr, 16), t.mid(2, 2).toInt(nullptr, 16),
                    t.mid(4, 2).toInt(nullptr, 16)};
}

HexEntry readHexEntry(const QString& text) {
    HexEntry entry;
    entry.text = QString(text).remove(u'#').toUpper().trimmed();
    const QString pieces[3] = {entry.text.left(2), entry.text.mid(2, 2), entry.text.right(2)};
    // The first bad piece ends the reading, and count says how many values hold: "33ZZCC" gives 51
    // and a count of 1.
    for (const QString& piece : pieces) {
        const std::optional<int> value = hexPiece(piece);
        if (!value)
            break;
        entry.values[size_t(entry.count++)] = *value;
    }
    return entry;
}

std::optional<DecimalEntry> readDecimalEntry(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || !std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    // any number of digits: what does not fit 0..255 is too large
    qsizetype start = 0;
    // The last digit is spared so that "000" still leaves "0".
    while (start < t.size() - 1 && t.at(start) == u'0')
        ++start;
    const QString digits = t.mid(start);
    // Length is tested first, so toInt sees three digits at most; "0300" gives 255 and true.
    if (digits.size() > 3 || digits.toInt() > ComponentMax)
        return DecimalEntry{ComponentMax, true};
    return DecimalEntry{digits.toInt(), false};
}

float factorOf(int factorBar) {
    return float(FactorNeutral) / float(factorBar);
}

ShadeRow shadeRow(const ShadeRow& current, int row, int interval, float factor) {
    // the product in double precision from the single-precision factor
    const auto shade = [&](int value) {
        // With row 3, interval 15 and factor 1, a value of 200 gives 155, while 30 gives -15 and
        // is clamped to 0.
        const double x = double(value - row * interval) * double(factor);
        return int(std::clamp<long long>(common::roundHalfEven(x), ComponentMin, ComponentMax));
    };
    return {shade(current.red), shade(current.green), shade(current.blue)};
}

std::array<ShadeRow, ShadeRowCount> shadeRows(const ShadeRow& current, int interval, float factor) {
    std::array<ShadeRow, ShadeRowCount> rows;
    // Each row starts from the current colour, so rounding does not add up from row to row.
    for (int i = 0; i < ShadeRowCount; ++i)
        rows[size_t(i)] = shadeRow(current, i, interval, factor);
    return rows;
}

std::array<bool, 3> clipMarks(const ShadeRow& row) {
    const auto clipped = [](int v) { return v == ComponentMin || v == ComponentMax; };
    return {clipped(row.red), clipped(row.green), clipped(row.blue)};
}

// Blue leads before green and green before red: {10, 20, 30} with red and green locked gives {20,
// 20, 30}. The triple is tested first because the pair tests would match it as well. A single lock
// changes nothing.
ShadeRow applyLockRule(const ShadeRow& bars, const Locks& locks) {
    ShadeRow out = bars;
    const auto [red, green, blue] = locks;
    if (red && green && blue) {
        out.red = bars.blue;
        out.green = bars.blue;
    } else if (red && green) {
        out.red = bars.green;
    } else if (red && blue) {
        out.red = bars.blue;
    } else if (green && blue) {
        out.green = bars.blue;
    }
    return out;
}

// Marks the bars applyLockRule overwrites, so the two must be changed together.
std::array<bool, 3> followingBars(const Locks& locks) {
    const auto [red, green, blue] = locks;
    if (red && green && blue)
        return {true, true, false};
    if (red && (green || blue))
        return {true, false, false};
    if (green && blue)
        return {false, true, false};
    return {false, false, false};
}

int placementRow(int red, int green, int blue, int interval) {
    const int highest = std::max({red, green, blue});
    for (int k = ShadeRowCount - 1; k > 0; --k) {
        // shadeRow takes k * interval off in row k, so the colour is raised by that much and must
        // stay within 255: 200 with interval 20 allows k = 2 at most.
        if (highest + k * interval <= ComponentMax)
            return k;
    }
    return 0;
}

const std::array<ShadeRow, PresetCount>& presetColors() {
    // Built on the first call and kept until the program ends, so the reference stays valid. Each
    // column has nine entries; the second starts at index 9.
    static const std::array<ShadeRow, PresetCount> presets = {{
        // first column: yellows, magentas, a grey
        {255, 255, 0},
        {255, 255, 156},
        {255, 255, 210},
        {255, 255, 235},
        {255, 0, 255},
        {255, 156, 255},
        {255, 210, 255},
        {255, 235, 255},
        {210, 210, 210},
        // second column: cyans, blues, a grey
        {0, 255, 255},
        {156, 255, 255},
        {210, 255, 255},
        {235, 255, 255},
        {0, 0, 255},
        {156, 156, 255},
        {210, 210, 255},
        {235, 235, 255},
        {235, 235, 235},
        // third column: reds, greens, near white
        {255, 0, 0},
        {255, 156, 156},
        {255, 210, 210},
        {255, 235, 235},
        {0, 255, 0},
        {156, 255, 156},
        {210, 255, 210},
        {235, 255, 235},
        {250, 250, 250},
    }};
    return presets;
}

} // namespace varnel
