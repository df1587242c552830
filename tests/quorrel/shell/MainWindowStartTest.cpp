/*
 * Drives the real main window through its start and checks what the user then finds: folder, mode,
 * panels, captions, tooltips and mnemonics. Each test first puts its files and stored settings in
 * place, then calls start(), because the starting folder is picked from them at that point. After
 * that the fixture's state gives the program's data, while child() fetches widgets by object name,
 * so a check can compare the two sides.
 */
#include "tests/quorrel/shell/MainWindowFixture.h"

#include "common/ui/SelectableListView.h"
#include "common/ui/SymbolNames.h"
#include "quorrel/settings/QuorrelSettings.h"
#include "quorrel/shell/ui/FolderListWidget.h"
#include "tests/support/SpokenNames.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

using namespace quorrel;

// With no folder stored, the window opens on the home folder. The text file written beside the
// picture is there to be left out: the list must hold one name and the status line must count 1,
// not 2.
TEST_F(MainWindowTest, FirstRunOpensTheHomeFolderInImageMode) {
    testing_support::writeFile(folders.home() + "/holiday.jpg");
    testing_support::writeFile(folders.home() + "/notes.txt");
    start();

    // The pattern is anchored at both ends and wants three numbers, so "version 1.2.3" passes
    // while "version 1.2" or trailing text fails.
    EXPECT_TRUE(
        QRegularExpression("^Quorrel   version \\d+\\.\\d+\\.\\d+$").match(win->windowTitle()).hasMatch())
        << win->windowTitle().toStdString();
    EXPECT_EQ(win->size(), QSize(894, 518));
    EXPECT_EQ(state->OpenPathImg, folders.home());
    EXPECT_EQ(child<FolderListWidget>("Dir1")->path(), folders.home());
    EXPECT_TRUE(state->ImageModeOn);
    EXPECT_FALSE(state->FormLoading);
    EXPECT_FALSE(state->SlideshowModified);
    EXPECT_EQ(state->ApacheLocalServer, QStringLiteral("localhost:8080"));
    EXPECT_EQ(state->ApacheDocumentRoot, docRoot());
    EXPECT_EQ(state->imageFiles.texts(), QStringList{"holiday.jpg"});
    // The caption names the mode the button leads to, not the current one: image mode is on here,
    // yet it reads "Batch Mode On".
    EXPECT_EQ(shownCaption(child<QPushButton>("cmdImageMode")->text()), QStringLiteral("Batch Mode On"));
    EXPECT_EQ(child<QLabel>("lblFileList")->text(), QStringLiteral("Image Source File List :"));
    EXPECT_EQ(child<QLabel>("InfoLine")->text(), QStringLiteral(" Folder contains 1 Files"));
    EXPECT_EQ(state->projectState(), ProjectState::None);
    EXPECT_EQ(child<common::SelectableListView>("List1")->backgroundColor(), QColor("#FFFFE5"));
    EXPECT_TRUE(child<QWidget>("panelImg")->isVisible());
    EXPECT_FALSE(child<QWidget>("panelBatch")->isVisible());
    EXPECT_FALSE(child<QWidget>("panelDateTime")->isVisible());

    // nothing loaded: the menus that need a slideshow are off, the others on
    EXPECT_FALSE(child<QMenu>("mnuSave")->menuAction()->isEnabled());
    EXPECT_FALSE(child<QMenu>("mnuLegend")->menuAction()->isEnabled());
    EXPECT_TRUE(child<QMenu>("mnuSlideshow")->menuAction()->isEnabled());
    EXPECT_TRUE(menuEntry("mnuSlideshow", "Import Data From Javascript...")->isEnabled());
    EXPECT_TRUE(child<QAction>("mnuPreferences")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("cmdList1Actions_5")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("cmdList1Actions_0")->isEnabled());
    // the scratch folder exists while the program runs
    EXPECT_TRUE(QFileInfo(quorrel::scratchFolder()).isDir());
}

TEST_F(MainWindowTest, StartsOnTheStoredFolder) {
    const QString folder = slideshowFolder("summer", {"a.jpg", "b.gif"});
    // Must be saved before start(), which opens the stored folder.
    quorrel::saveSetting(quorrel::Setting::OpenPathImg, folder);
    start();
    EXPECT_EQ(child<FolderListWidget>("Dir1")->path(), folder);
    // The parentheses keep the macro from splitting the list at its comma; braces alone do not
    // protect it.
    EXPECT_EQ(state->imageFiles.texts(), (QStringList{"a.jpg", "b.gif"}));
    EXPECT_EQ(state->javaRecords.size(), 2u);
}

// The stored path is never created, so it is stale. This fallback differs from a first run:
// nothing stored gives the home folder, a missing folder gives the program folder.
TEST_F(MainWindowTest, StoredFolderThatIsGoneOpensTheProgramFolder) {
    quorrel::saveSetting(quorrel::Setting::OpenPathImg, folders.root() + "/was-deleted");
    start();
    EXPECT_EQ(child<FolderListWidget>("Dir1")->path(), QDir::cleanPath(testing_support::binFolder()));
}

