/*
 * Drives the main window through mode switches, folder and drive changes, the import questions and
 * a refresh, and compares the widgets with the shared QuorrelState after the steps. Tests store
 * the folder settings before start() where the window should open in a given place, and queue
 * dialog answers before the action that raises the boxes. Where a loaded slideshow is needed,
 * pretendLoaded() fills the state directly, so no script file has to be read. Clicks go to real
 * widgets, while folder and drive changes mostly call the window's own methods.
 */
#include "tests/quorrel/shell/MainWindowFixture.h"

#include "common/ui/SelectableListView.h"
#include "quorrel/settings/QuorrelSettings.h"
#include "quorrel/shell/ui/FolderListWidget.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace quorrel;
using common::MsgAnswer;

namespace {
const QString kExtTitle = QStringLiteral(" FILE EXTENSIONS CHANGED!");
const QString kExtText = QStringLiteral("NB! All file extensions were converted to lower case!");

// what a successful import leaves behind, until the project reader does it for real
void pretendLoaded(QuorrelState& s, const QStringList& names) {
    // Both name lists and the records get the same length, so two names come with two blank
    // records. Old contents are replaced, which lets a test call this again to start over.
    s.javaFiles.setTexts(names);
    s.javaFilesBeforeSort.setTexts(names);
    s.javaRecords.assign(size_t(names.size()), JavaFileRecord{});
    s.setProjectState(ProjectState::Loaded);
}
} // namespace

TEST_F(MainWindowTest, ModeSwitchToBatchAndBackKeepsALoadedSlideshow) {
    // readme.txt is there to be left out: the picture count at the end of the test is 2, not 3.
    const QString show = slideshowFolder("spring", {"a.jpg", "b.jpg", "readme.txt"});
    const QString batch = folders.root() + "/batchwork";
    testing_support::writeFile(batch + "/x.doc");
    quorrel::saveSetting(quorrel::Setting::OpenPathImg, show);
    quorrel::saveSetting(quorrel::Setting::OpenPathBatch, batch);
    start();
    pretendLoaded(*state, {"b.jpg", "a.jpg"});
    win->SetMenusAndControlsOnMainForm(true);

    auto* mode = child<QPushButton>("cmdImageMode");
    QTest::mouseClick(mode, Qt::LeftButton);
    EXPECT_FALSE(state->ImageModeOn);
    EXPECT_FALSE(state->ModeSwitching);
    // The caption names the mode the next click leads to, so it reads "Image Mode On" while
    // ImageModeOn is false.
    EXPECT_EQ(shownCaption(mode->text()), QStringLiteral("Image Mode On"));
    EXPECT_EQ(child<FolderListWidget>("Dir1")->path(), batch);
    EXPECT_EQ(state->imageFiles.texts(), QStringList{"x.doc"}); // every file in batch mode
    EXPECT_EQ(child<QLabel>("lblFileList")->text(), QStringLiteral("File List"));
    EXPECT_TRUE(child<QWidget>("panelDateTime")->isVisible());
    EXPECT_FALSE(child<QWidget>("panelImg")->isVisible());
    EXPECT_FALSE(child<QWidget>("List1")->isVisible());
    // A QMenu is itself visible only while it is popped up; whether its title shows in the menu
    // bar is a property of its menuAction().
    EXPECT_FALSE(child<QMenu>("mnuSave")->menuAction()->isVisible());
    EXPECT_TRUE(child<QMenu>("mnuFile")->menuAction()->isVisible());
    EXPECT_TRUE(child<QMenu>("mnuDebug")->menuAction()->isVisible());
    EXPECT_EQ(child<QLabel>("InfoLine")->text(), QStringLiteral(" Folder contains 1 Files"));

    // the two panel buttons move between the batch panels
    QTest::mouseClick(child<QPushButton>("cmdModeBatch_DT"), Qt::LeftButton);
    EXPECT_TRUE(child<QWidget>("panelBatch")->isVisible());
    EXPECT_FALSE(child<QWidget>("panelDateTime")->isVisible());
    QTest::mouseClick(child<QPushButton>("cmdDateTime_DT"), Qt::LeftButton);
    EXPECT_TRUE(child<QWidget>("panelDateTime")->isVisible());

    QTest::mouseClick(mode, Qt::LeftButton);
    EXPECT_TRUE(state->ImageModeOn);
    EXPECT_EQ(child<FolderListWidget>("Dir1")->path(), show);
    EXPECT_EQ(state->projectState(), ProjectState::Loaded);
    // The names were given in the order b, a on purpose. A list filled again from the folder would
    // come back as a, b, so this order shows that the loaded one survived both switches.
    EXPECT_EQ(state->javaFiles.texts(), (QStringList{"b.jpg", "a.jpg"}));
    EXPECT_EQ(state->javaFilesBeforeSort.count(), 2);
    EXPECT_EQ(child<common::SelectableListView>("List1")->backgroundColor(), QColor("#CFE2F9"));
    EXPECT_TRUE(child<QMenu>("mnuSave")->menuAction()->isEnabled());
    EXPECT_TRUE(child<QMenu>("mnuLegend")->menuAction()->isEnabled());
    EXPECT_EQ(child<QLabel>("InfoLine")->text(), QStringLiteral(" Folder contains 2 JPG, GIF or BMP Files"));
}

