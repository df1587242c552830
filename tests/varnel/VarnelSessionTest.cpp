/*
 * Runs whole sessions: the picker, the editor window, the splash and the document they share, with
 * every dialog answered from a script. Most tests start a VarnelSession inside this process, send
 * the picker's signals as a user would cause them, and look at the windows and the document
 * afterwards. Settings have to outlive a session, so one test starts two in a row. The last two
 * run separate programs, one to check that it starts and exits, the other to kill it and see what
 * it had already stored.
 */
#include "varnel/ui/VarnelSession.h"
#include "varnel/SchemeFile.h"
#include "varnel/VarnelSettings.h"
#include "varnel/ui/EditorPanel.h"
#include "varnel/ui/MainWindow.h"
#include "varnel/ui/PickerWindow.h"
#include "varnel/ui/SplashWindow.h"

#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace varnel;
using common::MsgAnswer;

namespace {

// folders and dialogs are declared before session, so they exist when it starts and are destroyed
// after it.
class VarnelSessionTest : public ::testing::Test {
protected:
    testing_support::UserFolders folders;
    testing_support::DialogScript dialogs;
    std::unique_ptr<VarnelSession> session;

    void startSession(bool silent) {
        // The new session is built before the assignment destroys an old one. A test that starts
        // twice therefore resets session first, so that the two never overlap.
        session = std::make_unique<VarnelSession>(dialogs.services());
        session->start(silent);
    }
    void TearDown() override {
        if (session) {
            // The changed mark is cleared before the close, so that there is no unsaved work to
            // ask about. A test may also have reset the session already, hence the check for null.
            session->document().setUnsaved(false);
            session->mainWindow()->close();
            session.reset();
        }
    }
};

} // namespace

TEST_F(VarnelSessionTest, SilentStartShowsThePickerAndKeepsTheEditorHidden) {
    startSession(true);
    EXPECT_EQ(session->splash(), nullptr);
    // Windows appear only as events are handled, so the picker is awaited; the editor is checked
    // after that, when it has had the chance to show up wrongly.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(session->picker()));
    EXPECT_FALSE(session->mainWindow()->isVisible());
    EXPECT_FALSE(session->document().unsaved());
    // the picker starts from the editor's first row
    const ShadeRow first = session->mainWindow()->editor()->row(0);
    EXPECT_EQ(session->picker()->red(), first.red);
    EXPECT_EQ(session->picker()->blue(), first.blue);

    // "Store" brings the editor with the colour on its scale and marks the scheme changed
    Q_EMIT session->picker()->storeRequested(51, 102, 204);
    EXPECT_TRUE(session->mainWindow()->isVisible());
    EXPECT_TRUE(session->mainWindow()->paletteShown());
    EXPECT_TRUE(session->document().unsaved());
    EXPECT_FALSE(session->mainWindow()->selectedSlot().has_value());
    // Any of the eleven rows will do, as the row depends on the interval the editor is set to.
    bool placed = false;
    for (int i = 0; i <= 10; ++i)
        placed = placed || session->mainWindow()->editor()->rowColor(i) == colorInteger(51, 102, 204);
    EXPECT_TRUE(placed);
}

TEST_F(VarnelSessionTest, ThePickersExitWithChangesCanBeCancelled) {
    startSession(true);
    QSignalSpy ended(session.get(), &VarnelSession::ended);
    session->document().setUnsaved(true);
    // The first save dialog is cancelled, which must call off the exit as a whole: no ended
    // signal, and the picker stays. verify() comes before the checks so that a dialog that never
    // appeared is reported as such.
    dialogs->expectSaveFile(QString());
    Q_EMIT session->picker()->exitRequested();
    dialogs.verify();
    EXPECT_EQ(ended.count(), 0);
    EXPECT_TRUE(session->picker()->isVisible());

    const QString path = folders.home() + QStringLiteral("/Work.csc");
    dialogs->expectSaveFile(path);
    Q_EMIT session->picker()->exitRequested();
    dialogs.verify();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(session->picker()->isVisible());
    // Reading the file back shows that the scheme was really written before the session ended.
    EXPECT_TRUE(FileOpen(path).ok());
}

