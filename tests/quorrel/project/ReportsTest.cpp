// The report forms of open, fill, save, import and the writers: what they
// tell, in order, and that a failed write reaches the report with its reason.
#include "tests/quorrel/project/SlideshowFixture.h"

#include "quorrel/project/ProjectOpen.h"
#include "quorrel/project/ProjectSave.h"
#include "quorrel/project/Protection.h"
#include "quorrel/project/StyleFile.h"
#include "quorrel/project/SystemFiles.h"
#include "quorrel/project/Templates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

using namespace quorrel;
using common::MsgAnswer;
using common::MsgIcon;

namespace {
// Gives the titles in report order, so a single comparison covers sequence and completeness.
QStringList titles(const common::Report& r) {
    QStringList out;
    for (const common::ReportMessage& m : r.messages)
        out << m.title;
    return out;
}
// a directory where a file is to be written: the write fails whoever runs the test
void blockWithDirectory(const QString& path) {
    // The file has to go first, because mkpath cannot create a directory where a file stands. The
    // function must stay void: ASSERT_TRUE returns without a value.
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path));
}
} // namespace

TEST_F(ProjectTest, OpenReportTellsTheAnalysisAndTheRefusedTitles) {
    // The comma is what makes the first title invalid. The picture a.jpg exists in the folder but
    // has no entry, so it must not turn up in the list either.
    const QString folder = makeSlideshow("Told", {"a.jpg", "b.jpg"},
                                         {entryLine("a,b.jpg", "comma"), entryLine("b.jpg", "kept", true)});
    showFolder(folder);
    const OpenReport open = openProject(state, folder);
    EXPECT_EQ(open.verdict, OpenVerdict::Opened);
    EXPECT_EQ(open.repair, RepairVerdict::Ok);
    EXPECT_TRUE(open.failed.isEmpty()) << open.failed.explain().join('\n').toStdString();
    EXPECT_EQ(titles(open.report), (QStringList{" ANALYSING SYSTEM FILES ! ", " SYSTEM FILES OK !"}));
    EXPECT_EQ(open.report.messages.at(1).icon, MsgIcon::Warning);

    // Works on what openProject loaded into the state, so it has to follow a successful open.
    const FillReport fill = fillJavaList(state);
    EXPECT_TRUE(fill.filled);
    // A refused title does not make the filling fail: it is named here and in the report, and the
    // remaining entries are taken.
    EXPECT_EQ(fill.refused, QStringList{"a,b.jpg"});
    ASSERT_EQ(fill.report.messages.size(), 1);
    EXPECT_EQ(fill.report.messages.first().title, " INVALID FILE TITLE !");
    EXPECT_EQ(state.javaFiles.texts(), QStringList{"b.jpg"});
    EXPECT_TRUE(dialogs->shown().isEmpty()); // the report forms raise no box
}

TEST_F(ProjectTest, OpenReportWithoutADataFileFails) {
    const QString folder = makeSlideshow("NoData", {"a.jpg"}, {entryLine("a.jpg", "x", true)});
    ASSERT_TRUE(QFile::remove(folder + "_jas.js"));
    const OpenReport open = openProject(state, folder);
    EXPECT_EQ(open.verdict, OpenVerdict::Failed);
    EXPECT_FALSE(open.opened());
    // One message and no analysis title: the open gives up before the system files are examined.
    ASSERT_EQ(open.report.messages.size(), 1);
    EXPECT_EQ(open.report.messages.first(),
              (common::ReportMessage{MsgIcon::Error, " ERROR!", "Error in Function SlideShowProject_Open "}));
}

