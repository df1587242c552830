#include "tests/quorrel/shell/MainWindowFixture.h"

#include "common/ui/SelectableListView.h"
#include "quorrel/project/DebugViewer.h"
#include "quorrel/settings/QuorrelSettings.h"
#include "tests/support/SlideshowMaker.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>

using namespace quorrel;
using common::MsgAnswer;
using testing_support::entryLine;

class MainWindowProjectTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        folder = startInSlideshow("Lake", {"a.jpg", "b.jpg", "c.jpg"},
                                  {entryLine("b.jpg", "Second"), entryLine("a.jpg", "First", true)});
    }
    QString folder;
};

TEST_F(MainWindowProjectTest, ImportOpensTheSlideshowAndSaveWritesIt) {
    importSlideshow();
    EXPECT_EQ(state->projectState(), ProjectState::Loaded);
    EXPECT_EQ(state->javaFiles.texts(), (QStringList{"b.jpg", "a.jpg"}));
    EXPECT_EQ(child<common::SelectableListView>("List1")->backgroundColor(), QColor("#CFE2F9"));
    EXPECT_EQ(child<QLabel>("InfoLine")->text(),
              " IMAGE FILES: Total = 3    In JavaScript = 2  Not Included = 1");
    EXPECT_TRUE(child<QMenu>("mnuSave")->menuAction()->isEnabled());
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
    EXPECT_EQ(quorrel::setting(quorrel::Setting::OpenScriptPath), folder.chopped(1));
}

TEST_F(MainWindowProjectTest, DebugEntriesShowTheFilesAndResetTheStyles) {
    QStringList opened;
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
    const QString css = QString::fromLatin1(testing_support::UserFolders::readAll(opened[1]));
    EXPECT_TRUE(css.startsWith("[Comment = LOADED CSS FILE: jas_1-col.css]"));
    dialogs.services().setEditorOpener({});

    QFile f(folder + "_layout/jas_5-col.css");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("damaged");
    f.close();
    QAction* reset = menuEntry("mnuDebug", "Import - All seven  jas_N-col.css files...");
    dialogs->expect(" RESETTING ALL css FILES !", MsgAnswer::Cancel);
    reset->trigger();
    dialogs.verify();
    EXPECT_EQ(testing_support::UserFolders::readAll(folder + "_layout/jas_5-col.css"), "damaged");
    dialogs->expect(" RESETTING ALL css FILES !", MsgAnswer::Ok,
                    "Importing default jas_N-col.css files will reset all entries in the PHP editor.");
    for (int n = 1; n <= 7; ++n)
        dialogs->expect("", MsgAnswer::Ok);
    reset->trigger();
    dialogs.verify();
    EXPECT_EQ(testing_support::UserFolders::readAll(folder + "_layout/jas_5-col.css"),
              testing_support::UserFolders::readAll(testing_support::binFolder() + "/css/jas_5-col.css"));
}
