/*
 * Drives the small windows around the main window as a user would, with menu entries, clicks and
 * keys, and checks what they show, store and leave behind. Apart from the splash test, each test
 * calls start() from the fixture first and then works on its win and state. A small window is
 * looked up as a child of win after its menu entry was triggered. Message boxes are announced with
 * expect() before the step that raises them and checked with verify() after it.
 */
#include "tests/quorrel/shell/MainWindowFixture.h"

#include "quorrel/batchtools/DateStamp.h"
#include "quorrel/settings/QuorrelSettings.h"
#include "quorrel/shell/ui/AboutWindow.h"
#include "quorrel/shell/ui/HelpWindow.h"
#include "quorrel/shell/ui/PreferencesWindow.h"
#include "quorrel/shell/ui/SplashWindow.h"

#include <QMap>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <functional>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

using namespace quorrel;

// Covers the two ways a preference is stored: the check boxes act on the click, the server boxes
// wait for "Accept". Both the running state and the settings store are checked, since the one
// serves this run and the other the next.
TEST_F(MainWindowTest, PreferencesStoreTheirSettings) {
    start();
    win->findChild<QAction*>("mnuPreferences")->trigger();
    auto* prefs = win->findChild<PreferencesWindow*>();
    ASSERT_NE(prefs, nullptr);
    EXPECT_TRUE(prefs->isVisible());
    EXPECT_EQ(prefs->windowTitle(), QStringLiteral(" Preferences"));
    auto* orientation = prefs->findChild<QCheckBox*>("chkThumbnailOrientation");
    auto* root = prefs->findChild<QLineEdit*>("txtServerSettings_0");
    auto* server = prefs->findChild<QLineEdit*>("txtServerSettings_1");
    // Checked is the first-run default of 1; the click below turns it into 0.
    EXPECT_TRUE(orientation->isChecked());
    EXPECT_EQ(root->text(), docRoot());
    EXPECT_EQ(server->text(), QStringLiteral("localhost:8080"));

    // the orientation is stored at once, before the window closes
    QTest::mouseClick(orientation, Qt::LeftButton);
    EXPECT_EQ(state->ThumbnailOrientation, 0);
    EXPECT_EQ(quorrel::setting(quorrel::Setting::ThumbnailOrientation), QStringLiteral("0"));
    // The click on the check box must not have written the server boxes along with it, so the
    // store has no entry for the local server yet.
    EXPECT_FALSE(common::SettingsStore::contains("Quorrel", "User", "ApacheLocalServer"));

    QTest::mouseClick(prefs->findChild<QCheckBox*>("chkDebugOn"), Qt::LeftButton);
    EXPECT_TRUE(state->DebugOn);

    root->setText("/srv/www");
    server->setText("127.0.0.1:8099");
    QTest::mouseClick(prefs->findChild<QPushButton*>("cmdAccept"), Qt::LeftButton);
    EXPECT_FALSE(prefs->isVisible());
    // the next preview uses the new values without a restart
    EXPECT_EQ(state->ApacheDocumentRoot, QStringLiteral("/srv/www"));
    EXPECT_EQ(state->ApacheLocalServer, QStringLiteral("127.0.0.1:8099"));
    EXPECT_EQ(quorrel::setting(quorrel::Setting::ApacheDocumentRoot), QStringLiteral("/srv/www"));
    EXPECT_EQ(quorrel::setting(quorrel::Setting::ApacheLocalServer), QStringLiteral("127.0.0.1:8099"));
    // "Accept" must leave a setting this test never touched at its value.
    EXPECT_EQ(quorrel::setting(quorrel::Setting::FileInfoFontSize), QStringLiteral("10"));
}

// Both clicks are sent to the window itself, once at the centre of the label and once near the top
// left corner, so each spot has to close it.
TEST_F(MainWindowTest, AboutShowsItsFourParagraphsAndClosesOnAClick) {
    start();
    QAction* about = menuEntry("mnuHelp", "About...");
    ASSERT_NE(about, nullptr);
    about->trigger();
    auto* w = win->findChild<AboutWindow*>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    const QString info = w->findChild<QLabel*>("lblOpenInfo")->text();
    const QStringList paragraphs = info.split("\n\n");
    // Asserted because the checks below index the list up to paragraph 3.
    ASSERT_EQ(paragraphs.size(), 4);
    EXPECT_EQ(paragraphs[0],
              "The slideshow editor is included in the QUORREL to facilitate building slideshows "
              "for webpages using the JavaScript JaS");
    EXPECT_EQ(paragraphs[3],
              "You are seriously adviced not to use these functions unless you know exactly what "
              "you are doing!");
    EXPECT_TRUE(w->findChild<QLabel*>("lblVersion")->text().startsWith("Version:  "));
    // a click on the text closes it as well as one on the window
    QTest::mouseClick(w, Qt::LeftButton, {}, w->findChild<QLabel*>("lblOpenInfo")->geometry().center());
    EXPECT_FALSE(w->isVisible());
    // The same pointer is used again after closing, so closing must hide the window and not delete
    // it; the menu entry then shows that same object once more.
    about->trigger();
    EXPECT_TRUE(w->isVisible());
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(w->isVisible());
}