TEST_F(ProjectTest, SaveReportNamesTheFileThatCouldNotBeWritten) {
    // each target in turn is a directory; the save stops there and says why
    for (const char* target : {"_jas.js", "_jas.php", "index.htm", "index.php"}) {
        SCOPED_TRACE(target);
        // Gives each pass its own folder: "_jas.js" loses its dot and underscore and becomes
        // "Blocked_jasjs".
        const QString folder = makeSlideshow(QString("Blocked_") + QString(target).remove('.').remove('_'),
                                             {"a.jpg"}, {entryLine("a.jpg", "x", true)});
        ASSERT_TRUE(openHealthy(folder));
        // Read before the target is blocked, because blocking deletes the real file. For the same
        // reason the comparisons below leave out the target itself.
        const QByteArray js = bytes(folder + "_jas.js"), php = bytes(folder + "_jas.php");
        blockWithDirectory(folder + target);
        const SaveReport saved = saveProject(state);
        // the files are written as one: none of them changed
        if (QString(target) != "_jas.js") {
            EXPECT_EQ(bytes(folder + "_jas.js"), js);
        }
        if (QString(target) != "_jas.php") {
            EXPECT_EQ(bytes(folder + "_jas.php"), php);
        }
        // index.htm may exist just as the blocking directory. When index.php is the target, this
        // shows that an index.htm written or prepared before it does not remain.
        EXPECT_FALSE(QFileInfo::exists(folder + "index.htm") && QString(target) != "index.htm");
        EXPECT_EQ(saved.verdict, SaveVerdict::WriteFailed);
        EXPECT_FALSE(saved.saved());
        ASSERT_EQ(saved.report.messages.size(), 1); // the user learns which file and why
        EXPECT_EQ(saved.report.messages.first().title, " FILE NOT WRITTEN !");
        EXPECT_TRUE(saved.report.messages.first().text.contains(folder + target + "\n"));
        // One entry, because the save stops at the first target that fails instead of trying the
        // others.
        ASSERT_EQ(saved.failed.writes.size(), 1);
        EXPECT_EQ(saved.failed.writes.first().path, folder + target);
        EXPECT_FALSE(saved.failed.writes.first().error.isEmpty());
        EXPECT_TRUE(saved.failed.explain().first().startsWith(folder + target + ": "));
        EXPECT_EQ(state.InfoLine.text(), " Error! The slideshow project was not saved...");
        // The edits are not on disk, so the project must still count as modified.
        EXPECT_TRUE(state.SlideshowModified);
        // The obstacle itself is left in place, not removed to make room for the file.
        EXPECT_TRUE(QFileInfo(folder + target).isDir());
        // The state is shared by all four passes; the list is emptied before the next project is
        // opened.
        state.clearJavaData();
    }
}

TEST_F(ProjectTest, AFailedWriteOfTheScriptIsShownWithItsReason) {
    const QString folder = makeSlideshow("Silent", {"a.jpg"}, {entryLine("a.jpg", "x", true)});
    ASSERT_TRUE(openHealthy(folder));
    const QByteArray php = bytes(folder + "_jas.php");
    blockWithDirectory(folder + "_jas.js");
    dialogs->expect(" FILE NOT WRITTEN !", MsgAnswer::Ok);
    EXPECT_FALSE(SlideShowProject_Save(state));
    dialogs.verify();
    // The page is unchanged because the script's failure ends the save.
    EXPECT_EQ(bytes(folder + "_jas.php"), php); // nothing after the failed write
    // the script writer alone (every list operation) says the same
    const WriteResult script = writeScript(state);
    EXPECT_FALSE(script.ok());
    EXPECT_EQ(script.path, folder + "_jas.js");
    dialogs->expect(" FILE NOT WRITTEN !", MsgAnswer::Ok);
    // Called directly, the writer raises its own box, so the list operations need not report the
    // failure themselves.
    EXPECT_FALSE(JavaScript_Write(state));
    const QString text = dialogs->shown().last().text;
    dialogs.verify();
    // The path ends its line and the reason follows on the next, indented by six blanks, with the
    // same wording that WriteResult carries.
    EXPECT_TRUE(text.contains(folder + "_jas.js\n      " + script.error));
}

TEST_F(ProjectTest, SaveRefusesAMissingBlockAndKeepsTheEdits) {
    const QString folder = makeSlideshow("FatalReport", {"a.jpg"}, {entryLine("a.jpg", "x", true)});
    ASSERT_TRUE(openHealthy(folder));
    // The same damage that makes the repair end the program just refuses the save here, so that
    // the user's edits are not lost.
    state.ss.RightBlock.clear();
    state.javaRecords[0].Legend = "Edited.";
    const SaveReport saved = saveProject(state);
    EXPECT_EQ(saved.verdict, SaveVerdict::Refused);
    EXPECT_FALSE(state.ProgramEnding);
    EXPECT_EQ(state.javaRecords[0].Legend, "Edited.");
    ASSERT_EQ(saved.report.messages.size(), 1);
    const QString text = saved.report.messages.first().text;
    EXPECT_TRUE(text.startsWith("The slideshow was not saved:\n\n - the right block of the script "
                                "(js_right.txt) is empty\n\n"));
    // The message also lists figures for the blocks; the emptied one must show 0.
    EXPECT_TRUE(text.contains("\n3. ss.RightBlock = 0\n"));
}

