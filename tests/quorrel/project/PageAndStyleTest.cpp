/*
 * Exercises how a slideshow's page text, style file and layout settings are read, changed and
 * written back. Page text goes through a numbered form in which a bracketed marker stands before
 * the line, so single lines can be fetched or replaced and the markers stripped again. Style
 * values are found by marker comments in the CSS and replaced in place, with ProjectValues
 * carrying them between the style text and the stored settings. The closing test joins these
 * paths: it opens a slideshow, changes state.values, runs SystemFiles_Update and then checks the
 * page text, the style file and a setting.
 */
#include "tests/quorrel/project/SlideshowFixture.h"

#include "common/TextFile.h"
#include "quorrel/project/Gradients.h"
#include "quorrel/project/PageLines.h"
#include "quorrel/project/StyleFile.h"
#include "quorrel/project/SystemFiles.h"
#include "quorrel/settings/QuorrelSettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace quorrel;

TEST(PageLines, NumberGetAndSet) {
    const QString page = "  first  \r\nsecond\r\n\r\nfourth é\r\n";
    // Numbering trims the spaces around a line and gives a blank line its own marker, here [003].
    // The break that ends the page yields no [005] and is not kept.
    const QString numbered = Page_NumberLines(page);
    EXPECT_EQ(numbered, "[001]first\r\n[002]second\r\n[003]\r\n[004]fourth é");
    EXPECT_EQ(Page_GetLine(numbered, 2, false, false), "second\r\n");
    // The last argument keeps the marker and adds a second line break, while the third turns
    // entities such as &copy; into characters.
    EXPECT_EQ(Page_GetLine(numbered, 2, false, true), "[002]second\r\n\r\n");
    EXPECT_EQ(Page_GetLine("[001]&copy;\r\n", 1, true, false), "\u00A9\r\n");
    EXPECT_EQ(Page_GetLine("no numbers", 1, false, false), "");
    // A number beyond the last marker gives an empty string, which differs from a blank line,
    // returned as a bare line break.
    EXPECT_EQ(Page_GetLine(numbered, 9, false, false), "");
    // the last line has no line break of its own: it gets one, before the marker's, decoded or not
    EXPECT_EQ(Page_GetLine(numbered, 4, false, false), "fourth é\r\n");
    EXPECT_EQ(Page_GetLine(numbered, 4, true, true), "[004]fourth é\r\n\r\n");
    EXPECT_EQ(Page_GetLine("[001]a\r\n[002]b &copy; c", 2, true, true), "[002]b \u00A9 c\r\n\r\n");
    EXPECT_EQ(Page_GetLine("[001]a &copy; b\r\n[002]", 1, true, false), "a \u00A9 b\r\n");

    const QString set = Page_SetLine(numbered, 2, "[002]\u00A9 new\r\n", true);
    EXPECT_EQ(Page_GetLine(set, 2, false, false), "&copy; new\r\n");
    EXPECT_EQ(Page_GetLine(set, 3, false, false), "\r\n");
    // the last line has no successor: unchanged
    EXPECT_EQ(Page_SetLine(numbered, 4, "[004]x\r\n", false), numbered);
    EXPECT_EQ(Page_FromNumbered(set), "first\r\n&copy; new\r\n\r\nfourth é");
    // lines without a three-digit marker are dropped, whatever their line end
    EXPECT_EQ(Page_FromNumbered("junk\r\n[001]a\n[1x3]b\r[002]c\r\n[1000]d"), "a\r\nc");
    // markers past 999 have more digits
    const QString long_ = "[0999]x\r\n[1000]y\r\n[1001]z\r\n";
    EXPECT_EQ(Page_GetLine("[0" + long_, 1000, false, true), "[1000]y\r\n\r\n");
    EXPECT_EQ(Page_GetLine(Page_SetLine("[0" + long_, 1000, "[1000]w\r\n", false), 1000, false, false),
              "w\r\n");
}

TEST(PageLines, ThousandthLineAndBeyondAreDropped) {
    QStringList lines;
    for (int i = 1; i <= 1001; ++i)
        lines << QString("line %1").arg(i);
    const QString back = Page_FromNumbered(Page_NumberLines(lines.join("\r\n")));
    EXPECT_EQ(common::splitLines(back).size(), 999);
}

