/*
 * Closes the main window with unsaved changes, with an undo pending and in batch mode, then checks
 * the result of close(), the settings and the scratch folder. The tests set flags on the shared
 * state object instead of making real edits. Dialog answers are queued before close() runs, since
 * the questions come up inside that call.
 */
#include "tests/quorrel/shell/MainWindowFixture.h"

#include "quorrel/project/DebugViewer.h"
#include "quorrel/settings/QuorrelSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

using namespace quorrel;
using common::MsgAnswer;

TEST_F(MainWindowTest, ClosingWithUnsavedChangesAnsweredNoClosesWithoutSaving) {
    const QString folder = slideshowFolder("unsaved", {"a.jpg"});
    quorrel::saveSetting(quorrel::Setting::OpenPathImg, folder);
    start();
    state->ss.Path = folder + "/";
    testing_support::writeFile(folder + "/_tmp_url.php", "<?php");
    testing_support::writeFile(folder + "/_tmp_url.htm", "<html>");
    testing_support::writeFile(debugViewerFile(12), "debug text");
    state->SlideshowModified = true;
    // Overwrites the setting after start() with a marker. If closing stored the open folder in
    // spite of the No, the marker would be gone.
    quorrel::saveSetting(quorrel::Setting::OpenPathImg, "/stored-before");

    dialogs->expect(
        " CHANGES NOT SAVED !", MsgAnswer::No,
        "The modifications to this slideshow have not been saved!     \n\nDo you want to save them now?");
    EXPECT_TRUE(win->close());
    dialogs.verify();
    EXPECT_EQ(quorrel::setting(quorrel::Setting::OpenPathImg),
              QStringLiteral("/stored-before")); // nothing saved
    EXPECT_FALSE(QFileInfo::exists(folder + "/_tmp_url.php"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/_tmp_url.htm"));
    EXPECT_FALSE(QFileInfo::exists(debugViewerFile(12)));
    EXPECT_FALSE(QFileInfo::exists(quorrel::scratchFolder()));
}

TEST_F(MainWindowTest, ClosingAfterABatchRenameCanBeCancelled) {
    start();
    state->UndoPending = true;
    const QString text = "If you close the program now, you will NOT be able to use      \n"
                         "the undo function to cancel the changes later.";
    dialogs->expect(" WARNING !", MsgAnswer::Cancel, text);
    EXPECT_FALSE(win->close());
    // Dismissed, a box left without a choice, has to count as Cancel: close() returns false and
    // the scratch folder stays for the running program.
    dialogs->expect(" WARNING !", MsgAnswer::Dismissed, text);
    EXPECT_FALSE(win->close());
    dialogs.verify();
    EXPECT_TRUE(win->isVisible());
    EXPECT_TRUE(QFileInfo(quorrel::scratchFolder()).isDir());

    dialogs->expect(" WARNING !", MsgAnswer::Ok, text);
    EXPECT_TRUE(win->close());
    dialogs.verify();
    EXPECT_FALSE(QFileInfo::exists(quorrel::scratchFolder()));
}

TEST_F(MainWindowTest, ClosingInBatchModeStoresTheBatchFolders) {
    const QString batch = folders.root() + "/batch";
    QDir().mkpath(batch);
    quorrel::saveSetting(quorrel::Setting::OpenPathBatch, batch);
    start();
    QTest::mouseClick(child<QPushButton>("cmdImageMode"), Qt::LeftButton);
    // Opened after the switch to batch mode, so the stored value has to move from batch to
    // batch/sub; a close that stored nothing would leave batch there.
    const QString sub = batch + "/sub";
    QDir().mkpath(sub);
    win->openFolder(sub);
    state->SlideshowModified = true; // not asked about outside image mode
    EXPECT_TRUE(win->close());
    EXPECT_EQ(quorrel::setting(quorrel::Setting::OpenPathBatch), sub);
}
