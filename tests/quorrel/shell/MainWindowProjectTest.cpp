/*
 * Runs a slideshow on disk through import, edit, save, preview and close, and checks both the
 * state and the files written. The derived fixture starts the window in a folder with three
 * pictures and a script that names two of them; tests then import it, some through
 * importAndEdit(), which also leaves changes that exist only in memory. The failure tests break
 * one thing, answer Yes to the save question and expect window, folder and edits to stay as they
 * were. index.htm serves as the trace of a save: it is deleted beforehand and looked for
 * afterwards.
 */
#include "tests/quorrel/shell/MainWindowFixture.h"

#include "common/ui/SelectableListView.h"
#include "quorrel/project/DebugViewer.h"
#include "quorrel/settings/QuorrelSettings.h"
#include "quorrel/shell/ScratchFolder.h"
#include "quorrel/shell/ui/FolderListWidget.h"
#include "tests/support/SlideshowMaker.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <functional>

using namespace quorrel;
using common::MsgAnswer;
using testing_support::entryLine;

// Adds a ready slideshow to the plain window fixture. The script lists b before a, so the imported
// order differs from the alphabetical one, and c.jpg stays without an entry.
class MainWindowProjectTest : public MainWindowTest {
protected:
    void SetUp() override {
        // The base sets the volumes, which have to be known before startInSlideshow() builds the
        // window.
        MainWindowTest::SetUp();
        folder = startInSlideshow("Lake", {"a.jpg", "b.jpg", "c.jpg"},
                                  {entryLine("b.jpg", "Second"), entryLine("a.jpg", "First", true)});
    }

    // imports the slideshow and turns its list round: edits that only the program holds
    void importAndEdit() {
        importSlideshow();
        // Turns the imported order b, a into a, b, the value of edited. A list read from the
        // script again would show b first, so expectEditsKept() can tell kept edits from a reload.
        QTest::mouseClick(child<QPushButton>("cmdList1Function_3"), Qt::LeftButton);
        ASSERT_EQ(state->javaFiles.texts(), edited);
        ASSERT_TRUE(state->SlideshowModified);
        QFile::remove(folder + "index.htm"); // written again by every save
    }
    void expectEditsKept() {
        EXPECT_TRUE(win->isVisible());
        EXPECT_EQ(state->projectState(), ProjectState::Loaded);
        EXPECT_EQ(state->javaFiles.texts(), edited);
        EXPECT_TRUE(state->SlideshowModified);
        EXPECT_FALSE(QFileInfo::exists(folder + "index.htm"));
    }
    // the ways a save fails: each breaks something before the save and mends it after
    struct SaveFailure {
        const char* name;
        const char* box; // the box that says why
        // Both capture the fixture, so they may run only while the test lives. mendIt has to
        // follow breakIt before the next failure is tried, or two causes would overlap.
        std::function<void()> breakIt, mendIt;
    };
    QList<SaveFailure> saveFailures() {
        return {{"_jas.js cannot be written", " FILE NOT WRITTEN !",
                 [this] {
                     // A folder under the script's name makes opening it for writing fail whatever
                     // the user's rights are, which a read-only flag would not do for root.
                     QFile::remove(folder + "_jas.js");
                     QDir().mkdir(folder + "_jas.js");
                 },
                 [this] { QDir().rmdir(folder + "_jas.js"); }},
                {"a block of the script is missing", " SLIDESHOW NOT SAVED !",
                 [this] {
                     // Kept in a member because the block is cleared in one call and put back in
                     // another, after the failed save.
                     rightBlock = state->ss.RightBlock;
                     state->ss.RightBlock.clear();
                 },
                 [this] { state->ss.RightBlock = rightBlock; }}};
    }

    QString folder;
    // The script's order, b then a, turned round.
    const QStringList edited{"a.jpg", "b.jpg"};
    QString rightBlock;
};