TEST_F(MainWindowTest, FolderChangeResetsTheProjectAndItsLists) {
    const QString first = slideshowFolder("one", {"a.jpg"});
    const QString second = slideshowFolder("two", {"c.jpg", "d.bmp", "e.gif"});
    quorrel::saveSetting(quorrel::Setting::OpenPathImg, first);
    start();
    pretendLoaded(*state, {"a.jpg"});
    // pretendLoaded() leaves the sorted list alone, so it is filled here; otherwise the check that
    // the folder change empties it would prove nothing.
    state->javaFilesSorted.setTexts({"a.jpg"});

    win->openFolder(second);
    EXPECT_EQ(state->projectState(), ProjectState::None);
    EXPECT_TRUE(state->javaFiles.isEmpty());
    EXPECT_TRUE(state->javaFilesSorted.isEmpty());
    EXPECT_TRUE(state->javaFilesBeforeSort.isEmpty());
    EXPECT_TRUE(state->javaRecords.empty());
    // The list's background follows the project state: this colour without a project, #CFE2F9 when
    // loaded and #FFFFC0 after an erase.
    EXPECT_EQ(child<common::SelectableListView>("List1")->backgroundColor(), QColor("#FFFFE5"));
    EXPECT_EQ(state->imageFiles.texts(), (QStringList{"c.jpg", "d.bmp", "e.gif"}));
    EXPECT_EQ(state->OpenPathImg, second);
    EXPECT_EQ(state->OpenScriptPath, second);
    EXPECT_EQ(state->SaveScriptPath, second);
    EXPECT_FALSE(state->NoImageFiles);
    EXPECT_EQ(child<QLabel>("InfoLine")->text(),
              QStringLiteral(" Folder contains 3 Files and 0 Sub-folders"));
    EXPECT_FALSE(child<QMenu>("mnuSave")->menuAction()->isEnabled());
}

TEST_F(MainWindowTest, SlideshowFolderWithoutImages) {
    // The folder is not empty, but its one file is no picture, and that is enough to set
    // NoImageFiles and to disable the import.
    const QString empty = slideshowFolder("empty", {"notes.txt"});
    start();
    win->openFolder(empty);
    EXPECT_TRUE(state->NoImageFiles);
    EXPECT_EQ(child<QLabel>("InfoLine")->text(),
              QStringLiteral(" Error! - The slideshow folder does not contain any image files..."));
    EXPECT_FALSE(menuEntry("mnuSlideshow", "Import Data From Javascript...")->isEnabled());
}