// A leftover file is planted before the start, which must empty the folder but keep it. Closing
// then removes the folder itself, already by the time close() returns.
TEST_F(MainWindowTest, ScratchFolderIsEmptiedOnStartAndRemovedOnClose) {
    testing_support::writeFile(quorrel::scratchFolder() + "/old-thumbnail.jpg", "x");
    start();
    EXPECT_TRUE(QFileInfo(quorrel::scratchFolder()).isDir());
    EXPECT_TRUE(QDir(quorrel::scratchFolder()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(win->close());
    EXPECT_FALSE(QFileInfo::exists(quorrel::scratchFolder()));
}

TEST_F(MainWindowTest, ASecondStartBringsTheWindowBackFromTheTaskbar) {
    start();
    win->showMinimized();
    // Stops the test if the window was not minimized, since the checks after comeForward() would
    // then pass without proving anything.
    ASSERT_TRUE(win->isMinimized());
    win->comeForward();
    EXPECT_FALSE(win->isMinimized());
    EXPECT_TRUE(win->isVisible());
}

// Each "Show Thumbnails" stands under the heading of the list it shows, and the
// three thumbnail buttons and the favicon say what they do.
TEST_F(MainWindowTest, ThumbnailButtonsSitUnderTheirListsAndSayWhatTheyDo) {
    start();
    auto* panel = child<QWidget>("panelImg");
    // A widget's own y() counts from its direct parent. Mapping to the panel gives heights that
    // can be compared even when the widgets sit in different containers.
    const auto top = [panel](const QWidget* w) { return w->mapTo(panel, QPoint(0, 0)).y(); };
    // Returns the first label with exactly this text, or null; the assertions below must come
    // before top() uses the result.
    const auto heading = [panel](const QString& text) -> QLabel* {
        for (QLabel* l : panel->findChildren<QLabel*>())
            if (l->text() == text)
                return l;
        return nullptr;
    };
    QLabel* imageList = heading("Image List :");
    QLabel* javaList = heading("Java List :");
    ASSERT_NE(imageList, nullptr);
    ASSERT_NE(javaList, nullptr);
    auto* showFiles = child<QPushButton>("cmdImgThumbnails_1");
    auto* showJava = child<QPushButton>("cmdImgThumbnails_2");
    // under its heading, below that list's other buttons and above the next heading
    EXPECT_GT(top(showFiles), top(child<QPushButton>("cmdFile1Actions_0")));
    EXPECT_LT(top(showFiles), top(javaList));
    EXPECT_GT(top(showJava), top(child<QPushButton>("cmdList1Actions_5")));
    EXPECT_GT(top(child<QLabel>("Label2")), top(showJava));

    // The spaces at both ends belong to the tooltips and are compared exactly.
    const struct {
        const char* name;
        const char* tip;
    } tips[] = {{"cmdImgThumbnails_0", " Unload all thumbnail images "},
                {"cmdImgThumbnails_1", " Display selected image file(s) as thumbnails "},
                {"cmdImgThumbnails_2", " Display selected image(s) in JavaScript as thumbnails "}};
    for (const auto& t : tips)
        EXPECT_EQ(child<QPushButton>(t.name)->toolTip(), t.tip) << t.name;
    EXPECT_EQ(child<QLabel>("Favicon")->toolTip(), " Use Shift-Click to toggle between Favicon On/Off ");
    EXPECT_EQ(shownCaption(child<QPushButton>("cmdFile1Actions_1")->text()), "Delete Files");
}

// In every mode, each word-captioned button of the mode's panel has a mnemonic
// and no two controls shown at once share one (the menu bar's included); so
// has each entry of the two lists' pop-up menus, unique within its menu. The
// symbol buttons under the Java list are named by their tooltips.
TEST_F(MainWindowTest, PanelButtonsAndPopupEntriesHaveMnemonicsThatDoNotClash) {
    start();
    const struct {
        Mode mode;
        const char* panel;
    } modes[] = {
        {Mode::Image, "panelImg"}, {Mode::BatchTitles, "panelBatch"}, {Mode::BatchDateTime, "panelDateTime"}};
    // Clashes are looked for once per mode, because the same letter may serve in two panels that
    // are never shown together.
    for (const auto& m : modes) {
        SCOPED_TRACE(m.panel);
        state->setMode(m.mode);
        auto* panel = child<QWidget>(m.panel);
        ASSERT_TRUE(panel->isVisibleTo(win.get()));
        for (QAbstractButton* b : panel->findChildren<QAbstractButton*>()) {
            if (b->isVisibleTo(win.get()) && !common::isSymbolCaption(b->text())) {
                // mnemonic() is empty when the text marks no letter: "&Save" gives Alt+S, "Save"
                // gives nothing.
                EXPECT_FALSE(QKeySequence::mnemonic(b->text()).isEmpty()) << b->objectName().toStdString();
            }
        }
        EXPECT_EQ(testing_support::mnemonicClashes(win.get()), QStringList());
    }
    // The loop ends in the date and time mode, so image mode is restored for the checks that
    // follow.
    state->setMode(Mode::Image);
    for (const char* popup : {"m_popupjava", "m_popupfile1"}) {
        for (QAction* a : child<QMenu>(popup)->actions()) {
            if (!a->isSeparator() && !a->text().startsWith("-")) {
                EXPECT_FALSE(QKeySequence::mnemonic(a->text()).isEmpty()) << a->text().toStdString();
            }
        }
    }

    auto* up = child<QPushButton>("cmdList1Function_0");
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(up);
    ASSERT_NE(spoken, nullptr);
    // The spoken name comes without the outer spaces that the tooltip has.
    EXPECT_EQ(spoken->text(QAccessible::Name), "Move the selected file-block UP");
    EXPECT_EQ(up->toolTip(), " Move the selected file-block UP ");
    // Comparing with an empty list makes a failure print the names of the offending controls.
    EXPECT_EQ(testing_support::unnamedSymbolControls(win.get()), QStringList());
}