TEST_F(MainWindowProjectTest, ImportOpensTheSlideshowAndSaveWritesIt) {
    importSlideshow();
    EXPECT_EQ(state->projectState(), ProjectState::Loaded);
    EXPECT_EQ(state->javaFiles.texts(), (QStringList{"b.jpg", "a.jpg"}));
    EXPECT_EQ(child<common::SelectableListView>("List1")->backgroundColor(), QColor("#CFE2F9"));
    // Three pictures less the two in the script leave one, c.jpg, as not included.
    EXPECT_EQ(child<QLabel>("InfoLine")->text(),
              " IMAGE FILES: Total = 3    In JavaScript = 2  Not Included = 1");
    EXPECT_TRUE(child<QMenu>("mnuSave")->menuAction()->isEnabled());
    // With a slideshow loaded the entry is switched off, so a second import cannot be started from
    // here.
    EXPECT_FALSE(menuEntry("mnuSlideshow", "Import Data From Javascript...")->isEnabled());
    EXPECT_TRUE(QFileInfo::exists(folder + "_jas.js_old"));

    QFile::remove(folder + "index.htm");
    menuEntry("mnuFile", "Save Slideshow Project...")->trigger();
    EXPECT_EQ(child<QLabel>("InfoLine")->text(), " The slideshow project was successfully saved...");
    EXPECT_FALSE(state->SlideshowModified);
    EXPECT_TRUE(QFileInfo::exists(folder + "index.htm"));
    const QString js = QString::fromLatin1(testing_support::UserFolders::readAll(folder + "_jas.js"));
    EXPECT_TRUE(js.contains("[\"b.jpg\",\"Second.<br><font style='font-size:10px'>"));
    EXPECT_TRUE(js.contains("//this.stopSlideshow();//Disable replay"));
}

TEST_F(MainWindowProjectTest, SaveWithoutASlideshowSaysSo) {
    dialogs->expect(" JavaScript not loaded", MsgAnswer::Ok, "JavaScript is not loaded!");
    menuEntry("mnuSave", "Save Slideshow Project...")->trigger();
    EXPECT_FALSE(QFileInfo::exists(folder + "index.htm"));
}

TEST_F(MainWindowProjectTest, ClosingWithChangesAnsweredYesSaves) {
    importSlideshow();
    ASSERT_TRUE(state->SlideshowModified); // reading the system files marks the project changed
    dialogs->expect(" CHANGES NOT SAVED !", MsgAnswer::Yes);
    EXPECT_TRUE(win->close());
    EXPECT_TRUE(QFileInfo::exists(folder + "index.htm"));
    // folder ends in "/" but the setting is stored without it, hence the chopped last character.
    EXPECT_EQ(quorrel::setting(quorrel::Setting::OpenScriptPath), folder.chopped(1));
}