TEST_F(ProjectTest, StyleValuesAreReadAndRewrittenInPlace) {
    const QString css = templateText("jas_1-col.css");
    ProjectValues v;
    // The question marks prove that the reader really assigns these fields, since a value left
    // over from construction could otherwise pass for one that was read.
    v.LegendWidthValue = v.LegendLeftValue = v.NavigationColorHexValue = "?";
    CssFile_ReadValues(css, v);
    EXPECT_EQ(v.NavigationColorHexValue, "#FFFF00");
    EXPECT_EQ(v.MaximumImageHeight, "780px");
    EXPECT_EQ(v.TitleColorHexValue, "#0000D2");
    EXPECT_EQ(v.LegendLeftValue, "172px");
    EXPECT_EQ(v.LegendWidthValue, "710px");
    EXPECT_EQ(v.LegendFontSizeValue, "10px");
    EXPECT_EQ(v.LegendColorHexValue, "#505050");

    // the shipped files are in the rewritten form already: same values, same text
    EXPECT_EQ(CssFile_WriteValues(css, v) + "\r\n", css);
    // AutoStopLeft follows from the legend: left edge plus width plus 30, here 172 + 710 + 30 =
    // 912.
    EXPECT_EQ(v.AutoStopLeft, "912px");

    v.NavigationColorHexValue = "#00FF00";
    v.MaximumImageHeight = "1080px";
    v.TitleColorHexValue = "#154280";
    v.LegendWidthValue = "900px";
    v.LegendFontSizeValue = "12px";
    v.LegendColorHexValue = "#000000";
    // The call also updates v, which is why it takes a modifiable object: with the width now
    // 900px, AutoStopLeft becomes 172 + 900 + 30 = 1102 and goes into both lines that carry its
    // marker.
    const QString rewritten = CssFile_WriteValues(css, v);
    const QString t11(11, '\t');
    for (const QString& line :
         {QString("#jas_navigation a, #jas_auto { color: #00FF00;}/*NavigationColorHexValue_G*/"),
          t11 + "top:\t\t\t\t1080px;/*MaximumImageHeight_G SUBTITLE*/",
          t11 + "top:\t\t\t\t1080px;/*MaximumImageHeight_G COPYRIGHT*/",
          t11 + "color:\t\t\t\t#154280;}/*TitleColorHexValue_G SUBTITLE*/",
          t11 + "color:\t\t\t\t#154280;/*TitleColorHexValue_G COPYRIGHT*/",
          t11 + "width:\t\t\t\t900px;/*LegendWidthValue_G*/",
          t11 + "font-size:\t\t\t12px;/*LegendFontSizeValue_G*/",
          t11 + "color:\t\t\t\t#000000;/*LegendColorHexValue_G*/",
          t11 + "left:\t\t\t\t1102px;/*AutoStopLeft_G AUTOSTOP*/",
          t11 + "left:\t\t\t\t1102px;/*AutoStopLeft_G COPYRIGHT*/",
          QString("\tleft: 172px;/*LegendLeftValue_G*/")})
        EXPECT_TRUE(rewritten.contains(line + "\r\n") || rewritten.endsWith(line)) << line.toStdString();
    EXPECT_EQ(v.AutoStopLeft, "1102px");
}

// The write-back of a style file makes a read-only one writable as the reset of
// its attributes did (set-id bits dropped), and leaves a writable one's mode alone.
TEST_F(ProjectTest, StyleFileWriteMakesItWritableAsTheResetDid) {
    const QString folder = makeSlideshow("Modes", {"a.jpg"}, {entryLine("a.jpg", "A", true)});
    state.ss.LayoutPath = folder + "/_layout/";
    const QByteArray path = QFile::encodeName(styleFilePath(state.ss.LayoutPath, 1));
    const struct {
        // Only owner write is added: 0444 becomes 0644 and 0400 becomes 0600, with group and
        // others left as they were. In the 04644 row the set-user-id bit is gone afterwards
        // although the owner could already write.
        mode_t before, after;
    } rows[] = {{0444, 0644}, {0644, 0644}, {0600, 0600}, {0755, 0755}, {0400, 0600}, {04644, 0644}};
    for (const auto& r : rows) {
        ASSERT_EQ(::chmod(path.constData(), r.before), 0);
        EXPECT_TRUE(writeStyleFile(state, 1, "body {}").ok());
        struct stat st {};
        ASSERT_EQ(::stat(path.constData(), &st), 0);
        // The mask removes the file type from st_mode but keeps the set-id and sticky bits, so a
        // leftover set-id bit would show up here.
        EXPECT_EQ(st.st_mode & 07777, r.after) << std::oct << r.before;
    }
    // Six writes leave a single line, so a write replaces the content instead of appending, and it
    // ends the text with a line break.
    EXPECT_EQ(bytes(QString::fromLocal8Bit(path)), QByteArray("body {}\r\n"));
}

