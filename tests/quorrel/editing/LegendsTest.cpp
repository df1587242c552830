/*
 * Covers legend text on its way between storage and the editor, the editing commands that work on
 * a selection, and the menu commands that change many records at once. The text functions take a
 * string with a start and length and return the new text, so they need no window. The menu test
 * runs on shared state, where each step builds on the legends and the selection left by the one
 * before.
 */
#include "tests/quorrel/editing/EditingFixture.h"

#include "quorrel/editing/Legends.h"

using namespace quorrel;
using common::MsgAnswer;

TEST(LegendText, ConversionsAndLineCount) {
    // Both spellings of the tag become CR LF. Double quotes become single ones, and storing does
    // not turn them back.
    EXPECT_EQ(editConversion("one<BR>two<br>\"three\""), "one\r\ntwo\r\n'three'");
    EXPECT_EQ(storeConversion("one\r\ntwo\nthree \"q\""), "one<BR>two<BR>three 'q'");
    EXPECT_EQ(legendLineCount("a<BR>b<br>c\r\nd"), 4); // two tags and one CR LF: three breaks
    EXPECT_EQ(legendLineCount("single"), 1);
    // Text length divided by the stored width: 1420 / 710 gives 2, and 1000 / 660 = 1.515 is shown
    // as 1.5.
    EXPECT_EQ(estimatedLines(1420, "710px"), "2");
    EXPECT_EQ(estimatedLines(1000, "660px"), "1.5");
    EXPECT_GT(legendPixelLength("A much longer legend text"), legendPixelLength("Short"));
    // The second line adds nothing to the length here; line lengths are not summed.
    EXPECT_EQ(legendPixelLength("line one\r\nline two"), legendPixelLength("line one"));
}

// Legends are shown with their character references as characters and go back
// with the references they were stored with; markup and unknown names stay.
TEST(LegendText, ShownWithCharactersStoredInTheirForm) {
    const struct {
        const char* stored;
        const char* shown;
    } rows[] = {
        {"Caf&#233; &ndash; Bar", "Caf\u00E9 \u2013 Bar"},
        {"&Aring;re &#xE9;t&eacute; &hellip;", "\u00C5re \u00E9t\u00E9 \u2026"},
        {"<b>Fish</b> &amp; chips &lt;3 &#60;", "<b>Fish</b> &amp; chips &lt;3 &#60;"},
        {"&nosuch; &#0; &#; & alone &#x1F600;", "&nosuch; &#0; &#; & alone \U0001F600"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.stored);
        const QString stored = QString::fromUtf8(r.stored);
        EXPECT_EQ(Legend_Shown(stored), QString::fromUtf8(r.shown));
        // The earlier stored text is passed along because the shown text alone cannot tell whether
        // a character came from a numeric reference, a named one or none.
        EXPECT_EQ(Legend_Stored(Legend_Shown(stored), stored), stored); // unchanged, unchanged
    }
    // an edit keeps the references of what was there; a new character stays a character
    EXPECT_EQ(Legend_Stored("Caf\u00E9 \u2013 Bar \u2013 Grill \u00FC", "Caf&#233; &ndash; Bar"),
              "Caf&#233; &ndash; Bar &ndash; Grill \u00FC");
}