TEST_F(VarnelSessionTest, TheNextStartOpensTheLastSchemeAndItsRecentList) {
    const QString path = folders.home() + QStringLiteral("/Brand/Autumn.csc");
    ColorScheme scheme;
    scheme.UserName = QStringLiteral("Ada");
    scheme.FactorBar = 600;
    // Puts a file at the path first so that the Brand folder exists; FileSave then replaces it
    // with the scheme.
    testing_support::writeFile(path);
    ASSERT_TRUE(FileSave(path, scheme).ok);

    startSession(true);
    ASSERT_TRUE(session->mainWindow()->openFile(path));
    // The first session has to be closed and gone before the next start, which can then know the
    // scheme only from what was stored.
    session->mainWindow()->close();
    session.reset();

    startSession(true);
    EXPECT_EQ(session->document().scheme().UserName, "Ada");
    EXPECT_EQ(session->mainWindow()->windowTitle(), versionCaption() + "    [ AUTUMN.CSC ]");
    EXPECT_EQ(session->document().recentFiles(), QStringList{path});
    EXPECT_FALSE(session->document().unsaved());
    // the factor goes back to 1.00 after the start's open
    ColorScheme shown;
    session->mainWindow()->editor()->storeInto(shown);
    // The file holds 600, a factor of 494 / 600 = 0.82, and 494 is a factor of exactly 1.00.
    // storeInto reads the editor's own bar, so this is what the user would see.
    EXPECT_EQ(shown.FactorBar, 494);
}

TEST_F(VarnelSessionTest, AStartWithTheSplashShowsThePickerAfterIt) {
    startSession(false);
    ASSERT_NE(session->splash(), nullptr);
    EXPECT_TRUE(session->splash()->isVisible());
    EXPECT_FALSE(session->picker()->isVisible());
    // The spy is attached before any event loop runs, so a quick splash cannot finish unnoticed.
    QSignalSpy finished(session->splash(), &SplashWindow::finished);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(session->picker()->isVisible());
}

TEST(VarnelProgram, StartsOnItsOwnAndSaysItsVersion) {
    testing_support::UserFolders folders;
    QProcess program;
    program.setProgram(testing_support::binFolder() + QStringLiteral("/varnel"));
    program.setArguments({QStringLiteral("--smoke-test")});
    // The child gets a copy of this process's environment with one addition. The offscreen
    // platform lets it run without a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start();
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    // QUORREL_VERSION has to be a string literal, as it is joined to the text before it at compile
    // time.
    EXPECT_EQ(program.readAllStandardOutput().trimmed(), "Varnel ver." QUORREL_VERSION);
}

// A session killed after it opened one scheme and saved it as another keeps
// both in its recent files, and the folders and titles of the open and the
// save: they were written when they changed, not at an exit that never came.
TEST(VarnelKilled, KeepsWhatItsSessionChanged) {
    testing_support::UserFolders folders;
    const QString opened = folders.home() + QStringLiteral("/Brand/Autumn.csc");
    const QString saved = folders.home() + QStringLiteral("/Other/Winter.csc");
    testing_support::writeFile(opened);
    testing_support::writeFile(saved);
    ASSERT_TRUE(FileSave(opened, ColorScheme()).ok);
    ASSERT_TRUE(QFile::remove(saved)); // its folder stays

    QProcess session;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    session.setProcessEnvironment(env);
    session.start(testing_support::binFolder() + QStringLiteral("/varnel_changed_then_killed"),
                  {opened, saved});
    // The helper prints "changed" once it is done, and the test waits for that word. Killing it
    // earlier would test nothing, as the changes might not have been made yet.
    ASSERT_TRUE(session.waitForReadyRead(60000)) << session.readAllStandardError().toStdString();
    ASSERT_EQ(session.readAllStandardOutput().trimmed(), "changed");
    ASSERT_TRUE(QFileInfo::exists(saved));
    session.kill(); // SIGKILL: nothing runs after it
    ASSERT_TRUE(session.waitForFinished(10000));
    // CrashExit confirms that the process was killed and did not leave by itself, so no exit code
    // of its own can have stored the settings.
    EXPECT_EQ(session.exitStatus(), QProcess::CrashExit);

    // A fresh object starts without the child's values, so all that load() brings comes from what
    // the killed process had stored.
    VarnelSettings kept;
    kept.load();
    // The newest comes first: the save happened after the open. Folders are kept with a closing
    // slash and titles without any folder.
    EXPECT_EQ(kept.RecentFiles, (QStringList{saved, opened}));
    EXPECT_EQ(kept.OpenFolder, folders.home() + QStringLiteral("/Brand/"));
    EXPECT_EQ(kept.LastOpenFileTitle, QStringLiteral("Autumn.csc"));
    EXPECT_EQ(kept.SaveFolder, folders.home() + QStringLiteral("/Other/"));
    EXPECT_EQ(kept.LastSaveFileTitle, QStringLiteral("Winter.csc"));
}
