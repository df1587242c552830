/*
 * Runs the colour reference window, and the routes that start the colour editor, through the real
 * main window. The first test follows a single reference window from opening to the end of the
 * main window. The others swap the program folder or the program starter in the dialog services,
 * so that a start fails, is only recorded, or really happens.
 */
#include "tests/quorrel/shell/MainWindowFixture.h"

#include "common/SingleInstance.h"
#include "quorrel/colours/ui/ColourReferenceWindow.h"

#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <csignal>
#include <sys/types.h>

using quorrel::ColourReferenceWindow;

TEST_F(MainWindowTest, TheDebugEntryOpensOneColourReference) {
    start();
    QAction* entry = menuEntry("mnuDebug", "Open - Colors Used in Program and Web Layout...");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEnabled());
    entry->trigger();
    // A QPointer turns null when its window is deleted, so the test can tell a deleted window from
    // a hidden one.
    QPointer<ColourReferenceWindow> colours = win->findChild<ColourReferenceWindow*>();
    ASSERT_NE(colours, nullptr);
    EXPECT_TRUE(colours->isVisible());
    EXPECT_EQ(colours->windowTitle(), QStringLiteral(" Font and Back Colors Used in Program and Web"));
    EXPECT_FALSE(colours->isModal());

    // opening it again shows the same window
    entry->trigger();
    EXPECT_EQ(win->findChildren<ColourReferenceWindow*>().size(), 1);

    // closed, it opens afresh with Ctrl+F
    colours->close();
    // Deletion is left as a posted event and no event loop runs here, so it is delivered by hand;
    // without this the old window would still be found below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(colours.isNull());
    win->activateWindow();
    // A shortcut fires only in an active window, hence the wait before Ctrl+F is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
    QTest::keyClick(win.get(), Qt::Key_F, Qt::ControlModifier);
    colours = win->findChild<ColourReferenceWindow*>();
    ASSERT_NE(colours, nullptr);
    EXPECT_TRUE(colours->isVisible());

    // it goes with the main window
    EXPECT_TRUE(win->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(colours.isNull() || !colours->isVisible());
}

TEST_F(MainWindowTest, TheColourReferenceStartsTheColourEditorAndGivesWayToIt) {
    start();
    // A folder that does not exist makes the start fail, whatever is installed on the machine.
    dialogs.services().setProgramFolder(folders.root() + "/no-program-here");
    menuEntry("mnuDebug", "Open - Colors Used in Program and Web Layout...")->trigger();
    QPointer<ColourReferenceWindow> colours = win->findChild<ColourReferenceWindow*>();
    ASSERT_NE(colours, nullptr);

    // the editor cannot start here: that is said, and the window stays as it was
    dialogs->expect(" ERROR !", common::MsgAnswer::Ok);
    QTest::mouseClick(colours->findChild<QPushButton*>("cmdVarnel"), Qt::LeftButton);
    dialogs.verify();
    EXPECT_TRUE(colours->isVisible());

    // the main window's colour editor button closes the reference first
    dialogs->expect(" ERROR !", common::MsgAnswer::Ok);
    QTest::mouseClick(child<QPushButton>("cmdColor"), Qt::LeftButton);
    dialogs.verify();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(colours.isNull());
    dialogs.services().setProgramFolder(testing_support::binFolder());
}

TEST_F(MainWindowTest, EveryWayToTheColourEditorStartsVarnelSilently) {
    start();
    QStringList started;
    dialogs.services().setProgramStarter([&](const QString& program, const QStringList& args, qint64*) {
        // Only the file name is kept, so the entry reads "varnel /silent" wherever the program
        // lies.
        started.append(QFileInfo(program).fileName() + u' ' + args.join(u' '));
        return true;
    });
    const QString expected = QStringLiteral("varnel /silent");
    menuEntry("mnuDebug", "Open - Varnel - an Advanced Color Editor...")->trigger();
    QTest::mouseClick(child<QPushButton>("cmdColor"), Qt::LeftButton);
    // Opened after the cmdColor click, because that button closes an open reference and its
    // cmdVarnel button with it.
    menuEntry("mnuDebug", "Open - Colors Used in Program and Web Layout...")->trigger();
    QTest::mouseClick(win->findChild<ColourReferenceWindow*>()->findChild<QPushButton*>("cmdVarnel"),
                      Qt::LeftButton);
    EXPECT_EQ(started, (QStringList{expected, expected, expected}));
}

TEST_F(MainWindowTest, TheColourEditorButtonStartsTheRealVarnel) {
    start();
    qint64 started = 0;
    dialogs.services().setProgramStarter([&](const QString& program, const QStringList& args, qint64*) {
        return QProcess::startDetached(program, args, QString(), &started);
    });
    // A copy already running would satisfy the wait at the end at once and prove nothing.
    ASSERT_FALSE(common::SingleInstance::isRunning(QStringLiteral("varnel")));
    QTest::mouseClick(child<QPushButton>("cmdColor"), Qt::LeftButton);
    // Must be a real process id: kill() with 0 would signal the test's own process group.
    ASSERT_GT(started, 0);
    // the started program announces itself once its windows are up
    EXPECT_TRUE(
        QTest::qWaitFor([] { return common::SingleInstance::isRunning(QStringLiteral("varnel")); }, 30000));
    ::kill(pid_t(started), SIGTERM);
}
