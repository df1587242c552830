/*
 * Exercises the function that writes a file or a text, under a descriptive header, to the debug
 * folder and hands it to the editor. The fixture replaces the editor with a recorder, so the tests
 * see which file and language would have been opened. They cover a source file, a plain text, a
 * call with neither, and a path that does not exist.
 */
#include "quorrel/project/DebugViewer.h"
#include "common/Platform.h"
#include "common/TextFile.h"
#include "quorrel/project/Templates.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace quorrel;

class DebugViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Returning true reports the file as opened, so the code under test carries on as if an
        // editor had started.
        dialogs.services().setEditorOpener([this](const QString& file, const QString& language) {
            opened << file + "|" + language;
            return true;
        });
    }
    // Members are built in this order and destroyed in reverse, so the user folders exist before
    // the dialog script and outlive it.
    testing_support::UserFolders folders;
    testing_support::DialogScript dialogs;
    QStringList opened;
};

TEST_F(DebugViewerTest, ShowsAFileWithItsHeader) {
    const QString source = folders.root() + "/page.php";
    // The blank lines around the text are there to be trimmed: the result has four header lines,
    // one empty line and the two text lines, seven in all, and the header counts 2 lines of code.
    ASSERT_TRUE(common::writeTextFile(source, "\r\n\r\nline one\r\nline two\r\n\r\n"));
    const QString file = ShowFile_NotePadPlus(dialogs.services(), source, QString(), "html", false,
                                              "LOADED PHP FILE: _jas.php");
    ASSERT_FALSE(file.isEmpty());
    EXPECT_TRUE(file.startsWith(quorrel::debugFolder() + "/DUMMY_"));
    EXPECT_EQ(opened, QStringList{file + "|html"});
    const QStringList lines = common::splitLines(common::readTextFile(file).text);
    // This check ends the test on failure, because the lines are then read by index.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], "[Comment = LOADED PHP FILE: _jas.php]");
    // The date changes with each run, so only its label is compared.
    EXPECT_TRUE(lines[1].startsWith("[Date = "));
    EXPECT_EQ(lines[2], "[Code = 2 Lines]");
    EXPECT_EQ(lines[3], "[Source = " + source + "]");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "line one");
}

TEST_F(DebugViewerTest, ShowsATextAndCleansUp) {
    const QString file = ShowFile_NotePadPlus(dialogs.services(), QString(), "some text", "n", false, "NOTE");
    // With no path given the header names a text as its source, in a different form from the one
    // used for files.
    EXPECT_TRUE(common::readTextFile(file).text.contains("[Source: Text String]"));
    // neither path nor text: only the clean-up
    EXPECT_TRUE(ShowFile_NotePadPlus(dialogs.services(), QString(), QString(), QString(), false, QString())
                    .isEmpty());
    // The call with nothing to show removed the file that the first call had made.
    EXPECT_FALSE(QFileInfo::exists(file));
    // The count is still that of the first call, so the clean-up opened no editor.
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(DebugViewerTest, MissingFileIsReported) {
    // The expected message is queued before the call, because the dialog is answered while the
    // function runs.
    dialogs->expect(" ERROR !", common::MsgAnswer::Ok,
                    "/no/such/file\nDoes not exist !\n\nERROR in Procedure: ShowFile_NotePadPlus");
    EXPECT_TRUE(
        ShowFile_NotePadPlus(dialogs.services(), "/no/such/file", QString(), "js", false, "X").isEmpty());
    // After the message nothing is passed to the editor, and the empty result tells the caller
    // that no file was made.
    EXPECT_TRUE(opened.isEmpty());
}
