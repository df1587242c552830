// What _jas.js holds survives an open and a save: legends with backslashes,
// files another editor saved as UTF-8, entries indented with tabs, and lines
// the reader cannot take, which no write may go over.
#include "SlideshowFixture.h"

#include "common/TextFile.h"
#include "quorrel/project/ProjectOpen.h"
#include "quorrel/project/ProjectSave.h"
#include "quorrel/project/TextFunctions.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

using common::MsgAnswer;
using namespace quorrel;

namespace {

// Writes the bytes as given, with no text conversion, so a byte-order mark or a chosen encoding
// reaches the file untouched.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// node parses the file as a script: the browser would too
void expectScriptParses(const QString& path) {
    // The skip returns from this helper only: without node the test is marked as skipped, yet the
    // caller's remaining lines still run.
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty())
        GTEST_SKIP() << "node is not installed";
    QProcess p;
    // --check parses the file without running it, so names that only a browser knows do no harm.
    p.start(node, {QStringLiteral("--check"), path});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

} // namespace

TEST_F(ProjectTest, LegendsWithBackslashesAndOddCharactersRoundTripAndTheScriptParses) {
    // `stored` is put into the record in memory, `read` is what comes back after a save and an
    // open. A full stop is added where the legend has none at its end, double quotes become single
    // ones because double quotes delimit the elements, and control characters vanish without
    // leaving a blank. A backslash at the end is the hard case: written singly, it would escape
    // the closing quote and break the script.
    const struct {
        const char* stored;
        const char* read;
    } cases[] = {
        {R"(C:\users\ann.)", R"(C:\users\ann.)"},
        {R"(A line\nthat stays as typed.)", R"(A line\nthat stays as typed.)"},
        {R"(Ends in a backslash \)", R"(Ends in a backslash \.)"},
        {R"(Two \\ stay two.)", R"(Two \\ stay two.)"},
        {"A \"quote\" from elsewhere.", "A 'quote' from elsewhere."},
        {"Tab\tand bell\x07 inside.", "Taband bell inside."},
        {"Café, Skærgård & <b>bold</b>.", "Café, Skærgård & <b>bold</b>."},
    };
    const QString folder = makeSlideshow("Backslash", {"a.jpg", "b.jpg"},
                                         {entryLine("a.jpg", "x"), entryLine("b.jpg", "y", true)});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(openHealthy(folder));
        // Goes straight into the record, so the save alone has to make the text fit for the
        // script. Each round begins with the file the round before it saved.
        state.javaRecords[0].Legend = QString::fromUtf8(c.stored);
        ASSERT_TRUE(SlideShowProject_Save(state));
        expectScriptParses(folder + "_jas.js");
        // Empties the records first, so the legends compared below come from the file and not from
        // memory.
        state.clearJavaData();
        ASSERT_TRUE(openHealthy(folder));
        EXPECT_EQ(state.javaRecords[0].Legend, QString::fromUtf8(c.read));
        // The neighbouring entry shows that an odd legend did not spill over its own quotes.
        EXPECT_EQ(state.javaRecords[1].Legend, "y.");
        state.clearJavaData();
    }
}

TEST_F(ProjectTest, ALoneBackslashOfAnOlderFileReadsAsItself) {
    // older versions wrote the legend raw
    const QString folder = makeSlideshow("OldBackslash", {"a.jpg"},
                                         {entryLine("a.jpg", R"(C:\users\ann and a pair \\ here)", true)});
    ASSERT_TRUE(openHealthy(folder));
    EXPECT_EQ(state.javaRecords[0].Legend, R"(C:\users\ann and a pair \ here.)");
    ASSERT_TRUE(SlideShowProject_Save(state));
    expectScriptParses(folder + "_jas.js");
    EXPECT_TRUE(QFile(folder + "_jas.js").open(QIODevice::ReadOnly));
    EXPECT_TRUE(bytes(folder + "_jas.js").contains(R"(C:\\users\\ann and a pair \\ here.)"));
}

TEST_F(ProjectTest, AScriptSavedAsUtf8IsReadAsUtf8) {
    const QString legend = QStringLiteral("Café in Århus");
    // The same entry between the same two template halves for both UTF-8 rows, so they differ only
    // in the byte-order mark.
    const QString js = templateText("js_left.txt") + entryLine("a.jpg", legend, true) + "\r\n" +
                       templateText("js_right.txt");
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"utf-8 with a byte-order mark", "\xEF\xBB\xBF" + js.toUtf8()},
        {"utf-8 without one", js.toUtf8()},
        {"windows-1252", QByteArray()}, // written by the program's own writer
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const QString folder = makeSlideshow("Utf8", {"a.jpg"}, {entryLine("a.jpg", legend, true)});
        // Empty bytes mean that the file made by makeSlideshow is kept as it is.
        if (!f.bytes.isEmpty())
            writeBytes(folder + "_jas.js", f.bytes);
        ASSERT_TRUE(openHealthy(folder));
        EXPECT_EQ(state.javaRecords[0].Legend, legend + ".");
        // saved as the program always writes: no byte-order mark, no mojibake
        ASSERT_TRUE(SlideShowProject_Save(state));
        const QByteArray saved = bytes(folder + "_jas.js");
        EXPECT_FALSE(saved.startsWith("\xEF\xBB\xBF"));
        // In UTF-8 the letters é and Å both start with the byte C3 (C3 A9 and C3 85), while
        // windows-1252 holds them as the single bytes E9 and C5. One C3 would therefore betray
        // either a file saved as UTF-8 or UTF-8 misread as windows-1252 and written back.
        EXPECT_FALSE(saved.contains("\xC3"));
        state.clearJavaData();
        ASSERT_TRUE(openHealthy(folder));
        EXPECT_EQ(state.javaRecords[0].Legend, legend + ".");
        state.clearJavaData();
    }
}