TEST(LegendText, EditingCommands) {
    testing_support::DialogScript dialogs;
    // italics with and without a trailing blank
    EXPECT_EQ(Legend_WrapTag("a word here", 2, 5, "i").text, "a <i>word</i> here");
    // Length 5 takes in the blank after the word, length 4 does not; either way the blank ends up
    // behind the closing tag.
    EXPECT_EQ(Legend_WrapTag("a word here", 2, 4, "i").text, "a <i>word</i> here");
    EXPECT_EQ(Legend_WrapTag("a word here", 2, 5, "b").text, "a <b>word</b> here");
    // Blanks selected in front of the word are dropped, while a selected trailing blank is kept
    // outside the tag, so lengths 6 and 7 give the same text.
    EXPECT_EQ(Legend_WrapTag("x  bold  y", 1, 6, "u").text, "x<u>bold</u>  y");
    EXPECT_EQ(Legend_WrapTag("x  bold  y", 1, 7, "u").text, "x<u>bold</u>  y");
    // Unlike the tag commands, this drops the selected blanks on both sides, joining the
    // neighbouring words.
    EXPECT_EQ(Legend_UpperCase("a word here", 1, 6).text, "aWORDhere");
    const LegendEdit link = Legend_InsertLink("see X", 4, 1);
    EXPECT_EQ(link.text, "see " + kLinkTemplate);
    EXPECT_EQ(link.selectionStart, link.text.size());
    // Tabs are removed without leaving a blank, so "two" and "three" run together; runs of blanks
    // shrink to one.
    EXPECT_EQ(Legend_Reformat("  one\r\n two\t\tthree   four "), "one twothree four");

    // Three breaks make four lines, so one more is accepted. The next text already has four
    // breaks, five lines, and comes back unchanged with the refused flag set.
    const LegendEdit br = Legend_InsertBreak("1<BR>2<BR>3\r\n4", 1, 0);
    EXPECT_EQ(br.text, "1<BR><BR>2<BR>3\r\n4");
    const LegendEdit refused = Legend_InsertBreak("1<BR>2<BR>3\r\n4<br>5", 0, 0);
    EXPECT_TRUE(refused.refused);
    EXPECT_EQ(refused.text, "1<BR>2<BR>3\r\n4<br>5");
}

TEST_F(EditingTest, LegendMenuItems) {
    load({"a.jpg", "b.jpg", "c.jpg"});
    const QString ok = " SUCCESS!";
    selectJava({0, 2});
    state.javaRecords[0].Legend = "legend.";
    dialogs->expect(ok, MsgAnswer::Ok, "The selected string successfully inserted / removed.     ");
    // The string is trimmed and joined to the old legend with one blank, for both selected
    // records.
    EXPECT_TRUE(LegendMenu_Apply(state, LegendMenuItem::InsertFront, "  Summer  ", false));
    dialogs.verify();
    EXPECT_EQ(state.javaRecords[0].Legend, "Summer legend.");
    EXPECT_EQ(state.javaRecords[2].Legend, "Summer Legend of c.jpg.");
    EXPECT_EQ(state.javaFiles.selectedCount(), 0); // each changed entry is deselected
    // The command also writes the script file, not just the records in memory.
    EXPECT_TRUE(QString::fromLatin1(testing_support::UserFolders::readAll(folder + "_jas.js"))
                    .contains("Summer legend."));

    // The previous command cleared the selection, so each step has to select again.
    selectJava({0});
    dialogs->expect(ok, MsgAnswer::Ok);
    LegendMenu_Apply(state, LegendMenuItem::InsertBehind, "2026", false);
    EXPECT_EQ(state.javaRecords[0].Legend, "Summer legend. 2026");

    state.javaRecords[1].Legend = "Sun, sun and SUN";
    selectJava({1});
    dialogs->expect(ok, MsgAnswer::Ok);
    LegendMenu_Apply(state, LegendMenuItem::RemoveString, "sun", false);
    EXPECT_EQ(state.javaRecords[1].Legend, "Sun,  and SUN"); // exact case; blanks stay

    selectJava({1});
    LegendMenu_Apply(state, LegendMenuItem::RemoveAll, "", false); // no message
    EXPECT_EQ(state.javaRecords[1].Legend, "");

    // RemoveAll deselected its entry too, so nothing is selected now.
    dialogs->expect(" NO FILES SELECTED !", MsgAnswer::Ok, "None of the image files were selected!     ");
    EXPECT_FALSE(LegendMenu_Apply(state, LegendMenuItem::Replace, "x", false));
    // Still nothing is selected, yet the unsaved-changes warning comes up: that check goes before
    // the one for an empty selection.
    dialogs->expect(" WARNING UNSAVED CHANGES !", MsgAnswer::Ok);
    EXPECT_FALSE(LegendMenu_Apply(state, LegendMenuItem::Replace, "x", true));
}
