// Every window of the shell, at the default font and at 150 %: nothing
// clipped, nothing outside, no labels or buttons on top of each other. Each
// window leaves a picture in <build>/window-shots/ for a person to look at.
#include "tests/quorrel/shell/MainWindowFixture.h"

#include "quorrel/editing/ui/NewSlideshowWindow.h"
#include "quorrel/settings/QuorrelSettings.h"
#include "quorrel/shell/ui/AboutWindow.h"
#include "quorrel/shell/ui/HelpWindow.h"
#include "quorrel/shell/ui/PreferencesWindow.h"
#include "quorrel/shell/ui/SplashWindow.h"
#include "quorrel/upload/ui/UploadPasswordWindow.h"
#include "quorrel/upload/ui/UploadWindow.h"
#include "tests/support/SpokenNames.h"
#include "tests/support/WindowFit.h"

#include <QAbstractItemView>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <memory>

using namespace quorrel;
using testing_support::saveWindowShot;
using testing_support::ScaledFont;
using testing_support::windowMisfits;

namespace {

// the status a preview leaves: long, and with an address that has no blanks
const QString kPreviewStatus =
    QStringLiteral(" Test-Running:  PHP file as source - Local System Files - Not protected   "
                   "http://localhost:8080/site/slideshow/Summer_Holidays_in_the_Mountains_2024/_tmp_url.php");

} // namespace

class WindowFitTest : public MainWindowTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        font = std::make_unique<ScaledFont>(GetParam() / 100.0);
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        font.reset();
    }
    QString shotName(const QString& window) const {
        return QStringLiteral("quorrel-%1-%2").arg(window).arg(GetParam());
    }
    // the window's faults, and its picture under the name given
    void expectFits(QWidget* window, const QString& name) {
        ASSERT_NE(window, nullptr) << name.toStdString();
        QCoreApplication::processEvents();
        saveWindowShot(window, shotName(name));
        const QStringList faults = windowMisfits(window);
        EXPECT_TRUE(faults.isEmpty())
            << name.toStdString() << " at " << GetParam() << " %:\n  " << faults.join("\n  ").toStdString();
        // what a screen reader says, and the keys a keyboard user reaches the controls with
        EXPECT_EQ(testing_support::unnamedSymbolControls(window), QStringList()) << name.toStdString();
        EXPECT_EQ(testing_support::mnemonicClashes(window), QStringList()) << name.toStdString();
    }

    std::unique_ptr<ScaledFont> font;
};

TEST_P(WindowFitTest, MainWindowInEachMode) {
    start();
    expectFits(win.get(), "main");

    // a long status must not widen its column and push the buttons out
    state->InfoLine.setText(kPreviewStatus);
    expectFits(win.get(), "main-after-preview");

    state->setMode(Mode::BatchDateTime);
    expectFits(win.get(), "batch-datetime");
    state->setMode(Mode::BatchTitles);
    expectFits(win.get(), "batch-titles");
    state->setMode(Mode::Image);
}

TEST_P(WindowFitTest, MainWindowGrowsItsListsWhenMadeLarger) {
    start();
    auto* files = child<QAbstractItemView>("File1");
    auto* java = child<QAbstractItemView>("List1");
    const QSize filesBefore = files->size();
    const QSize javaBefore = java->size();
    win->resize(win->size() + QSize(300, 200));
    QCoreApplication::processEvents();
    EXPECT_GT(files->height(), filesBefore.height());
    EXPECT_GT(java->height(), javaBefore.height());
    EXPECT_GT(files->width() + java->width(), filesBefore.width() + javaBefore.width());
    expectFits(win.get(), "main-larger");
}

TEST_P(WindowFitTest, SmallWindows) {
    start();
    menuEntry("mnuHelp", "About...")->trigger();
    expectFits(win->findChild<AboutWindow*>(), "about");

    menuEntry("mnuHelp", "User Manual...")->trigger();
    expectFits(win->findChild<HelpWindow*>(), "help");

    win->findChild<QAction*>("mnuPreferences")->trigger();
    expectFits(win->findChild<PreferencesWindow*>(), "preferences");
}

TEST_P(WindowFitTest, Splash) {
    auto* splash = new SplashWindow; // deletes itself when it closes
    QPointer<SplashWindow> alive(splash);
    splash->start();
    expectFits(splash, "splash");
    splash->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 1000));
}

// The new slideshow window with a long folder and a title that is in use.
TEST_P(WindowFitTest, NewSlideshowWindow) {
    const QString site = docRoot() + "/a_web_site_with_a_rather_long_name_for_its_folder/slideshow";
    QDir().mkpath(site + "/Summer Holidays in the Mountains 2024");
    saveSetting(Setting::OpenPathImg, site);
    start();
    menuEntry("mnuSlideshow", "Create New Slideshow...")->trigger();
    NewSlideshowWindow* w = NewSlideshowWindow::shown();
    ASSERT_NE(w, nullptr);
    w->titleBox()->setText("Summer Holidays in the Mountains 2024");
    expectFits(w, "new-slideshow-in-use");
    w->titleBox()->setText("Summer Holidays in the Mountains 2025");
    expectFits(w, "new-slideshow");
    w->close();
}

// The upload window (no settings file yet) and the password window.
TEST_P(WindowFitTest, UploadWindows) {
    start();
    UploadSession session;
    auto* upload = new UploadWindow(*state, session, win.get());
    upload->show();
    expectFits(upload, "upload");
    upload->close();
    UploadPasswordWindow password(QString(), win.get());
    password.show();
    expectFits(&password, "upload-password");
    UploadPasswordWindow choose("Choose a password for the upload function (at least 4 characters) :",
                                win.get());
    choose.show();
    expectFits(&choose, "upload-password-choose");
}

INSTANTIATE_TEST_SUITE_P(Fonts, WindowFitTest, ::testing::Values(100, 150),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "At" + std::to_string(info.param);
                         });