TEST_F(MainWindowTest, UpperCaseExtensionsBecomeLowerCaseOnce) {
    const QString folder = slideshowFolder("caps", {"PHOTO.JPG", "a.Jpg", "b.jpg"});
    start();
    dialogs->expect(kExtTitle, MsgAnswer::Ok, kExtText);
    win->openFolder(folder);
    dialogs.verify();
    ASSERT_EQ(dialogs->shown().size(), 0); // verify() started over
    // Only an extension wholly in capitals is converted: PHOTO.JPG becomes PHOTO.jpg, while the
    // mixed a.Jpg keeps its name. The check that the old name is gone needs a file system that
    // tells upper from lower case.
    EXPECT_TRUE(QFileInfo::exists(folder + "/PHOTO.jpg"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/PHOTO.JPG"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/a.Jpg"));
    // The order ignores case. By character code PHOTO.jpg would come first, because "P" sorts
    // before "a".
    EXPECT_EQ(state->imageFiles.texts(), (QStringList{"a.Jpg", "b.jpg", "PHOTO.jpg"}));

    // coming back finds nothing left to change: no message
    win->openFolder(docRoot());
    win->openFolder(folder);
}

TEST_F(MainWindowTest, ShortPathsKeepTheirExtensions) {
    // <docroot>/site has three parts: no favicon lookup, no renaming
    const QString site = docRoot() + "/site";
    testing_support::writeFile(site + "/LOGO.GIF");
    start();
    win->openFolder(site);
    EXPECT_TRUE(QFileInfo::exists(site + "/LOGO.GIF"));
    EXPECT_TRUE(state->Iconpath.isEmpty());
}

TEST_F(MainWindowTest, FaviconFoundAndNotFound) {
    const QString withIcon = slideshowFolder("iconic", {"a.jpg"});
    // The icon belongs to the site, not to the slideshow: for site/slideshow/iconic it is found in
    // site/_shared. The second site, bare, has no such file.
    const QString favicon = docRoot() + "/site/_shared/favicon.ico";
    testing_support::writeFile(favicon, "icon");
    const QString otherSite = folders.home() + "/_WEB_DESIGN/bare/slideshow/show";
    testing_support::writeFile(otherSite + "/b.jpg");
    start();

    win->openFolder(withIcon);
    EXPECT_EQ(state->Iconpath, favicon);
    EXPECT_EQ(child<QLabel>("lblIcon")->text(), QStringLiteral("favicon on tab"));
    EXPECT_TRUE(child<QLabel>("Favicon")->isVisible());

    // Going straight from a folder with an icon to one without shows that the path, the label and
    // the picture are all taken back.
    win->openFolder(otherSite);
    EXPECT_EQ(state->Iconpath, QString());
    EXPECT_EQ(child<QLabel>("lblIcon")->text(), QString());
    EXPECT_FALSE(child<QLabel>("Favicon")->isVisible());
}

TEST_F(MainWindowTest, VolumeThatIsNeitherFixedNorRemoteLocksNames) {
    const QString stick = folders.root() + "/stick";
    const QString cd = folders.root() + "/cd";
    QDir().mkpath(stick + "/photos");
    QDir().mkpath(cd + "/deep/folder");
    // Replaces the single volume from SetUp(). Plain folders under the test root pose as drives,
    // and the last entry differs in its final flag, false, which makes it the drive that is not
    // ready.
    useVolumes({{"/", "root", "ext4", common::platform::DriveFixed, true},
                {stick, "STICK", "vfat", common::platform::DriveRemovable, true},
                {cd, "CD", "iso9660", common::platform::DriveCdRom, true},
                {folders.root() + "/gone", "net", "nfs", common::platform::DriveRemote, false}});
    start();

    dialogs->expect(" ERROR: FOLDES LOCKED !", MsgAnswer::Ok,
                    "WARNING! Unable to edit file and folder names...");
    win->driveChange(stick);
    dialogs.verify();
    EXPECT_TRUE(state->FolderLocked);
    EXPECT_EQ(child<FolderListWidget>("Dir1")->path(), stick);
    // Needs no second message, since the stick is already locked. This is also the folder the
    // stick has to come back to further down.
    win->openFolder(stick + "/photos");

    // back on a fixed drive: unlocked, no message
    win->driveChange("/");
    EXPECT_FALSE(state->FolderLocked);
    // Returning to "/" shows the home folder, not the root of the volume.
    EXPECT_EQ(child<FolderListWidget>("Dir1")->path(), folders.home());

    // the stick remembers its folder; a CD always opens at its root
    dialogs->expect(" ERROR: FOLDES LOCKED !", MsgAnswer::Ok);
    win->driveChange(stick);
    dialogs.verify();
    EXPECT_EQ(child<FolderListWidget>("Dir1")->path(), stick + "/photos");
    // Leaves a deep folder on the CD as the last one visited, so that opening at the root
    // afterwards cannot be mistaken for a drive without a remembered folder.
    win->openFolder(cd + "/deep/folder");
    win->driveChange("/");
    dialogs->expect(" ERROR: FOLDES LOCKED !", MsgAnswer::Ok);
    win->driveChange(cd);
    dialogs.verify();
    EXPECT_EQ(child<FolderListWidget>("Dir1")->path(), cd);

    // a drive that is not ready says so in the status line only
    win->driveChange(folders.root() + "/gone");
    EXPECT_EQ(child<QLabel>("InfoLine")->text(), QStringLiteral(" The drive is not ready"));
}