TEST_F(MainWindowProjectTest, DebugEntriesShowTheFilesAndResetTheStyles) {
    QStringList opened;
    // Records the file names instead of starting an editor; returning true reports that the file
    // was opened.
    dialogs.services().setEditorOpener([&](const QString& file, const QString&) {
        opened << file;
        return true;
    });
    importSlideshow();
    menuEntry("mnuDebug", "View - [ _jas.js ] - JavaScript File (slideshow)...")->trigger();
    menuEntry("mnuDebug", "View - [ jas_n-col.css ] - File (n = number of columns)...")->trigger();
    menuEntry("mnuDebug", "View - [ _jas.php ] - File (slideshow)...")->trigger();
    menuEntry("mnuDebug", "View - [ manual_quorrel.htm  ] - Help File...")->trigger();
    ASSERT_EQ(opened.size(), 4);
    // Index 1 belongs to the second entry triggered, the css one. What it opens begins with a
    // heading line that names the css file shown, here the one for a single column.
    const QString css = QString::fromLatin1(testing_support::UserFolders::readAll(opened[1]));
    EXPECT_TRUE(css.startsWith("[Comment = LOADED CSS FILE: jas_1-col.css]"));
    // The opener refers to the local list opened, so it is taken out again before that list goes
    // out of scope.
    dialogs.services().setEditorOpener({});

    QFile f(folder + "_layout/jas_5-col.css");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("damaged");
    // Closing flushes the text to disk, so the check after Cancel reads "damaged" and not an empty
    // file.
    f.close();
    QAction* reset = menuEntry("mnuDebug", "Import - All seven  jas_N-col.css files...");
    dialogs->expect(" RESETTING ALL css FILES !", MsgAnswer::Cancel);
    reset->trigger();
    dialogs.verify();
    EXPECT_EQ(testing_support::UserFolders::readAll(folder + "_layout/jas_5-col.css"), "damaged");
    dialogs->expect(" RESETTING ALL css FILES !", MsgAnswer::Ok,
                    "Importing default jas_N-col.css files will reset all entries in the PHP editor.");
    // After the warning comes one more box for each n from 1 to 7, so eight answers are queued
    // before the trigger.
    for (int n = 1; n <= 7; ++n)
        dialogs->expect("", MsgAnswer::Ok);
    reset->trigger();
    dialogs.verify();
    EXPECT_EQ(testing_support::UserFolders::readAll(folder + "_layout/jas_5-col.css"),
              testing_support::UserFolders::readAll(testing_support::binFolder() + "/css/jas_5-col.css"));
}

TEST_F(MainWindowProjectTest, ClosingStaysWhenTheQuestionIsEscapedOrTheSaveFails) {
    importAndEdit();
    const QString question = " CHANGES NOT SAVED !";

    {
        SCOPED_TRACE("Esc");
        dialogs->expect(question, MsgAnswer::Dismissed);
        EXPECT_FALSE(win->close());
        dialogs.verify();
        expectEditsKept();
    }

    for (const SaveFailure& f : saveFailures()) {
        SCOPED_TRACE(f.name);
        f.breakIt();
        // Yes starts the save, and the failing save then shows its own box; the two answers have
        // to be queued in that order.
        dialogs->expect(question, MsgAnswer::Yes);
        dialogs->expect(f.box, MsgAnswer::Ok);
        EXPECT_FALSE(win->close());
        dialogs.verify();
        expectEditsKept();
        // The close was refused, so the program still needs its scratch folder.
        EXPECT_TRUE(QFileInfo(quorrel::scratchFolder()).isDir());
        f.mendIt();
    }

    // mended, Yes saves and closes
    dialogs->expect(question, MsgAnswer::Yes);
    EXPECT_TRUE(win->close());
    dialogs.verify();
    EXPECT_TRUE(QFileInfo::exists(folder + "index.htm"));
}

