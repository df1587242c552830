/*
 * Pins down the arithmetic and text forms behind a scale of colour shades, using plain functions
 * that need no window. The first group converts colours between numbers and written codes and
 * fixes how half-typed entries are read. The next follows a colour down the scale: the interval
 * times the row is taken off, the factor applied, the result rounded and clamped, and the clipped
 * components marked. The rest covers bars locked together, the row on which a given colour can be
 * shown, and the order of the presets. Most cases are tables, with a trace naming the row that
 * failed.
 */
#include "varnel/ShadeScale.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace varnel;

TEST(ColorForms, OneColourInEveryForm) {
    EXPECT_EQ(webCode(51, 102, 204), QStringLiteral("#3366CC"));
    // The program literal puts blue first: CC, 66, 33 after a leading 00. The web code and the
    // spaced form put red first.
    EXPECT_EQ(programLiteral(51, 102, 204), QStringLiteral("&H00CC6633&"));
    EXPECT_EQ(spacedHex(51, 102, 204), QStringLiteral("33 66 CC"));
    EXPECT_EQ(decimalTriple(51, 102, 204), QStringLiteral("51, 102, 204"));
    // one-digit components keep their leading zeros
    EXPECT_EQ(webCode(0, 10, 255), QStringLiteral("#000AFF"));
    EXPECT_EQ(programLiteral(0, 10, 255), QStringLiteral("&H00FF0A00&"));
    EXPECT_EQ(spacedHex(0, 10, 255), QStringLiteral("00 0A FF"));
    // The decimal triple is not padded, while componentLabel always gives three digits.
    EXPECT_EQ(decimalTriple(0, 10, 255), QStringLiteral("0, 10, 255"));
    EXPECT_EQ(componentLabel(0), QStringLiteral("000"));
    EXPECT_EQ(componentLabel(51), QStringLiteral("051"));
    EXPECT_EQ(componentLabel(255), QStringLiteral("255"));
}

TEST(ColorForms, SwapTurnsRedFirstIntoBlueFirst) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"3366CC", "CC6633"},
        {" 3366CC ", "CC6633"}, // trimmed first
        {"66CC", "CC6600"},     // short: padded on the left to 0066CC
        {"", "000000"},
    };
    // The code is trimmed, filled up to six digits and then has its outer pairs exchanged: 0066CC
    // becomes CC6600. The order matters, since swapping before padding would move the wrong
    // digits.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(colorCodeSwap(QString::fromLatin1(c.in)), QString::fromLatin1(c.out));
    }
    // Swapped to CC6633 and read as hexadecimal, this is 13395507, the blue-first integer that
    // scheme files hold.
    EXPECT_EQ(colorIntegerOfCode(QStringLiteral(" 3366CC")), 13395507);
    EXPECT_EQ(colorIntegerOfCode(QStringLiteral(" 33G6CC")), std::nullopt);
}

TEST(ColorForms, SixDigitsReadAsComponents) {
    EXPECT_EQ(readRrggbb(QStringLiteral(" 3366cc ")), (ShadeRow{51, 102, 204}));
    // Exactly six hexadecimal digits are needed once the outer blanks are gone. A "#" is refused
    // here, whereas readHexEntry drops it.
    for (const QString& bad :
         {QStringLiteral(""), QStringLiteral("3366C"), QStringLiteral("3366CCD"), QStringLiteral("33 66 CC"),
          QStringLiteral("#3366CC"), QStringLiteral("3366CG")}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_EQ(readRrggbb(bad), std::nullopt);
    }
}

