/*
 * Checks the palette operations directly on ColorScheme and ColorSample values, with no window
 * involved. Slots are numbered from 1 in calls and results, while the FinalColors array counts
 * from 0, so slot 1 is FinalColors[0]. A shade goes in together with its ready-made texts. Later
 * steps read those texts back: the slot colour comes from the decimal text, and the web element
 * lists are built from the descriptions and hex texts.
 */
#include "varnel/PaletteOps.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace varnel;

namespace {

// Dropping the first character of decimalText gives the form paletteAddColor takes; the stored
// slot text is still expected to begin with a blank.
Shade shadeOf(int r, int g, int b) {
    return {colorInteger(r, g, b), hexCodeText(r, g, b), decimalText(r, g, b).mid(1)};
}

// Gives slot 1 blue with "Footer" and slot 2 red with "Header". The checks are EXPECT because
// ASSERT cannot be used in a function that returns a value.
ColorScheme describedPalette() {
    ColorScheme s;
    EXPECT_EQ(paletteAddColor(s, shadeOf(0, 0, 255)).slot, 1);
    EXPECT_EQ(paletteAddColor(s, shadeOf(255, 0, 0)).slot, 2);
    paletteDescribe(s, 1, QStringLiteral("Footer"));
    paletteDescribe(s, 2, QStringLiteral("Header"));
    return s;
}

} // namespace

TEST(PaletteOps, AddFillsTheFirstFreeSlotWithTheShadesTexts) {
    ColorScheme s;
    const PaletteAdd added = paletteAddColor(s, shadeOf(51, 102, 204));
    ASSERT_EQ(added.outcome, AddOutcome::Added);
    EXPECT_EQ(added.slot, 1);
    const PaletteSlot& slot = s.FinalColors[0];
    EXPECT_TRUE(slot.Shown && slot.NumberShown && slot.HexShown && slot.DecShown);
    EXPECT_EQ(slot.Color, colorInteger(51, 102, 204));
    // 51, 102 and 204 are 33, 66 and CC in hex. A slot's hex text has a blank on both sides, its
    // decimal text only one in front.
    EXPECT_EQ(slot.HexText, " 3366CC ");
    EXPECT_EQ(slot.DecText, " 051, 102, 204");

    // a removed slot is the first free one again
    paletteAddColor(s, shadeOf(1, 2, 3));
    paletteRemove(s, 1);
    EXPECT_EQ(paletteAddColor(s, shadeOf(9, 9, 9)).slot, 1);
}

TEST(PaletteOps, AddRefusesAColourThereAndAFullPalette) {
    ColorScheme s;
    paletteAddColor(s, shadeOf(10, 20, 30));
    // One copy serves both refusals below: neither the repeated shade nor white may change
    // anything in the scheme.
    const ColorScheme before = s;
    EXPECT_EQ(paletteAddColor(s, shadeOf(10, 20, 30)).outcome, AddOutcome::AlreadyThere);
    // empty slots hold white, so white is not added while one is empty
    EXPECT_EQ(paletteAddColor(s, shadeOf(255, 255, 255)).outcome, AddOutcome::AlreadyThere);
    EXPECT_EQ(s, before);

    // Slot 1 is already taken, so PaletteSlots - 1 greys fill the rest. None of them equals 10,
    // 20, 30, so no add is refused as a repeat.
    for (int i = 1; i < PaletteSlots; ++i)
        ASSERT_EQ(paletteAddColor(s, shadeOf(i, i, i)).outcome, AddOutcome::Added);
    const ColorScheme full = s;
    // This shade is in no slot, so only the lack of a free slot can refuse it.
    EXPECT_EQ(paletteAddColor(s, shadeOf(200, 1, 1)).outcome, AddOutcome::PaletteFull);
    EXPECT_EQ(s, full);
}

TEST(PaletteOps, RemoveEmptiesTheSlotButKeepsItsDecimalText) {
    ColorScheme s = describedPalette();
    paletteRemove(s, 2);
    const PaletteSlot& slot = s.FinalColors[1];
    EXPECT_FALSE(slot.Shown || slot.NumberShown || slot.HexShown || slot.DecShown);
    EXPECT_EQ(slot.Color, ColorWhite);
    EXPECT_TRUE(slot.Description.isEmpty());
    EXPECT_TRUE(slot.HexText.isEmpty());
    EXPECT_EQ(slot.DecText, " 255, 000, 000");
}

