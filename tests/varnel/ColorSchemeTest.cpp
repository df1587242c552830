/*
 * Checks the number and text forms of a colour against a table, and the values that a new
 * ColorScheme starts with.
 */
#include "varnel/ColorScheme.h"

#include <gtest/gtest.h>

using namespace varnel;

namespace {

struct FormCase {
    int red, green, blue;
    int integer;
    const char* hex;
    const char* paletteHex;
    const char* decimal;
};

} // namespace

TEST(ColorForms, EachFormOfAColour) {
    // Red is the low byte, then green, then blue: 51 + 256 * 102 + 65536 * 204 = 13395507. The
    // texts start with a blank, the palette form ends with one too, and decimals are padded to
    // three digits.
    const FormCase cases[] = {
        {51, 102, 204, 13395507, " 3366CC", " 3366CC ", " 051, 102, 204"},
        {0, 0, 0, 0, " 000000", " 000000 ", " 000, 000, 000"},
        {255, 255, 255, 16777215, " FFFFFF", " FFFFFF ", " 255, 255, 255"},
        {10, 171, 7, 10 + 256 * 171 + 65536 * 7, " 0AAB07", " 0AAB07 ", " 010, 171, 007"},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(colorInteger(c.red, c.green, c.blue), c.integer);
        EXPECT_EQ(redOf(c.integer), c.red);
        EXPECT_EQ(greenOf(c.integer), c.green);
        EXPECT_EQ(blueOf(c.integer), c.blue);
        EXPECT_EQ(hexCodeText(c.red, c.green, c.blue), QString::fromLatin1(c.hex));
        EXPECT_EQ(paletteHexText(c.red, c.green, c.blue), QString::fromLatin1(c.paletteHex));
        EXPECT_EQ(decimalText(c.red, c.green, c.blue), QString::fromLatin1(c.decimal));
    }
}

TEST(ColorScheme, EmptySlotsAndUnsetSamples) {
    const ColorScheme scheme;
    for (const PaletteSlot& slot : scheme.FinalColors) {
        EXPECT_FALSE(slot.Shown || slot.NumberShown || slot.HexShown || slot.DecShown);
        // White, 255 in each part.
        EXPECT_EQ(slot.Color, 16777215);
        EXPECT_TRUE(slot.Description.isEmpty() && slot.HexText.isEmpty() && slot.DecText.isEmpty());
    }
    for (const ColorSample& sample : scheme.LinkSamples) {
        // Grey with 224 in each part: 224 * (1 + 256 + 65536) = 14737632.
        EXPECT_EQ(sample.ForeColor, 14737632);
        EXPECT_EQ(sample.BackColor, 16777215);
    }
}