TEST_F(MainWindowTest, HelpShowsTheShippedManual) {
    start();
    QAction* manual = menuEntry("mnuHelp", "User Manual...");
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(manual->shortcut(), QKeySequence(Qt::Key_F1));
    manual->trigger();
    auto* help = win->findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), QStringLiteral(" Quorrel Help"));
    // The title comes from the loaded HTML, so an empty or wrong page fails here even though the
    // window itself has opened.
    EXPECT_EQ(help->browser()->documentTitle(), QStringLiteral("Quorrel - User Manual"));
    EXPECT_TRUE(help->browser()->toPlainText().contains("Import Data From Javascript"));
    help->close();
    // Closing the help must leave the main window's info line with its usual folder text.
    EXPECT_EQ(state->InfoLine.text(), QStringLiteral(" Folder contains 0 Files"));
}

// Pointing the program folder at a path that does not exist makes the manual impossible to find,
// and an error box must take the place of the help window.
TEST_F(MainWindowTest, MissingManualSaysSo) {
    start();
    dialogs.services().setProgramFolder(folders.root() + "/no-program-here");
    dialogs->expect(" ERROR !", common::MsgAnswer::Ok);
    menuEntry("mnuHelp", "User Manual...")->trigger();
    dialogs.verify();
    // The real program folder is put back once the error has been seen, so that the rest of the
    // fixture's life does not run with the false one.
    dialogs.services().setProgramFolder(testing_support::binFolder());
    auto* help = win->findChild<HelpWindow*>();
    // Either outcome will do: the window was never created, or it exists but stays hidden.
    EXPECT_FALSE(help && help->isVisible());
}

// The same trick with the program folder, this time for a button that starts a separate program:
// the click must end in an error box and not pass silently.
TEST_F(MainWindowTest, MissingCompanionProgramSaysWhereItWasExpected) {
    start();
    dialogs.services().setProgramFolder(folders.root() + "/no-program-here");
    dialogs->expect(" ERROR !", common::MsgAnswer::Ok);
    QTest::mouseClick(child<QPushButton>("cmdColor"), Qt::LeftButton);
    dialogs.verify();
    dialogs.services().setProgramFolder(testing_support::binFolder());
}

TEST(SplashWindow, FadesInAndHandsOverOnAClick) {
    auto* splash = new SplashWindow; // deletes itself when it closes
    // A QPointer turns null when its object is deleted, which lets the end of the test watch the
    // deletion without touching freed memory.
    QPointer<SplashWindow> alive(splash);
    int finished = 0;
    QObject::connect(splash, &SplashWindow::finished, [&] { ++finished; });
    splash->start();
    EXPECT_EQ(splash->size(), QSize(299, 233));
    EXPECT_TRUE(splash->isVisible());
    // The wait runs the event loop, which the fade needs in order to advance; a plain sleep would
    // leave the opacity where it was.
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash->opacity() == 255; }, 3000));
    EXPECT_EQ(finished, 0); // the four seconds are not over yet
    QTest::mouseClick(splash, Qt::LeftButton);
    // The count is read directly after the click, so the signal has to come from the click itself
    // and not from the timeout.
    EXPECT_EQ(finished, 1);
    // The deletion may come later than the close, so the event loop gets up to a second for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 1000));
}

namespace {

// how far two centres lie apart; odd sizes put a centre half a pixel off
int distance(QPoint a, QPoint b) {
    // Adds the horizontal and the vertical offset: centres 3 apart across and 1 down give 4.
    return (a - b).manhattanLength();
}
// The largest sum of both offsets that still counts as centred: 2 across and 2 down pass, 3 across
// and 2 down do not.
constexpr int kCentred = 4;

} // namespace

