/*
 * Checks the contrast calculation in stages: the luminance of a single colour, the ratio of two,
 * the verdict for a ratio, and the text shown for a pair. Tables carry most cases, and
 * SCOPED_TRACE names the one that fails. The last two tests share a rule: a ratio just under a
 * level must neither pass it nor be shown as if it did.
 */
#include "varnel/Contrast.h"
#include "varnel/ColorScheme.h"

#include <gtest/gtest.h>

using namespace varnel;

namespace {
constexpr int Black = 0;
constexpr int White = ColorWhite;
int grey(int level) {
    return colorInteger(level, level, level);
}
} // namespace

TEST(Contrast, LuminanceOfTheEndsAndOfEachPrimary) {
    EXPECT_DOUBLE_EQ(relativeLuminance(Black), 0.0);
    EXPECT_NEAR(relativeLuminance(White), 1.0, 1e-12);
    // the weights show only if red, green and blue are taken from the right bytes
    EXPECT_NEAR(relativeLuminance(colorInteger(255, 0, 0)), 0.2126, 1e-12);
    EXPECT_NEAR(relativeLuminance(colorInteger(0, 255, 0)), 0.7152, 1e-12);
    EXPECT_NEAR(relativeLuminance(colorInteger(0, 0, 255)), 0.0722, 1e-12);
    // both sides of the linear toe: 10/255 lies below 0.04045, 11/255 above
    EXPECT_NEAR(relativeLuminance(grey(10)), 10 / 255.0 / 12.92, 1e-12);
    // 11 / 255 = 0.0431 falls on the curved part: ((0.0431 + 0.055) / 1.055) ^ 2.4 is about
    // 0.00335.
    EXPECT_NEAR(relativeLuminance(grey(11)), 0.0033465, 1e-6);
    EXPECT_NEAR(relativeLuminance(grey(0x77)), 0.18448, 1e-5);
}

TEST(Contrast, RatiosAgainstThePublishedReferenceValues) {
    struct Case {
        const char* name;
        int a;
        int b;
        double ratio;
    };
    // The ratio is (lighter + 0.05) / (darker + 0.05): black on white gives 1.05 / 0.05 = 21, blue
    // on black 0.1222 / 0.05 = 2.444. Swapping the two colours must not change it.
    const Case cases[] = {
        {"black on white", Black, White, 21.0},
        {"#777777 on white", grey(0x77), White, 4.478},
        {"#767676 on white", grey(0x76), White, 4.542},
        {"pure red on white", colorInteger(255, 0, 0), White, 3.998},
        {"pure blue on black", colorInteger(0, 0, 255), Black, 2.444},
        {"equal colours", colorInteger(51, 102, 204), colorInteger(51, 102, 204), 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.0005);
        EXPECT_DOUBLE_EQ(contrastRatio(c.a, c.b), contrastRatio(c.b, c.a));
    }
}

TEST(Contrast, VerdictsFollowTheUnroundedRatio) {
    struct Case {
        double ratio;
        ContrastVerdict verdict;
    };
    // The four flags, in order, turn true at 4.5, 7, 3 and 4.5. A ratio equal to a level meets it.
    const Case cases[] = {
        {1.0, {false, false, false, false}},
        {2.999, {false, false, false, false}},
        {3.0, {false, false, true, false}},
        {4.4966, {false, false, true, false}}, // shown as 4.49:1, never as 4.5:1
        {4.5, {true, false, true, true}},
        {6.999, {true, false, true, true}},
        {7.0, {true, true, true, true}},
        {21.0, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        EXPECT_EQ(contrastVerdict(c.ratio), c.verdict);
    }
}

TEST(Contrast, TextsBesideTheSamples) {
    struct Case {
        const char* name;
        int fore;
        int back;
        const char* text;
    };
    // Red on white is 3.998 and may be shown as 4, since 4 is no level; 4.4966 must not become
    // 4.5, which is one.
    const Case cases[] = {
        {"black on white", Black, White, "21:1  AAA"},
        {"#777777 on white", grey(0x77), White, "4.48:1  AA large"},
        {"#767676 on white", grey(0x76), White, "4.54:1  AA, AAA large"},
        {"equal colours", White, White, "1:1  fails"},
        {"pure red on white", colorInteger(255, 0, 0), White, "4:1  AA large"},
        {"pure blue on black", colorInteger(0, 0, 255), Black, "2.44:1  fails"},
        // ratios just under a level round down so the shown number never meets it
        {"#EF0000 on white (4.4966)", colorInteger(239, 0, 0), White, "4.49:1  AA large"},
        {"#FC6500 on white (2.9998)", colorInteger(252, 101, 0), White, "2.99:1  fails"},
        {"#B60300 on white (6.9952)", colorInteger(182, 3, 0), White, "6.99:1  AA, AAA large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = contrastText(c.fore, c.back);
        EXPECT_EQ(text.toStdString(), c.text);
        EXPECT_LE(text.size(), 24);
    }
    // one decimal when the second is zero
    EXPECT_EQ(ratioText(4.5).toStdString(), "4.5:1");
    // 12.1049 rounds to 12.10 and loses its zero, while 12.1051 rounds to 12.11.
    EXPECT_EQ(ratioText(12.1049).toStdString(), "12.1:1");
    EXPECT_EQ(ratioText(12.1051).toStdString(), "12.11:1");
}