TEST_F(MainWindowProjectTest, LeavingTheFolderStaysWhenTheQuestionIsEscapedOrTheSaveFails) {
    importAndEdit();
    auto* dir = child<FolderListWidget>("Dir1");
    const QString here = dir->path();
    // dir->path() has no final "/", so absolutePath() gives the folder above; with one it would
    // give the same folder back.
    const QString parent = QFileInfo(here).absolutePath();
    int parentRow = -1;
    for (int r = 0; r < dir->count(); ++r)
        if (dir->entryPath(r) == parent)
            parentRow = r;
    ASSERT_GE(parentRow, 0);
    const QString question = " WARNING !";
    // Selecting the row from code makes no mouse press, so the question comes just once, from the
    // Return key.
    auto enterOnParent = [&] {
        dir->setCurrentRow(parentRow);
        QTest::keyClick(dir, Qt::Key_Return);
    };

    {
        SCOPED_TRACE("Esc on Enter");
        dialogs->expect(question, MsgAnswer::Dismissed);
        enterOnParent();
        dialogs.verify();
        EXPECT_EQ(dir->path(), here);
        expectEditsKept();
    }
    {
        // a press that was escaped opens nothing, even when it ends a double click
        SCOPED_TRACE("Esc on a double click");
        const QPoint at = dir->visualItemRect(dir->item(parentRow)).center();
        dialogs->expect(question, MsgAnswer::Dismissed);
        QTest::mousePress(dir->viewport(), Qt::LeftButton, {}, at);
        // Sent by hand so that the double click follows the press with no release between them.
        // One answer is queued for both events: the second must neither ask again nor enter the
        // folder.
        QMouseEvent second(QEvent::MouseButtonDblClick, at, dir->viewport()->mapToGlobal(at), Qt::LeftButton,
                           Qt::LeftButton, {});
        QApplication::sendEvent(dir->viewport(), &second);
        QTest::mouseRelease(dir->viewport(), Qt::LeftButton, {}, at);
        dialogs.verify();
        EXPECT_EQ(dir->path(), here);
        expectEditsKept();
    }
    for (const SaveFailure& f : saveFailures()) {
        SCOPED_TRACE(f.name);
        f.breakIt();
        dialogs->expect(question, MsgAnswer::Yes);
        dialogs->expect(f.box, MsgAnswer::Ok);
        enterOnParent();
        dialogs.verify();
        EXPECT_EQ(dir->path(), here);
        expectEditsKept();
        f.mendIt();
    }

    // mended, Yes saves and the folder changes
    dialogs->expect(question, MsgAnswer::Yes);
    // The row number is still right, because the refused attempts never left the folder.
    enterOnParent();
    dialogs.verify();
    EXPECT_EQ(dir->path(), parent);
    EXPECT_FALSE(state->SlideshowModified);
    EXPECT_TRUE(QFileInfo::exists(folder + "index.htm"));
}

TEST_F(MainWindowProjectTest, ARefusedSaveKeepsTheProgramAndTheEdits) {
    importAndEdit();
    // Taken after the import, which may touch the script itself, so the comparison at the end
    // covers the refused save alone.
    const QByteArray onDisk = testing_support::UserFolders::readAll(folder + "_jas.js");
    // A different block from the one saveFailures() clears, refused with the same box.
    state->ss.jsLeftBlock.clear();
    dialogs->expect(" SLIDESHOW NOT SAVED !", MsgAnswer::Ok);
    menuEntry("mnuFile", "Save Slideshow Project...")->trigger();
    dialogs.verify();
    QCoreApplication::processEvents(); // a close asked for on the way would come now
    expectEditsKept();
    EXPECT_EQ(child<QLabel>("InfoLine")->text(), " Error! The slideshow project was not saved...");
    EXPECT_EQ(testing_support::UserFolders::readAll(folder + "_jas.js"), onDisk);
}

TEST_F(MainWindowTest, PreviewShowsTheAddressItOpened) {
    // Uses the plain fixture and starts its own slideshow, as the address checked below contains
    // the title Summer.
    startInSlideshow("Summer", {"a.jpg"}, {entryLine("a.jpg", "First", true)});
    importSlideshow();
    QTcpServer running; // a server that answers, so no php is needed here
    // Port 0 lets the system pick a free one, so serverPort() can be asked only after listen().
    // The server has to stay alive until the preview button has been clicked.
    ASSERT_TRUE(running.listen(QHostAddress::LocalHost, 0));
    state->ApacheLocalServer = QString("127.0.0.1:%1").arg(running.serverPort());
    QStringList opened;
    dialogs.services().setAddressOpener([&](const QString& a) {
        opened << a;
        return true;
    });
    QTest::mouseClick(child<QPushButton>("cmdList1Actions_4"), Qt::LeftButton);
    dialogs.verify();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith("/site/slideshow/Summer/_tmp_url.php")) << opened[0].toStdString();
    // The status line has to end with the very address handed to the opener, so it is built from
    // the recorded one.
    EXPECT_EQ(child<QLabel>("InfoLine")->text(),
              " Test-Running:  PHP file as source - Local System Files - Not protected - " + opened[0]);
}