// Frame geometry is compared throughout, as it includes the title bar and borders that the user
// sees as part of the window.
TEST_F(MainWindowTest, WindowsOpenCentredWhereTheUserLooks) {
    start();
    // The available area leaves out task bars and the like, so it can be smaller than the screen.
    const QRect screen = win->screen()->availableGeometry();
    // the main window stands centred on the screen, or at its top left where it is larger
    const QRect main = win->frameGeometry();
    if (main.width() <= screen.width() && main.height() <= screen.height())
        EXPECT_LE(distance(main.center(), screen.center()), kCentred);
    else
        EXPECT_TRUE(screen.contains(main.topLeft()));

    // the small windows stand centred on the main window
    win->move(screen.topLeft() + QPoint(40, 30));
    // Moved and resized so that the centre of the main window normally differs from that of the
    // screen; otherwise a window centred on the wrong one of the two could pass.
    win->resize(600, 400);
    // Lets the move and the resize take effect before any window is placed by them.
    QCoreApplication::processEvents();
    menuEntry("mnuHelp", "About...")->trigger();
    auto* about = win->findChild<AboutWindow*>();
    ASSERT_NE(about, nullptr);
    EXPECT_LE(distance(about->frameGeometry().center(), win->frameGeometry().center()), kCentred);
    win->findChild<QAction*>("mnuPreferences")->trigger();
    auto* prefs = win->findChild<PreferencesWindow*>();
    ASSERT_NE(prefs, nullptr);
    EXPECT_LE(distance(prefs->frameGeometry().center(), win->frameGeometry().center()), kCentred);

    // the help takes nearly the whole screen, centred on it
    menuEntry("mnuHelp", "User Manual...")->trigger();
    auto* help = win->findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_LE(distance(help->frameGeometry().center(), screen.center()), kCentred);
    // Being centred is not enough for a window this large: its whole frame must also fit on the
    // screen.
    EXPECT_TRUE(screen.contains(help->frameGeometry()));
}

// The keys go to the child that would have the focus, such as the help's text browser or a line
// edit, so a child that swallowed Esc or Enter would make the test fail.
TEST_F(MainWindowTest, EscClosesTheSmallWindowsAndEnterAcceptsThePreferences) {
    start();
    menuEntry("mnuHelp", "About...")->trigger();
    auto* about = win->findChild<AboutWindow*>();
    ASSERT_NE(about, nullptr);
    QTest::keyClick(about, Qt::Key_Escape);
    EXPECT_FALSE(about->isVisible());

    menuEntry("mnuHelp", "User Manual...")->trigger();
    auto* help = win->findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    QTest::keyClick(help->browser(), Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());

    // Enter in a box presses "Accept": the window closes and stores what was typed
    win->findChild<QAction*>("mnuPreferences")->trigger();
    auto* prefs = win->findChild<PreferencesWindow*>();
    ASSERT_NE(prefs, nullptr);
    auto* server = prefs->findChild<QLineEdit*>("txtServerSettings_1");
    server->setText("127.0.0.1:8111");
    QTest::keyClick(server, Qt::Key_Return);
    EXPECT_FALSE(prefs->isVisible());
    // The value has to reach the running state through the key alone, without a click on the
    // button.
    EXPECT_EQ(state->ApacheLocalServer, QStringLiteral("127.0.0.1:8111"));
    // Esc closes it as well
    win->findChild<QAction*>("mnuPreferences")->trigger();
    // The window closed with Enter is the same object that opens again here, so the pointer found
    // earlier still holds.
    EXPECT_TRUE(prefs->isVisible());
    QTest::keyClick(prefs->findChild<QLineEdit*>("txtServerSettings_0"), Qt::Key_Escape);
    EXPECT_FALSE(prefs->isVisible());
}