TEST(ColorForms, HexEntryStopsAtTheFirstPieceThatDoesNotRead) {
    const struct {
        const char* text;
        const char* cleaned;
        // How many components could be read, counted from red. The values behind that count are
        // fillers in this table and are not compared.
        int count;
        std::array<int, 3> values;
    } cases[] = {
        {"3366CC", "3366CC", 3, {51, 102, 204}},
        {" #3366cc ", "3366CC", 3, {51, 102, 204}}, // "#" gone, upper case, trimmed
        {"A", "A", 1, {10, 0, 0}},                  // green's piece is empty
        {"ABC", "ABC", 3, {171, 12, 188}},          // blue is always the last two characters
        {"33G6CC", "33G6CC", 1, {51, 0, 0}},        // green's piece is not hexadecimal
        {"3366CG", "3366CG", 2, {51, 102, 0}},
        {"", "", 0, {0, 0, 0}},
        {"##", "", 0, {0, 0, 0}},
    };
    // Red is the first two characters, green the next two and blue the last two. "ABC" therefore
    // gives AB = 171, C = 12 and BC = 188, with C used twice.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const HexEntry e = readHexEntry(QString::fromLatin1(c.text));
        EXPECT_EQ(e.text, QString::fromLatin1(c.cleaned));
        // An ASSERT, because the count bounds the loop below.
        ASSERT_EQ(e.count, c.count);
        for (int i = 0; i < e.count; ++i)
            EXPECT_EQ(e.values[size_t(i)], c.values[size_t(i)]) << i;
    }
}

TEST(ColorForms, DecimalEntryBringsLargeValuesDownTo255) {
    const struct {
        const char* text;
        int value;
        bool tooLarge;
    } cases[] = {
        {"0", 0, false},      {"51", 51, false},  {"255", 255, false},
        {"0255", 255, false}, // leading zeros: still 255, nothing to rewrite
        {"256", 255, true},   {"300", 255, true}, {"99999999999999999999", 255, true},
    };
    // The last value has twenty digits, more than a 64-bit integer holds, and must still count as
    // too large and not as unreadable. The flag tells a value brought down to 255 from a real 255.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto e = readDecimalEntry(QString::fromLatin1(c.text));
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->value, c.value);
        EXPECT_EQ(e->tooLarge, c.tooLarge);
    }
    for (const QString& bad :
         {QStringLiteral(""), QStringLiteral("  "), QStringLiteral("1a"), QStringLiteral("-5")}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_EQ(readDecimalEntry(bad), std::nullopt);
    }
}

TEST(ShadeRows, EachRowIsDarkerByTheInterval) {
    const auto rows = shadeRows({100, 150, 200}, 15, factorOf(494));
    EXPECT_EQ(rows[0], (ShadeRow{100, 150, 200}));
    EXPECT_EQ(hexCodeText(rows[0].red, rows[0].green, rows[0].blue), QStringLiteral(" 6496C8"));
    EXPECT_EQ(rows[1], (ShadeRow{85, 135, 185}));
    // Row 10 takes off 10 × 15 = 150: red 100 is raised from -50 to 0, green 150 comes to exactly
    // 0 and blue 200 to 50. clipMarks is given only the finished row, so both zeros are marked
    // alike.
    EXPECT_EQ(rows[10], (ShadeRow{0, 0, 50})); // red and green would be negative
    EXPECT_EQ(clipMarks(rows[10]), (std::array<bool, 3>{true, true, false}));
    EXPECT_EQ(clipMarks(rows[0]), (std::array<bool, 3>{false, false, false}));
}

TEST(ShadeRows, TheFactorScalesAndClamps) {
    // The factor is 494 divided by the bar's position, so 494 is neutral and a higher position
    // makes the shades darker.
    EXPECT_FLOAT_EQ(factorOf(494), 1.0f);
    EXPECT_NEAR(factorOf(250), 1.976f, 1e-6);
    EXPECT_NEAR(factorOf(750), 0.6587f, 1e-4);

    const auto bright = shadeRows({200, 200, 200}, 15, factorOf(250));
    EXPECT_EQ(bright[0], (ShadeRow{255, 255, 255}));
    EXPECT_EQ(clipMarks(bright[0]), (std::array<bool, 3>{true, true, true}));
    // The interval comes off before the factor is applied: (200 - 150) × 1.976. Scaling first
    // would give 395.2 - 150, about 245.
    EXPECT_EQ(bright[10], (ShadeRow{99, 99, 99})); // 50 × 1.976 = 98.8

    // 91 × 494/750 = 59.94 and row 1 at interval 1: 90 × 0.65866 = 59.28
    EXPECT_EQ(shadeRow({91, 91, 91}, 0, 1, factorOf(750)).red, 60);
    EXPECT_EQ(shadeRow({91, 91, 91}, 1, 1, factorOf(750)).red, 59);
}

