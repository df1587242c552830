#include "tests/quorrel/shell/MainWindowFixture.h"

#include "quorrel/settings/QuorrelSettings.h"
#include "quorrel/shell/ui/AboutWindow.h"
#include "quorrel/shell/ui/HelpWindow.h"
#include "quorrel/shell/ui/PreferencesWindow.h"
#include "quorrel/shell/ui/SplashWindow.h"

#include <QPointer>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

using namespace quorrel;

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
    EXPECT_TRUE(orientation->isChecked());
    EXPECT_EQ(root->text(), docRoot());
    EXPECT_EQ(server->text(), QStringLiteral("localhost:8080"));

    // the orientation is stored at once, before the window closes
    QTest::mouseClick(orientation, Qt::LeftButton);
    EXPECT_EQ(state->ThumbnailOrientation, 0);
    EXPECT_EQ(quorrel::setting(quorrel::Setting::ThumbnailOrientation), QStringLiteral("0"));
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
    EXPECT_EQ(quorrel::setting(quorrel::Setting::FileInfoFontSize), QStringLiteral("10"));
}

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
    EXPECT_EQ(help->browser()->documentTitle(), QStringLiteral("Quorrel - User Manual"));
    EXPECT_TRUE(help->browser()->toPlainText().contains("Import Data From Javascript"));
    help->close();
    EXPECT_EQ(state->InfoLine.text(), QStringLiteral(" Folder contains 0 Files"));
}

TEST_F(MainWindowTest, MissingManualSaysSo) {
    start();
    dialogs.services().setProgramFolder(folders.root() + "/no-program-here");
    dialogs->expect(" ERROR !", common::MsgAnswer::Ok);
    menuEntry("mnuHelp", "User Manual...")->trigger();
    dialogs.verify();
    dialogs.services().setProgramFolder(testing_support::binFolder());
    auto* help = win->findChild<HelpWindow*>();
    EXPECT_FALSE(help && help->isVisible());
}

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
    QPointer<SplashWindow> alive(splash);
    int finished = 0;
    QObject::connect(splash, &SplashWindow::finished, [&] { ++finished; });
    splash->start();
    EXPECT_EQ(splash->size(), QSize(299, 233));
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash->opacity() == 255; }, 3000));
    EXPECT_EQ(finished, 0); // the four seconds are not over yet
    QTest::mouseClick(splash, Qt::LeftButton);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 1000));
}