TEST_F(MainWindowTest, MenusHaveUniqueMnemonicsAndTheUsualShortcuts) {
    start();
    // every entry of the menu bar and of each menu can be reached with Alt and
    // a letter, and no letter is taken twice in one bar or menu
    std::function<void(const QString&, const QList<QAction*>&)> check = [&](const QString& where,
                                                                            const QList<QAction*>& actions) {
        // A new map for each call, because a letter only has to be unique within its own bar or
        // menu; File and Help may both use the same one.
        QMap<QChar, QString> taken;
        for (QAction* a : actions) {
            // Separators and hidden entries cannot be reached with a letter, so they need none and
            // take none.
            if (a->isSeparator() || !a->isVisible())
                continue;
            const QString text = a->text();
            const qsizetype at = text.indexOf(QRegularExpression("&[^&]"));
            if (at < 0) {
                ADD_FAILURE() << where.toStdString() << ": no mnemonic in \"" << text.toStdString() << '"';
            } else {
                // Alt and a letter work regardless of case, so "&Save" and "E&Sc" would clash on
                // s.
                const QChar key = text.at(at + 1).toLower();
                EXPECT_FALSE(taken.contains(key))
                    << where.toStdString() << ": '" << QString(key).toStdString() << "' in \""
                    << text.toStdString() << "\" and \"" << taken.value(key).toStdString() << '"';
                // The caption is kept with the letter so that a later clash can name both entries.
                taken.insert(key, text);
            }
            // Goes down into submenus by calling itself, which is why check is a std::function and
            // not a plain auto lambda. An entry without a mnemonic is reported too, but its
            // submenu is still searched.
            if (a->menu())
                check(shownCaption(text), a->menu()->actions());
        }
    };
    check("menu bar", win->menuBar()->actions());

    const struct {
        const char* menu;
        const char* caption;
        QKeySequence keys;
    } shortcuts[] = {
        {"mnuFile", "Save Slideshow Project...", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"mnuFile", "Exit...", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"mnuHelp", "User Manual...", QKeySequence(Qt::Key_F1)},
        {"mnuSlideshow", "Open Sllideshow Layout Editor...", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"mnuDebug", "Open - Colors Used in Program and Web Layout...", QKeySequence(Qt::CTRL | Qt::Key_F)},
        {"mnuDebug", "Open - Varnel - an Advanced Color Editor...", QKeySequence(Qt::CTRL | Qt::Key_G)},
    };
    for (const auto& s : shortcuts) {
        QAction* a = menuEntry(s.menu, s.caption);
        ASSERT_NE(a, nullptr) << s.caption;
        EXPECT_EQ(a->shortcut(), s.keys) << s.caption;
    }
    // no key sequence does two things
    QMap<QString, QString> bound;
    // Takes in every action below the main window, not just those in the menus: when two actions
    // share a key sequence, Qt treats it as ambiguous and triggers neither.
    for (QAction* a : win->findChildren<QAction*>()) {
        if (a->shortcut().isEmpty())
            continue;
        // The text form serves as the map key, so the same combination always lands on the same
        // entry.
        const QString keys = a->shortcut().toString();
        EXPECT_FALSE(bound.contains(keys)) << keys.toStdString() << ": " << a->text().toStdString() << " and "
                                           << bound.value(keys).toStdString();
        bound.insert(keys, a->text());
    }
}

// First shows that the clock is running, then that a time typed by the user survives its next
// tick.
TEST_F(MainWindowTest, NewDateAndTimeFollowTheClockUntilTheUserTypes) {
    start();
    state->setMode(Mode::BatchDateTime);
    auto* time = child<QLineEdit>("txtNewTime");
    auto* date = child<QLineEdit>("txtNewDate");
    auto* clock = win->findChild<QTimer*>("tmrNewDateTime");
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(date->text(), stampDateText(QDate::currentDate()));
    EXPECT_FALSE(time->text().contains("UTC"));
    const QString first = time->text();
    // Waits for the text to differ rather than for a given time, so it does not matter when within
    // a second the test begins.
    EXPECT_TRUE(QTest::qWaitFor([&] { return time->text() != first; }, 5000));

    time->clear();
    // Sent as key presses because setText() does not make a QLineEdit emit textEdited, its signal
    // for changes made by the user.
    QTest::keyClicks(time, "12:00:00");
    win->setFocus(); // the user has typed and moved on
    // Created after the typing, so that a tick from before it cannot satisfy the wait.
    QSignalSpy ticks(clock, &QTimer::timeout);
    // Without a full tick in between, the check below would pass even if the clock did overwrite
    // the text.
    ASSERT_TRUE(ticks.wait(3000));
    EXPECT_EQ(time->text(), QStringLiteral("12:00:00"));
}

TEST_F(MainWindowTest, AnAddressNoBrowserOpensIsGivenToOpenByHand) {
    start();
    QStringList asked;
    dialogs.services().setAddressOpener([&](const QString& a) {
        asked << a;
        return false; // no browser here
    });
    dialogs->expect(" ERROR !", common::MsgAnswer::Ok);
    menuEntry("mnuDebug", "Open - Background Color Gradients...")->trigger();
    // Exactly one attempt and one message; both lists are indexed at 0 below, hence the asserts.
    ASSERT_EQ(asked.size(), 1);
    ASSERT_EQ(dialogs->shown().size(), 1);
    EXPECT_TRUE(dialogs->shown()[0].text.startsWith("No web browser could be started."));
    // The message must end with the very address that was tried, so that the user can copy it into
    // a browser.
    EXPECT_TRUE(dialogs->shown()[0].text.endsWith(asked[0]));
    dialogs.verify();
}