TEST(StyleValues, RulesIndependentOfWordOrderAndIndentation) {
    ProjectValues v;
    v.MaximumImageHeight = "640px";
    // qualifier in front of the marker word, spaces and tabs in odd places
    const QString css = "/*SUBTITLE*/ top:\t 9px;/*MaximumImageHeight_G*/\r\n"
                        "a { color:#123456;}/*NavigationColorHexValue_G*/\r\n"
                        "plain: line;";
    // Whatever the indentation was, a rewritten height line starts with eleven tabs, and text in
    // front of the property, here the comment, is kept. The unmarked last line passes through
    // untouched.
    const QString out = CssFile_WriteValues(css, v);
    EXPECT_TRUE(out.startsWith(QString(11, '\t') + "/*SUBTITLE*/ top:\t\t\t\t640px;/*MaximumImageHeight_G*/"))
        << out.toStdString();
    ProjectValues read;
    CssFile_ReadValues(css, read);
    EXPECT_EQ(read.MaximumImageHeight, "9px");
    EXPECT_EQ(read.NavigationColorHexValue, "123456"); // one character after "color:" is skipped
    EXPECT_TRUE(out.endsWith("\r\nplain: line;"));
}

// Tabs count as spaces in a value read; a marked line without its property or
// end marker is written back as it is; a value at the line's very end is empty.
TEST(StyleValues, OddLinesReadAndWritten) {
    const struct {
        const char* line;
        // The character right after "color:" is skipped and the rest trimmed, so a tab followed by
        // "#1", a tab and "2 " reads as "#1 2".
        const char* navigation; // as read (#FFFF00 is what it was before)
        // The skipped character survives the rewrite. In the row with the end marker first, that
        // gives "##00FF00": the first # is the old skipped one, the second starts the new value.
        const char* written;    // with #00FF00 and 640px
    } rows[] = {
        {"a { color:\t#1\t2 ;}/*NavigationColorHexValue_G*/", "#1 2",
         "a { color:\t#00FF00;}/*NavigationColorHexValue_G*/"},
        // the end marker before the property: the value runs to the line's end, and the
        // line up to the property is written again in front of the end marker
        {";}/*Navigation a { color:#1} NavigationColorHexValue_G", "1} NavigationColorHexValue_G",
         ";}/*Navigation a { color:##00FF00;}/*Navigation a { color:#1} NavigationColorHexValue_G"},
        {"/*NavigationColorHexValue_G*/ a { color:", "", "/*NavigationColorHexValue_G*/ a { color:"},
        {"a { color: #1;}/*NavigationColorHexValue_G*/\ttop: 9px;/*Maximum", "#1",
         "a { color: #00FF00;}/*NavigationColorHexValue_G*/\ttop: 9px;/*Maximum"},
        {"\t\ttop: 9px;/*Maximum MaximumImageHeight_G SUBTITLE*/", "#FFFF00",
         "\t\t\t\t\t\t\t\t\t\t\ttop: \t\t\t\t640px;/*Maximum MaximumImageHeight_G SUBTITLE*/"},
        {"\t\ttop: 9px;/*Maximum MaximumImageHeight_G*/", "#FFFF00", // no SUBTITLE or COPYRIGHT
         "\t\ttop: 9px;/*Maximum MaximumImageHeight_G*/"},
        {"top:9px/*MaximumImageHeight_G COPYRIGHT*/", "#FFFF00", "top:9px/*MaximumImageHeight_G COPYRIGHT*/"},
    };
    for (const auto& r : rows) {
        ProjectValues read;
        CssFile_ReadValues(r.line, read);
        EXPECT_EQ(read.NavigationColorHexValue, r.navigation) << r.line;
        // A fresh object keeps what was just read out of the expected output.
        ProjectValues v;
        v.NavigationColorHexValue = "#00FF00";
        v.MaximumImageHeight = "640px";
        EXPECT_EQ(CssFile_WriteValues(r.line, v), r.written) << r.line;
    }
}

TEST(Gradients, FileNamesAndIndexes) {
    testing_support::UserFolders folders;
    EXPECT_EQ(FileName_FromPath("/x/gradient_blue.jpg"), "gradient_blue.jpg");
    EXPECT_EQ(FileName_FromPath("gradient.jpg"), "gradient.jpg");
    EXPECT_EQ(FileName_FromPath("/x/"), "");
    // A name without an extension counts as no file name, just like a path ending in a slash.
    EXPECT_EQ(FileName_FromPath("noextension"), "");

    // One object serves all rows, so the row after the reversed gradient also proves that
    // ReverseGradientSetting goes back from 1 to 0.
    ProjectValues v;
    const struct {
        QString name;
        QString imageSetting; // BackgroundGradientImageJpg, used for reversed names
        int index;
        int reverse;
    } rows[] = {{"gradient_blue.jpg", "", 1, 0},
                {"solid_black.jpg", "", 20, 0},
                {"gradientR_green_a.jpg", "gradientR_green_a.jpg", 4, 1},
                {"unknown.jpg", "", 0, 0},
                {"gradientR.jpg", "", 0, 0}}; // no "R_": read as normal
    for (const auto& r : rows) {
        v.BackgroundGradientImageJpg = r.imageSetting;
        // Besides returning the index, 0 for an unknown name, the call sets the reverse flag in v
        // and stores both numbers as settings.
        EXPECT_EQ(Gradient_IndexFromFile(r.name, v), r.index) << r.name.toStdString();
        EXPECT_EQ(v.ReverseGradientSetting, r.reverse);
        EXPECT_EQ(quorrel::setting(quorrel::Setting::SelectedGradientIndex), QString::number(r.index));
        EXPECT_EQ(quorrel::setting(quorrel::Setting::ReverseGradientSetting), QString::number(r.reverse));
    }
}

