/*
 * Pins down the tables behind the layout choices. A caption and a reverse flag together pick a
 * background and a preview picture, and each file that Gradient_AllFiles lists must exist as a
 * template. Entries are checked by position, so reordering a table breaks these tests.
 */
#include "quorrel/editing/LayoutOptions.h"
#include "common/Platform.h"
#include "quorrel/project/Templates.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace quorrel;

TEST(LayoutOptions, GradientPairs) {
    const QStringList captions = layout::gradientCaptions();
    // The checks and rows below index up to 20, so a shorter list has to stop the test here.
    ASSERT_EQ(captions.size(), 21);
    EXPECT_EQ(captions[1], " 1 - Blue - normal gradient");
    EXPECT_EQ(captions[20], " 11 - Black normal solid");
    // Reversing does not always change both names: entry 18 reverses only the background, and the
    // solid entry 19 ignores the flag.
    const struct {
        int entry;
        bool reverse;
        const char* background;
        const char* preview;
    } rows[] = {
        {0, false, "background_gradient.jpg", "gradient.jpg"},
        {0, true, "backgroundR_gradient.jpg", "gradientR.jpg"},
        {5, false, "background_gradient_green_light.jpg", "gradient_green_light.jpg"},
        {4, true, "backgroundR_gradient_green_a.jpg", "gradientR_green_a.jpg"},
        {17, true, "backgroundR_gradient.jpg", "gradientR_white.jpg"},
        {18, true, "backgroundR_gradient_white_a.jpg", "gradient_white_a.jpg"},
        {19, true, "background_solid_white.jpg", "solid_white.jpg"},
        {20, false, "background_solid_black.jpg", "solid_black.jpg"},
    };
    for (const auto& r : rows) {
        const GradientPair p = Gradient_PairFor(captions[r.entry], r.reverse);
        EXPECT_EQ(p.background, QString::fromLatin1(r.background)) << r.entry;
        EXPECT_EQ(p.preview, QString::fromLatin1(r.preview)) << r.entry;
    }
}

TEST(LayoutOptions, EveryGradientPictureShips) {
    const common::Services services;
    const QStringList files = Gradient_AllFiles();
    // The lower bound keeps an empty or shortened list from passing the loop unnoticed.
    EXPECT_GE(files.size(), 70);
    for (const QString& f : files)
        EXPECT_TRUE(QFileInfo(templatePath(services, f)).isFile()) << f.toStdString();
    EXPECT_TRUE(QFileInfo(templatePath(services, "gradients.htm")).isFile());
}

TEST(LayoutOptions, TablesAndCopyright) {
    // The last argument is the index returned when the value is not in the table.
    EXPECT_EQ(layout::indexOf(layout::subtitleColours(), "#FF8B8B", 1), 8);
    EXPECT_EQ(layout::indexOf(layout::subtitleColours(), "#123456", 1), 1); // unknown: black
    EXPECT_EQ(layout::imageWidths()[0].stored, "660px");
    EXPECT_EQ(layout::imageHeights()[1].previewOnLoad, 1200);
    EXPECT_EQ(layout::displayTimes()[1].stored, "2000");
    // Toggling twice does not restore the text exactly: the blank after the sign stays in front.
    EXPECT_EQ(Copyright_Toggle("2026 Ann"), " \u00A9 2026 Ann");
    EXPECT_EQ(Copyright_Toggle(" \u00A9 2026 Ann"), " 2026 Ann");
    // the old form of the template loses its font tag and gets the plain sign
    EXPECT_EQ(Copyright_Toggle("<font face=\"Arial\">\u00A9</font> \u00A7CopyrightInfo\u00A7"),
              " \u00A9 \u00A7CopyrightInfo\u00A7");
}
