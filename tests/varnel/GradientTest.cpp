#include "varnel/Gradient.h"
#include "varnel/ColorScheme.h"

#include <gtest/gtest.h>

using namespace varnel;

namespace {

struct EntryCase {
    ShadeRow start;
    int index;
    ShadeRow expected;
};

} // namespace

namespace varnel {
// readable colours in failures
void PrintTo(const ShadeRow& c, std::ostream* os) {
    *os << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}
} // namespace varnel

TEST(ColorGradient, EntriesFollowTheAccumulatedSteps) {
    const EntryCase cases[] = {
        // from black the sums carry the error of repeated addition: 127 × 255/254
        // is 127.5 exactly, but the sum lies just below it, while entry 128 lies above
        {{0, 0, 0}, 1, {1, 1, 1}},
        {{0, 0, 0}, 2, {2, 2, 2}},
        {{0, 0, 0}, 127, {127, 127, 127}},
        {{0, 0, 0}, 128, {129, 129, 129}},
        {{0, 0, 0}, 253, {254, 254, 254}},
        {{0, 0, 0}, 254, {255, 255, 255}},
        {{51, 102, 204}, 0, {51, 102, 204}},
        {{51, 102, 204}, 1, {52, 103, 204}},
        {{51, 102, 204}, 127, {153, 179, 230}},
        {{51, 102, 204}, 254, {255, 255, 255}},
        // a full component takes no step and stays full
        {{255, 0, 0}, 1, {255, 1, 1}},
        {{255, 0, 0}, 127, {255, 127, 127}},
        {{255, 255, 255}, 200, {255, 255, 255}},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.start) + " entry " + std::to_string(c.index));
        const GradientTable table = colorGradient(c.start.red, c.start.green, c.start.blue);
        const GradientEntry& e = table[size_t(c.index)];
        EXPECT_EQ(e.rgb(), c.expected);
        EXPECT_EQ(e.Color, colorInteger(c.expected.red, c.expected.green, c.expected.blue));
    }
}

TEST(ColorGradient, RunsFromTheColourToWhiteWithoutOvershoot) {
    const GradientTable table = colorGradient(250, 17, 128);
    for (size_t i = 1; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(table[i].Red, table[i - 1].Red);
        EXPECT_GE(table[i].Green, table[i - 1].Green);
        EXPECT_GE(table[i].Blue, table[i - 1].Blue);
        EXPECT_LE(table[i].Red, 255);
        EXPECT_LE(table[i].Blue, 255);
    }
    EXPECT_EQ(table.front().rgb(), (ShadeRow{250, 17, 128}));
    EXPECT_EQ(table.back().Color, ColorWhite);
}

TEST(ComplementaryColor, LighteningIsAddedAndHeldAtFull) {
    EXPECT_EQ(complementaryColor({51, 102, 204}), (ShadeRow{204, 153, 51}));
    EXPECT_EQ(complementaryColor({200, 200, 200}, 64), (ShadeRow{119, 119, 119}));
    // 255 − 0 + 64 and 255 − 191 + 64 pass 255 and are held there; 255 − 192 + 64 is 127
    EXPECT_EQ(complementaryColor({0, 191, 255}, 64), (ShadeRow{255, 128, 64}));
    EXPECT_EQ(complementaryColor({0, 0, 0}, 1), (ShadeRow{255, 255, 255}));
}

TEST(ConvertTwipsToPixels, UsesTheDensityOfTheDirectionAndRoundsHalvesToEven) {
    // 1,440 twips make an inch
    EXPECT_EQ(ConvertTwipsToPixels(1440, 0, 96, 120), 96);
    EXPECT_EQ(ConvertTwipsToPixels(1440, 1, 96, 120), 120);
    EXPECT_EQ(ConvertTwipsToPixels(1440, 7, 96, 120), 120);
    EXPECT_EQ(ConvertTwipsToPixels(2200, 0, 96, 96), 147); // 146.67
    // 15 twips to the pixel at 96 dpi: 7.5 and 22.5 pixels go to the even neighbour
    EXPECT_EQ(ConvertTwipsToPixels(112, 0, 96, 96), 7); // 7.47
    EXPECT_EQ(ConvertTwipsToPixels(1, 0, 720, 720), 0); // 0.5
    EXPECT_EQ(ConvertTwipsToPixels(3, 0, 720, 720), 2); // 1.5
    EXPECT_EQ(ConvertTwipsToPixels(0, 0, 96, 96), 0);
    // a screen that cannot be queried
    EXPECT_EQ(ConvertTwipsToPixels(1440, 0, 0, 96), 0);
    EXPECT_EQ(ConvertTwipsToPixels(1440, 1, 96, 0), 0);
}

TEST(ClipboardDigits, BothOrdersOfOneColour) {
    EXPECT_EQ(rrggbb({51, 102, 204}), QStringLiteral("3366CC"));
    EXPECT_EQ(bbggrr({51, 102, 204}), QStringLiteral("CC6633"));
    EXPECT_EQ(rrggbb({0, 10, 255}), QStringLiteral("000AFF"));
    EXPECT_EQ(bbggrr({0, 10, 255}), QStringLiteral("FF0A00"));
}
