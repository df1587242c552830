/*
 * Checks the named colours and the conversions between six hex digits, the web form such as
 * #154280 and the program form such as &H00804215&, where the bytes stand in the order blue,
 * green, red. kRows is a written-out reference that the table must match row by row. The table's
 * rows, except the first and last, are then put through the conversion functions, which ties both
 * together. The remaining tests give these functions good and malformed text directly.
 */
#include "quorrel/colours/ColourCodes.h"

#include <gtest/gtest.h>

using namespace quorrel::colours;

namespace {

// The three numbers are the swatch and are not always what the codes say: black is written #000002
// but shown as 0, 0, 0.
struct Row {
    const char* name;
    const char* programValue;
    const char* webValue;
    int red, green, blue;
};

// the colour reference as users know it, row by row
const Row kRows[14] = {
    {"vbBLACK_G", "&H00000000&", "#000002", 0, 0, 0},
    {"vbGREY_G", "&H00505050&", "#505050", 80, 80, 80},
    {"vbGREY_LIGHT_G", "&H00F0F0F0&", "#F0F0F0", 240, 240, 240},
    {"vbBLUE_BRIGHT_G", "&H00D20000&", "#0000D2", 0, 0, 210},
    {"vbBLUE_DARK_G", "&H00804215&", "#154280", 21, 66, 128},
    {"vbBLUE_LIGHT_G", "&H00F9E2CF&", "#CFE2F9", 207, 226, 249},
    {"vbGREEN_DARK_G", "&H00105C0D&", "#0D5C10", 13, 92, 16},
    {"vbGREEN_LIGHT_G", "&H00A5FCDA&", "#DAFCA5", 218, 252, 165},
    {"vbRED_DARK_G", "&H00000096&", "#960000", 150, 0, 0},
    {"vbRED_LIGHT_G", "&H008B8BFF&", "#FF8B8B", 255, 139, 139},
    {"vbYELLOW_DARK_G", "&H0000FFFF&", "#FFFF00", 255, 255, 0},
    {"vbYELLOW_LIGHT_G", "&H00E5FFFF&", "#FFFFE5", 255, 255, 229},
    {"vbCYAN_LIGHT_G", "&H00FAFAD8&", "#D8FAFA", 216, 250, 250},
    {"vbWHITE_G", "&H00FEFFFF&", "#FFFFFE", 255, 255, 255},
};

} // namespace

TEST(ColourTable, ListsTheFourteenColoursInOrderWithTheirCodesAndSwatches) {
    const auto& table = namedColours();
    // Rows are matched by position, so a colour added to the table needs its row in kRows at the
    // same place.
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(kRows[i].name);
        EXPECT_EQ(table[i].name, QString::fromLatin1(kRows[i].name));
        EXPECT_EQ(table[i].programValue, QString::fromLatin1(kRows[i].programValue));
        EXPECT_EQ(table[i].webValue, QString::fromLatin1(kRows[i].webValue));
        // qRgb sets the alpha byte, which the swatch does not have: 21, 66, 128 gives FF154280,
        // and the mask leaves 154280.
        EXPECT_EQ(table[i].swatch, qRgb(kRows[i].red, kRows[i].green, kRows[i].blue) & 0xFFFFFF);
    }
}

TEST(ColourTable, EveryRowButBlackAndWhiteWritesItsSwatchBothWays) {
    // the two exceptions are historical values; all others must agree with
    // their swatch so that a palette change shows up in the table
    const auto& table = namedColours();
    // Leaves out the first and the last row, so black and white must stay at the ends. Written as
    // i + 1 < size, because size - 1 would wrap round for an empty table.
    for (size_t i = 1; i + 1 < table.size(); ++i) {
        SCOPED_TRACE(table[i].name.toStdString());
        // Leading zeros must be kept: the swatch 0000D2 gives "0000D2", then #0000D2 and
        // &H00D20000&.
        const QString digits = digitsOf(table[i].swatch);
        EXPECT_EQ(webValue(digits), table[i].webValue);
        EXPECT_EQ(programValue(digits), table[i].programValue);
        EXPECT_EQ(digitsOfWebValue(table[i].webValue), digits);
        EXPECT_EQ(digitsOfProgramValue(table[i].programValue), digits);
    }
}

TEST(ColourCodes, ConvertSixDigitsBothWaysAndBack) {
    // 0A0b0C has three different bytes and mixed case, so a wrong byte order shows: it becomes
    // &H000C0B0A&. Black and white are converted plainly here, without the table's exceptions.
    const struct {
        const char* typed;
        const char* web;
        const char* program;
        QRgb colour;
    } cases[] = {
        {"154280", "#154280", "&H00804215&", 0x154280},
        {"cfe2f9", "#CFE2F9", "&H00F9E2CF&", 0xCFE2F9}, // lower case comes out upper case
        {"000000", "#000000", "&H00000000&", 0x000000},
        {"FFFFFF", "#FFFFFF", "&H00FFFFFF&", 0xFFFFFF},
        {"0A0b0C", "#0A0B0C", "&H000C0B0A&", 0x0A0B0C},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed);
        // Upper case is the normal form, so the way back gives typed.toUpper() and not always the
        // text as typed.
        EXPECT_EQ(sixHexDigits(typed), typed.toUpper());
        EXPECT_EQ(webValue(typed), QString::fromLatin1(c.web));
        EXPECT_EQ(programValue(typed), QString::fromLatin1(c.program));
        EXPECT_EQ(colourOf(typed), c.colour);
        EXPECT_EQ(digitsOf(c.colour), typed.toUpper());
        EXPECT_EQ(digitsOfWebValue(QString::fromLatin1(c.web)), typed.toUpper());
        EXPECT_EQ(digitsOfProgramValue(QString::fromLatin1(c.program)), typed.toUpper());
    }
}

TEST(ColourCodes, RefuseAnythingButSixHexDigits) {
    // The last entry is six Arabic-Indic digits: digits in Unicode, but not hexadecimal ones.
    for (const QString bad : {"", "12345", "1234567", "12345G", "#15428", " 15428", "15 428", "١٥٤٢٨٠"}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(sixHexDigits(bad));
        EXPECT_FALSE(webValue(bad));
        EXPECT_FALSE(programValue(bad));
        EXPECT_FALSE(colourOf(bad));
    }
    // the written forms must be whole
    for (const QString bad : {"154280", "#15428", "#1542800", "#15428G", "&154280", "&H00804215",
                              "H00804215&", "&H01804215&", "&H0080421G&", "&H0080421&", "&H008042150&"}) {
        SCOPED_TRACE(bad.toStdString());
        // Each text goes to both readers, so none may be valid in either form. &H01804215& has the
        // right length and fails only because its first byte is not 00.
        EXPECT_FALSE(digitsOfWebValue(bad));
        EXPECT_FALSE(digitsOfProgramValue(bad));
    }
}