TEST(LayoutSettings, DefaultsRoundTripAndColumnZero) {
    testing_support::UserFolders folders;
    ProjectValues v;
    // A value other than the default shows that loading overwrites the field.
    v.NumberOfColumns = 5;
    LayoutSettings_Load(v);
    EXPECT_EQ(v.NumberOfColumns, 1);
    EXPECT_EQ(v.AutoStopLeft, "912px");
    EXPECT_EQ(v.MaximumImageWidth, "720px");

    v.NumberOfColumns = 0;
    v.LegendWidthValue = "500px";
    v.BackgroundGradientJpg = "/somewhere/background_gradient_red.jpg";
    // Saving corrects and derives values on the way: 0 columns is stored as 1, the gradient path
    // is cut to its file name, and AutoStopLeft is worked out anew from the width, 172 + 500 + 30
    // = 702, although v still held 912px from the load.
    LayoutSettings_Save(v);
    EXPECT_EQ(quorrel::setting(quorrel::Setting::NumberOfColumns), "1");
    EXPECT_EQ(quorrel::setting(quorrel::Setting::AutoStopLeft), "702px");
    EXPECT_EQ(quorrel::setting(quorrel::Setting::BackgroundGradientJpg), "background_gradient_red.jpg");
    // Writing 0 directly bypasses the correction made on saving, so the load has to turn it into 1
    // by itself.
    quorrel::saveSetting(quorrel::Setting::NumberOfColumns, "0");
    ProjectValues back;
    LayoutSettings_Load(back);
    EXPECT_EQ(back.NumberOfColumns, 1);
    EXPECT_EQ(back.LegendWidthValue, "500px");
}

TEST_F(ProjectTest, UpdateWritesTheLayoutIntoPageAndStyleFile) {
    const QString folder = makeSlideshow("Update", {"a.jpg"}, {entryLine("a.jpg", "x", true)});
    ASSERT_TRUE(openHealthy(folder));
    ProjectValues& v = state.values;
    v.txtReplace[0] = "  New title \u00E6 ";
    v.txtReplace[1] = " New subtitle";
    v.txtReplace[2] = " \u00A9 2026 Ann";
    // The column count picks the style file: 3 leads to jas_3-col.css, both in the page's import
    // line and as the file that receives the legend colour.
    v.NumberOfColumns = 3;
    v.BackgroundGradientImageJpg = "gradient_red.jpg";
    v.BackgroundGradientJpg = "background_gradient_red.jpg";
    v.LegendColorHexValue = "#FFFFFF";
    v.Protected = true;
    SystemFiles_Update(state);
    const QStringList lines = common::splitLines(state.ss.PHPtext);
    // Must stop the test on failure, because the fixed indexes below would run past the end of a
    // shorter list. They count from zero.
    ASSERT_EQ(lines.size(), 43);
    EXPECT_EQ(lines[0], "<?php include(\"../login.txt\"); ?><!DOCTYPE html>");
    EXPECT_EQ(lines[5], "<title>New title &aelig;</title>");
    EXPECT_EQ(lines[8], "@import url(\"_layout/jas_3-col.css\")");
    EXPECT_EQ(lines[16], "<!--Img=gradient_red.jpg-->");
    EXPECT_EQ(lines[17], "<!--Bgr=background_gradient_red.jpg-->");
    EXPECT_EQ(lines[21], "New subtitle");
    EXPECT_EQ(lines[24], "&copy; 2026 Ann");
    const QString css3 = QString::fromLatin1(bytes(folder + "_layout/jas_3-col.css"));
    EXPECT_TRUE(css3.contains("#FFFFFF;/*LegendColorHexValue_G*/"));
    EXPECT_EQ(quorrel::setting(quorrel::Setting::NumberOfColumns), "3");
    EXPECT_EQ(state.InfoLine.text(), " System files successfully updated...");
}