TEST_F(MainWindowTest, PressOnTheFolderListAsksAboutUnsavedChanges) {
    start();
    state->SlideshowModified = true;
    auto* dir = child<FolderListWidget>("Dir1");
    dialogs->expect(
        " WARNING !", MsgAnswer::No,
        "The modifications to this slideshow have not been saved!     \n\nDo you want to save them now?");
    // A list view gets its mouse events through the viewport, and visualItemRect() uses the
    // viewport's coordinates, so both the target and the point come from there.
    QTest::mouseClick(dir->viewport(), Qt::LeftButton, {}, dir->visualItemRect(dir->item(0)).center());
    dialogs.verify();
    // Answering No gives up the changes and clears the flag, which is why the second press below
    // has no answer queued.
    EXPECT_FALSE(state->SlideshowModified);
    // nothing modified: no question
    QTest::mouseClick(dir->viewport(), Qt::LeftButton, {}, dir->visualItemRect(dir->item(0)).center());
}

TEST_F(MainWindowTest, ImportQuestionChainOnALoadedSlideshow) {
    const QString folder = slideshowFolder("loaded", {"a.jpg", "b.jpg"});
    quorrel::saveSetting(quorrel::Setting::OpenPathImg, folder);
    start();
    QAction* import = menuEntry("mnuSlideshow", "Import Data From Javascript...");
    ASSERT_NE(import, nullptr);
    const QString first = " WARNING !";

    // One path through the question chain: the answers in the order the boxes appear, then the
    // state and lists expected after the last one. No leads to a second box, Ok there to a third,
    // and only Yes in the third erases.
    struct Row {
        const char* name;
        QList<MsgAnswer> answers;
        ProjectState after;
        bool listsKept;
    };
    const Row rows[] = {
        {"cancel", {MsgAnswer::Cancel}, ProjectState::Loaded, true},
        {"Esc", {MsgAnswer::Dismissed}, ProjectState::Loaded, true},
        {"no then cancel", {MsgAnswer::No, MsgAnswer::Cancel}, ProjectState::Loaded, true},
        {"no then Esc", {MsgAnswer::No, MsgAnswer::Dismissed}, ProjectState::Loaded, true},
        {"no, ok, no", {MsgAnswer::No, MsgAnswer::Ok, MsgAnswer::No}, ProjectState::Loaded, true},
        {"no, ok, Esc", {MsgAnswer::No, MsgAnswer::Ok, MsgAnswer::Dismissed}, ProjectState::Loaded, true},
        {"no, ok, yes erases", {MsgAnswer::No, MsgAnswer::Ok, MsgAnswer::Yes}, ProjectState::Erased, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Set up again for every row, because the erasing row empties the lists. A real import
        // would disable the menu entry, and trigger() on a disabled action does nothing; filling
        // the state directly leaves it usable.
        pretendLoaded(*state, {"a.jpg", "b.jpg"});
        for (MsgAnswer a : r.answers)
            dialogs->expect(first, a);
        import->trigger();
        dialogs.verify();
        EXPECT_EQ(state->projectState(), r.after);
        EXPECT_EQ(state->javaFiles.count(), r.listsKept ? 2 : 0);
        EXPECT_EQ(state->javaRecords.size(), r.listsKept ? 2u : 0u);
    }
    // Still the result of the last row, the erasing one, so that row has to stay at the end of the
    // table.
    EXPECT_EQ(child<common::SelectableListView>("List1")->backgroundColor(), QColor("#FFFFC0"));

    // Yes: the lists are cleared and the slideshow read again; this folder has no _jas.js
    pretendLoaded(*state, {"a.jpg"});
    dialogs->expect(first, MsgAnswer::Yes);
    dialogs->expect(" ERROR!", MsgAnswer::Ok, "Error in Function SlideShowProject_Open ");
    dialogs->expect(" ERROR!", MsgAnswer::Ok, "Error in SlideshowItem_Click Index = 0");
    import->trigger();
    dialogs.verify();
    EXPECT_TRUE(state->javaFiles.isEmpty());
    EXPECT_EQ(child<common::SelectableListView>("List1")->backgroundColor(), QColor("#FFFFE5"));
}

TEST_F(MainWindowTest, SaveProjectPathStoresTheFoldersWithoutASlideshow) {
    const QString folder = slideshowFolder("paths", {"a.jpg"});
    quorrel::saveSetting(quorrel::Setting::OpenPathImg, folder);
    start();
    // Moves the setting away from the open folder, so that finding the folder there again can only
    // come from the button.
    quorrel::saveSetting(quorrel::Setting::OpenPathImg, "/elsewhere");
    QTest::mouseClick(child<QPushButton>("cmdList1Actions_5"), Qt::LeftButton);
    EXPECT_EQ(quorrel::setting(quorrel::Setting::OpenPathImg), folder);
    EXPECT_EQ(quorrel::setting(quorrel::Setting::SaveScriptPath), folder);
}

TEST_F(MainWindowTest, StatusCountsFollowADoubleClickIntoAFolderAndARefresh) {
    QDir(folders.home()).mkpath("outer/a");
    QDir(folders.home()).mkpath("outer/b");
    testing_support::writeFile(folders.home() + "/outer/x.jpg");
    start();
    auto* dir = child<FolderListWidget>("Dir1");
    QListWidgetItem* outer = nullptr;
    for (int i = 0; i < dir->count(); ++i)
        if (dir->item(i)->text().trimmed() == "outer")
            outer = dir->item(i);
    ASSERT_NE(outer, nullptr);
    // The row has to be scrolled into view before its rectangle is taken, or the point could lie
    // outside the viewport and the clicks would miss it.
    dir->scrollToItem(outer);
    const QPoint row = dir->visualItemRect(outer).center();
    QTest::mouseClick(dir->viewport(), Qt::LeftButton, {}, row); // a double click starts with a click
    QTest::mouseDClick(dir->viewport(), Qt::LeftButton, {}, row);
    EXPECT_EQ(dir->path(), folders.home() + "/outer");
    EXPECT_EQ(child<QLabel>("InfoLine")->text(),
              QStringLiteral(" Folder contains 1 Files and 2 Sub-folders"));

    // F5 reads the folder again: a picture and a folder made meanwhile are counted
    testing_support::writeFile(folders.home() + "/outer/y.jpg");
    QDir(folders.home()).mkpath("outer/c");
    auto* refresh = win->findChild<QAction*>("actRefreshLists");
    ASSERT_NE(refresh, nullptr);
    // The shortcut is checked apart from its effect: the action is triggered directly, so the test
    // does not depend on keyboard focus.
    EXPECT_EQ(refresh->shortcut(), QKeySequence(Qt::Key_F5));
    refresh->trigger();
    EXPECT_EQ(state->imageFiles.texts(), (QStringList{"x.jpg", "y.jpg"}));
    EXPECT_EQ(child<QLabel>("InfoLine")->text(),
              QStringLiteral(" Folder contains 2 Files and 3 Sub-folders"));
}