TEST(PaletteOps, DescribeKeepsAnOldDescriptionAgainstAnEmptyAnswer) {
    struct Case {
        const char* old;
        // No value means the question was cancelled; a blank string is an answer that was given.
        // Without an old description only the cancelled case is tried.
        std::optional<QString> answer;
        const char* expected;
    };
    const Case cases[] = {
        {"", std::nullopt, "  "},                    // cancelled without a description: two blanks
        {"", QStringLiteral("  Menu  "), " Menu "},  // trimmed, one blank each side
        {" Menu ", std::nullopt, " Menu "},          // cancelled: the old one stays
        {" Menu ", QStringLiteral("   "), " Menu "}, // blank answer: the old one stays
        {" Menu ", QStringLiteral("Footer"), " Footer "},
    };
    for (const Case& c : cases) {
        ColorScheme s;
        s.FinalColors[3].Description = QString::fromUtf8(c.old);
        paletteDescribe(s, 4, c.answer);
        EXPECT_EQ(s.FinalColors[3].Description, QString::fromUtf8(c.expected)) << c.old;
    }
}

// Only DecText is filled in, so the result cannot depend on the slot's Color, HexText or Shown
// flag.
TEST(PaletteOps, SlotColourIsReadFromTheDecimalText) {
    ColorScheme s;
    s.FinalColors[0].DecText = QStringLiteral(" 051, 102, 204");
    s.FinalColors[1].DecText = QStringLiteral(" 051, 102");
    s.FinalColors[2].DecText = QStringLiteral(" 051, 102, 300");
    EXPECT_EQ(slotColour(s, 1), (ShadeRow{51, 102, 204}));
    // Too few numbers, a channel above 255 and a slot number past the end each give no colour, not
    // a partial or clamped one.
    EXPECT_FALSE(slotColour(s, 2));
    EXPECT_FALSE(slotColour(s, 3));
    EXPECT_FALSE(slotColour(s, 11));
}

TEST(PaletteOps, WebElementsListByDescriptionAndByCode) {
    ColorScheme s = describedPalette();
    s.FinalColors[2].Description = QStringLiteral("  "); // no description: not listed
    s.FinalColors[2].HexText = QStringLiteral(" 00FF00 ");
    const WebElementLists lists = webElementsBuild(s);
    // An entry is its visible text, 100 blanks and the two-digit slot number, which is how
    // webElementSlot gets from an entry back to its slot.
    const QString pad(100, u' ');
    EXPECT_EQ(lists.byDescription,
              (QStringList{"Footer = 0000FF" + pad + "01", "Header = FF0000" + pad + "02"}));
    EXPECT_EQ(lists.byCode, (QStringList{"0000FF = Footer" + pad + "01", "FF0000 = Header" + pad + "02"}));
    EXPECT_EQ(webElementSlot(lists.byDescription[1]), 2);
    EXPECT_EQ(webElementCode(lists.byCode[1]), "FF0000");
    // One entry is too short to hold a slot number, the other has two characters that are not
    // digits.
    EXPECT_FALSE(webElementSlot(QStringLiteral("x")));
    EXPECT_FALSE(webElementSlot(QStringLiteral("ab")));

    // letter case does not decide the order
    paletteDescribe(s, 1, QStringLiteral("banner"));
    paletteDescribe(s, 2, QStringLiteral("Aside"));
    // Slot order would put "banner" first, so "Aside" leading shows that the list is sorted by its
    // text.
    EXPECT_TRUE(webElementsBuild(s).byDescription.first().startsWith(QStringLiteral("Aside")));
}

TEST(PaletteOps, SamplesTakeAShadeAsForeOrBackColour) {
    ColorSample sample;
    EXPECT_FALSE(sampleColoursOf(sample));
    // The flag chooses the side: true sets the fore colour, false the back colour.
    sampleApply(sample, true, shadeOf(0, 0, 0));
    EXPECT_FALSE(sampleColoursOf(sample)); // the back colour is still unset
    sampleApply(sample, false, shadeOf(255, 255, 204));
    // Sample hex texts have a blank in front only, unlike those of the palette slots.
    EXPECT_EQ(sample.ForeHexText, " 000000");
    EXPECT_EQ(sample.ForeDecText, " 000, 000, 000");
    EXPECT_EQ(sample.BackHexText, " FFFFCC");
    EXPECT_EQ(sample.BackColor, colorInteger(255, 255, 204));
    const auto shown = sampleColoursOf(sample);
    ASSERT_TRUE(shown);
    // Black is the integer 0 and still counts as set, so a zero colour must not be taken for a
    // missing one.
    EXPECT_EQ(shown->fore, 0);
    EXPECT_EQ(shown->back, colorInteger(255, 255, 204));
}