TEST_F(ProjectTest, StyleFileWritesReportTheirReason) {
    const QString folder = makeSlideshow("StyleWrites", {"a.jpg"}, {entryLine("a.jpg", "x", true)});
    // The project is not opened in this test, so the folder the writers use is set by hand.
    state.ss.LayoutPath = folder + "_layout/";
    EXPECT_EQ(styleFileName(4), "jas_4-col.css");
    EXPECT_EQ(styleFilePath(state.ss.LayoutPath, 4), folder + "_layout/jas_4-col.css");

    // Empty text is refused, and the result still names the file it was meant for.
    const WriteResult empty = writeStyleFile(state, 2, QString());
    EXPECT_FALSE(empty.ok());
    EXPECT_EQ(empty.path, folder + "_layout/jas_2-col.css");
    EXPECT_FALSE(CssFile_Write(state, 2, QString()));

    blockWithDirectory(folder + "_layout/jas_3-col.css");
    const WriteResult blocked = writeStyleFile(state, 3, "body {}");
    EXPECT_FALSE(blocked.ok());
    EXPECT_FALSE(blocked.error.isEmpty());

    ASSERT_TRUE(writeStyleFile(state, 5, "body {}").ok());
    // The text is closed with CRLF: seven characters in, nine bytes on disk.
    EXPECT_EQ(bytes(folder + "_layout/jas_5-col.css"), "body {}\r\n");
}

TEST_F(ProjectTest, UpdateReportsAStyleFileThatCouldNotBeWritten) {
    const QString folder = makeSlideshow("UpdateBlocked", {"a.jpg"}, {entryLine("a.jpg", "x", true)});
    ASSERT_TRUE(openHealthy(folder));
    // A copy from before the update, to show that the text in memory is not replaced when its file
    // cannot be written.
    const QString css = state.ss.CSStext;
    blockWithDirectory(folder + "_layout/jas_1-col.css");
    const UpdateReport updated = updateSystemFiles(state);
    // Just the blocked file is listed, so the failure does not spread to the other style files.
    ASSERT_EQ(updated.failed.writes.size(), 1);
    EXPECT_EQ(updated.failed.writes.first().path, folder + "_layout/jas_1-col.css");
    EXPECT_EQ(state.ss.CSStext, css); // kept as it was, since nothing new reached the disk
}

TEST_F(ProjectTest, ImportingTheDefaultStyleFiles) {
    const QString folder = makeSlideshow("Import", {"a.jpg"}, {entryLine("a.jpg", "x", true)});
    state.ss.LayoutPath = folder + "_layout/";
    QFile f(folder + "_layout/jas_2-col.css");
    // The added line makes the file differ from its template, so it shows whether a copy took
    // place.
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("/* mine */\r\n");
    f.close();

    // declined: nothing copied, no more boxes
    dialogs->expect(" RESETTING ALL css FILES !", MsgAnswer::Cancel,
                    "Importing default jas_N-col.css files will reset all entries in the PHP editor.");
    CssFiles_ImportDefaults(state);
    dialogs.verify();
    EXPECT_NE(bytes(folder + "_layout/jas_2-col.css"),
              bytes(templatePath(state.services(), "jas_2-col.css")));

    // accepted: each file is named in a box, then copied
    blockWithDirectory(folder + "_layout/jas_6-col.css");
    // Eight boxes in all: the question and one for each of the seven files. Number 6 is included
    // although its target is blocked, and the boxes after it show that the import carries on.
    dialogs->expect(" RESETTING ALL css FILES !", MsgAnswer::Ok);
    for (int n = 1; n <= 7; ++n)
        dialogs->expect("", MsgAnswer::Ok,
                        templatePath(state.services(), styleFileName(n)) + "\n" + folder + "_layout/" +
                            styleFileName(n));
    CssFiles_ImportDefaults(state);
    dialogs.verify();
    EXPECT_EQ(bytes(folder + "_layout/jas_2-col.css"),
              bytes(templatePath(state.services(), "jas_2-col.css")));

    // The report form asks nothing and needs no queued answers. The directory is still in the way,
    // so file 6 fails again and is the single entry under failed writes.
    const ImportReport again = importDefaultStyleFiles(state);
    EXPECT_EQ(again.report.messages.size(), 7);
    ASSERT_EQ(again.failed.writes.size(), 1);
    EXPECT_EQ(again.failed.writes.first().path, folder + "_layout/jas_6-col.css");
}
