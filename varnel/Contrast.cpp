/*
 * Turns two colour integers into a contrast ratio, and a ratio into the short text shown beside a
 * sample. Levels are judged on the exact ratio while the number is rounded separately, so the two
 * must be kept from contradicting each other.
 */
#include "varnel/Contrast.h"

#include "varnel/ColorScheme.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace varnel {

namespace {

double linearised(int component) {
    // one table for the 256 component values, built on first use
    static const std::array<double, 256> table = [] {
        std::array<double, 256> values{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            values[size_t(i)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return values;
    }();
    // The mask keeps the index inside the table whatever integer is passed.
    return table[size_t(component & 0xFF)];
}

} // namespace

double relativeLuminance(int color) {
    return 0.2126 * linearised(redOf(color)) + 0.7152 * linearised(greenOf(color)) +
           0.0722 * linearised(blueOf(color));
}

double contrastRatio(int a, int b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

ContrastVerdict contrastVerdict(double ratio) {
    ContrastVerdict verdict;
    verdict.aaNormal = ratio >= AaNormalMin;
    verdict.aaaNormal = ratio >= AaaNormalMin;
    verdict.aaLarge = ratio >= AaLargeMin;
    verdict.aaaLarge = ratio >= AaaLargeMin;
    return verdict;
}

QString ratioText(double ratio) {
    double shown = std::round(ratio * 100.0) / 100.0;
    // a ratio just under a level would otherwise be shown as meeting it
    for (const double level : {AaLargeMin, AaNormalMin, AaaNormalMin}) {
        // 6.996 rounds to 7, which would read as AAA, so it is cut to 6.99 instead. Three levels
        // suffice because AA for normal text and AAA for large text share 4.5.
        if (ratio < level && shown >= level)
            shown = std::floor(ratio * 100.0) / 100.0;
    }
    QString text = QString::number(shown, 'f', 2);
    // Two decimals guarantee a point, which stops the loop before the whole part: "10.00" becomes
    // "10." and then "10".
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text + QStringLiteral(":1");
}

QString contrastTextForRatio(double ratio) {
    const ContrastVerdict v = contrastVerdict(ratio);
    QString levels;
    // Tested from the strongest level down, so the first match names the best result.
    if (v.aaaNormal)
        levels = QStringLiteral("AAA");
    else if (v.aaNormal)
        levels = v.aaaLarge ? QStringLiteral("AA, AAA large") : QStringLiteral("AA");
    else if (v.aaaLarge)
        levels = QStringLiteral("AAA large");
    else if (v.aaLarge)
        levels = QStringLiteral("AA large");
    else
        levels = QStringLiteral("fails");
    return ratioText(ratio) + QStringLiteral("  ") + levels;
}

QString contrastText(int fore, int back) {
    return contrastTextForRatio(contrastRatio(fore, back));
}

} // namespace varnel