TEST(ShadeRows, HalvesGoToTheEvenNeighbour) {
    // factor 494/988 = 0.5 exactly
    const float half = factorOf(988);
    // The products are 2.5, 3.5 and 0.5, and they go to 2, 4 and 0. Rounding halves up would give
    // 3, 4 and 1. A factor of exactly 0.5 is used so that the halves carry no floating-point
    // error.
    EXPECT_EQ(shadeRow({5, 7, 1}, 0, 15, half), (ShadeRow{2, 4, 0}));
}

TEST(Locks, WhoFollowsWhom) {
    const ShadeRow bars{10, 20, 30};
    const struct {
        Locks locks;
        ShadeRow after;
        std::array<bool, 3> disabled;
    } cases[] = {
        {{true, true, true}, {30, 30, 30}, {true, true, false}},
        {{true, true, false}, {20, 20, 30}, {true, false, false}},
        {{true, false, true}, {30, 20, 30}, {true, false, false}},
        {{false, true, true}, {10, 30, 30}, {false, true, false}},
        {{true, false, false}, {10, 20, 30}, {false, false, false}},
        {{false, true, false}, {10, 20, 30}, {false, false, false}},
        {{false, false, true}, {10, 20, 30}, {false, false, false}},
        {{false, false, false}, {10, 20, 30}, {false, false, false}},
    };
    // A locked bar takes the value of the last locked bar in the order red, green, blue, and is
    // disabled because it only follows. With red and blue locked, red goes from 10 to 30 and green
    // keeps 20. A single lock has no partner and changes nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.locks[0] << c.locks[1] << c.locks[2]);
        EXPECT_EQ(applyLockRule(bars, c.locks), c.after);
        EXPECT_EQ(followingBars(c.locks), c.disabled);
        // a second run finds nothing more to change
        EXPECT_EQ(applyLockRule(c.after, c.locks), c.after);
    }
}

TEST(Placement, TheRowThatShowsTheColourExactly) {
    // The largest component limits the row: 204 + 4 × 15 = 264 would pass 255, so row 3 is the
    // last that fits. Row 0 then holds the colour raised by three intervals.
    EXPECT_EQ(placementRow(51, 102, 204, 15), 3); // 204 + 3 × 15 = 249
    EXPECT_EQ(placementRow(255, 255, 255, 15), 0);
    EXPECT_EQ(placementRow(0, 0, 0, 15), 10); // never beyond the last row
    EXPECT_EQ(placementRow(0, 0, 5, 25), 10); // 5 + 250 = 255 still fits
    // One more than the case above: 6 + 10 × 25 = 256 no longer fits, so the row drops to 9.
    EXPECT_EQ(placementRow(0, 0, 6, 25), 9);
    EXPECT_EQ(placementRow(0, 0, 225, 30), 1);
}

TEST(Presets, ThreeColumnsOfNine) {
    // The presets are stored column by column, so the index is column × 9 + row: 13 is the fifth
    // entry of the second column.
    const auto& p = presetColors();
    EXPECT_EQ(p[0], (ShadeRow{255, 255, 0}));
    EXPECT_EQ(p[8], (ShadeRow{210, 210, 210}));
    EXPECT_EQ(p[9], (ShadeRow{0, 255, 255}));
    EXPECT_EQ(p[13], (ShadeRow{0, 0, 255}));
    EXPECT_EQ(p[17], (ShadeRow{235, 235, 235}));
    EXPECT_EQ(p[18], (ShadeRow{255, 0, 0}));
    EXPECT_EQ(p[26], (ShadeRow{250, 250, 250}));
}