TEST_F(ProjectTest, EntriesIndentedWithTabsAreAllRead) {
    const QString folder =
        makeSlideshow("Tabs", {"a.jpg", "b.jpg", "c.jpg"},
                      {"\t" + entryLine("a.jpg", "One"), "\t\t" + entryLine("b.jpg", "Two"),
                       "\t" + entryLine("c.jpg", "Three", true)});
    ASSERT_TRUE(openHealthy(folder));
    // One tab or two make no difference, and the order of the file is kept.
    EXPECT_EQ(state.javaFiles.texts(), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(state.javaRecords[2].Legend, "Three.");
    ASSERT_TRUE(SlideShowProject_Save(state));
    state.clearJavaData();
    ASSERT_TRUE(openHealthy(folder));
    EXPECT_EQ(state.javaRecords[1].Legend, "Two.");
}

TEST_F(ProjectTest, LinesTheReaderCannotTakeAreReportedAndNeverWrittenOver) {
    // an entry broken over two lines by hand: neither half is an entry the reader knows
    const QString folder =
        makeSlideshow("Unread", {"a.jpg", "b.jpg"},
                      {entryLine("a.jpg", "Kept"), "[\"b.jpg\",", "\"A legend on its own line.\", \"\"]"});
    // Taken before the slideshow is opened, so the comparison at the end covers the open as well
    // as both refused writes.
    const QByteArray before = bytes(folder + "_jas.js");
    // openHealthy would not do here, because it expects two messages and this folder brings up a
    // third.
    showFolder(folder);
    dialogs->expect(" ANALYSING SYSTEM FILES ! ", MsgAnswer::Ok);
    dialogs->expect(" SYSTEM FILES OK !", MsgAnswer::Ok);
    dialogs->expect(" ENTRIES NOT READ !", MsgAnswer::Ok);
    ASSERT_TRUE(SlideShowProject_Open(state, folder) && JavaScript_FillList(state));
    const QString told = dialogs->shown().last().text;
    dialogs.verify();
    EXPECT_TRUE(
        told.startsWith("2 line(s) of the images array in _jas.js could not be read:\n\n   [\"b.jpg\",\n"));
    EXPECT_EQ(state.javaFiles.texts(), QStringList{"a.jpg"});
    // Each half counts as a line of its own, and this count of 2 is the one both messages give.
    EXPECT_EQ(state.ss.unreadEntries.size(), 2);

    // neither a list operation's write nor a save goes over them
    dialogs->expect(" FILE NOT WRITTEN !", MsgAnswer::Ok);
    // Must fail although a.jpg was read well: writing the list now would drop the two lines that
    // are not in it.
    EXPECT_FALSE(JavaScript_Write(state));
    dialogs->expect(" SLIDESHOW NOT SAVED !", MsgAnswer::Ok);
    EXPECT_FALSE(SlideShowProject_Save(state));
    const QString refused = dialogs->shown().last().text;
    dialogs.verify();
    EXPECT_TRUE(refused.contains(" - _jas.js: 2 line(s) of its images array could not be read"));
    EXPECT_EQ(bytes(folder + "_jas.js"), before);
    // The _old copy holds the original bytes too, so neither refused write replaced it with
    // something else.
    EXPECT_EQ(bytes(folder + "_jas.js_old"), before);
}

// The text starts behind the array's own opening bracket, so the end is the first closing bracket
// that no entry opened. In `["a","b"]]` the bracket at 8 closes the entry and the one at 9 the
// array. Brackets inside quotes do not count: in the second row those at 6, 17 and 18 are passed
// over and the answer is 21. In the last row the quote never closes, which puts the final bracket
// inside the string and gives -1.
TEST(ScriptArray, TheEndIsTheBracketThatClosesIt) {
    const struct {
        const char* text;
        int end; // -1: not closed
    } cases[] = {
        {R"(["a","b"]])", 9},
        {R"(["a","]"], ["b","[["]], next)", 21},
        {"\n\t[\"a\",\"x\"],\n\t[\"b\",\"y\"]\n],\n\tnext", 24},
        {R"(["a","C:\dir\"]])", 15}, // a lone backslash before the quote is no escape
        {R"(["a","b"])", -1},
        {R"(["a","unclosed])", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JavaScript_ArrayEnd(QString::fromUtf8(c.text), 0), c.end);
    }
}
