/*
 * Opens the splash, preferences, about and help windows for real and checks them the way a user
 * meets them: place, size, texts, keys and closing. Child widgets are looked up by object name, so
 * those names are a contract between the windows and these tests. The preferences tests share a
 * fixture in which one ColorScheme is both the source of the dialog's texts and the place they
 * return to. The last test shows three of the windows again under enlarged fonts. A running
 * QApplication and a screen are needed throughout.
 */
#include "varnel/ui/AboutDialog.h"
#include "varnel/ui/HelpWindow.h"
#include "varnel/ui/PreferencesDialog.h"
#include "varnel/ui/SplashWindow.h"

#include "tests/support/SpokenNames.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowFit.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace varnel;

namespace {

// The macro must expand to a string literal, because QStringLiteral accepts nothing else.
const QString Version = QStringLiteral(QUORREL_VERSION);

// a window stands centred on the screen's free area (odd sizes put a centre half a pixel off)
void expectCentredOnScreen(QWidget* w) {
    // The available geometry leaves out taskbars and panels, while frameGeometry() includes the
    // title bar. The distance is |dx| + |dy|, so 2 pixels off both ways passes and 3 with 2 fails.
    const QRect screen = w->screen()->availableGeometry();
    EXPECT_LE((w->frameGeometry().center() - screen.center()).manhattanLength(), 4)
        << w->objectName().toStdString();
}

// a window the user cannot resize
void expectFixedSize(QWidget* w) {
    // Qt fixes a window's size by making its minimum and maximum equal; the default limits differ
    // and would fail here.
    EXPECT_EQ(w->minimumSize(), w->maximumSize()) << w->objectName().toStdString();
}

} // namespace

TEST(VarnelSplash, FadesInThenStaysAndHandsOver) {
    SplashWindow splash;
    // Both spies are attached before start(), otherwise the first opacity value of 0 could go
    // unrecorded.
    QSignalSpy steps(&splash, &SplashWindow::opacityChanged);
    QSignalSpy finished(&splash, &SplashWindow::finished);
    splash.start();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    expectFixedSize(&splash);
    expectCentredOnScreen(&splash);
    EXPECT_EQ(splash.findChild<QLabel*>("lblVersion")->text(), QStringLiteral("version ") + Version);
    EXPECT_TRUE(testing_support::windowMisfits(&splash).isEmpty())
        << testing_support::windowMisfits(&splash).join('\n').toStdString();

    // wait() runs the event loop in which the fade advances, for at most 15 seconds. It counts
    // only a signal emitted after the call, so the splash must not have finished during the checks
    // above.
    ASSERT_TRUE(finished.wait(15000));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_FALSE(splash.isVisible());

    QList<int> seen;
    // Each record holds the arguments of one emission, the opacity being the first. as_const keeps
    // the loop from detaching the list.
    for (const QList<QVariant>& step : std::as_const(steps))
        seen.append(step.first().toInt());
    QList<int> expected = {0}; // transparent when it first shows
    for (int k = 1; k <= 19; ++k)
        expected.append(13 * k); // 13, 26, ..., 247
    // A twentieth step of 13 would give 260, so the fade ends on 255 instead. That makes 21
    // values, and comparing whole lists also catches a repeated or skipped step.
    expected.append(255);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(splash.opacityValue(), 255);
}

namespace {

// Members are destroyed in reverse order: the spy goes first, then the dialog, and the scheme the
// dialog writes to goes last. Keep the declarations in this order. The three raw pointers belong
// to the dialog.
class VarnelPreferences : public ::testing::Test {
protected:
    ColorScheme scheme;
    std::unique_ptr<PreferencesDialog> dialog;
    std::unique_ptr<QSignalSpy> edits;
    QPlainTextEdit* description = nullptr;
    QLineEdit* userName = nullptr;
    QLineEdit* initials = nullptr;

    void SetUp() override {
        scheme.SchemeDescription = QStringLiteral("Autumn site\r\nwarm browns");
        scheme.UserName = QStringLiteral("Ann Example");
        // The small e tells loaded text from typed text: it must be shown and stored as it is,
        // although typing gives capitals.
        scheme.Initials = QStringLiteral("Ae");
        dialog = std::make_unique<PreferencesDialog>(scheme);
        // Attached before show(), so an edit wrongly reported while the window opens would be
        // counted too.
        edits = std::make_unique<QSignalSpy>(dialog.get(), &PreferencesDialog::edited);
        description = dialog->findChild<QPlainTextEdit*>("txtPref_1");
        userName = dialog->findChild<QLineEdit*>("txtPref_0");
        initials = dialog->findChild<QLineEdit*>("txtPref_2");
        // A fatal failure in SetUp() skips the test body, which uses these pointers unchecked.
        ASSERT_TRUE(description && userName && initials);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
};

} // namespace

TEST_F(VarnelPreferences, ShowsTheSchemesAuthorInformation) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral(" Preferences"));
    EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    expectFixedSize(dialog.get());
    expectCentredOnScreen(dialog.get());
    EXPECT_TRUE(testing_support::windowMisfits(dialog.get()).isEmpty())
        << testing_support::windowMisfits(dialog.get()).join('\n').toStdString();
    for (const QString label : {"Description:", "User name:", "Initials:"}) {
        bool found = false;
        for (QLabel* l : dialog->findChildren<QLabel*>())
            found = found || l->text() == label;
        EXPECT_TRUE(found) << label.toStdString();
    }
    EXPECT_EQ(dialog->findChild<QPushButton*>("cmdAccept")->text(), QStringLiteral("Accept"));
    // the box shows the stored line break as one
    EXPECT_EQ(description->toPlainText(), QStringLiteral("Autumn site\nwarm browns"));
    // A carriage return and line feed taken as two breaks would give three blocks here.
    EXPECT_EQ(description->document()->blockCount(), 2);
    EXPECT_EQ(userName->text(), QStringLiteral("Ann Example"));
    EXPECT_EQ(initials->text(), QStringLiteral("Ae"));
    // filling the boxes is no edit
    EXPECT_EQ(edits->size(), 0);
}

TEST_F(VarnelPreferences, TypedInitialsAreCapitalsAndMarkTheSchemeEdited) {
    initials->clear();
    QTest::keyClicks(initials, QStringLiteral("ab"));
    EXPECT_EQ(initials->text(), QStringLiteral("AB"));
    // The total leaves no room for clear(), which empties the box without counting as an edit.
    EXPECT_EQ(edits->size(), 2); // one per typed key
    // pasted text too
    initials->insert(QStringLiteral("cd"));
    EXPECT_EQ(initials->text(), QStringLiteral("ABCD"));

    // the other boxes keep what is typed as it is typed
    edits->clear();
    QTest::keyClicks(userName, QStringLiteral("s"));
    QTest::keyClicks(description, QStringLiteral("x"));
    EXPECT_EQ(edits->size(), 2);
    EXPECT_EQ(userName->text(), QStringLiteral("Ann Examples"));
    // the scheme follows at once: a program that ends with the window open saves what was typed
    EXPECT_EQ(scheme.UserName, QStringLiteral("Ann Examples"));
    EXPECT_EQ(scheme.Initials, QStringLiteral("ABCD"));
}

TEST_F(VarnelPreferences, EveryWayOfClosingKeepsTheTexts) {
    // New text goes in at the cursor, so it has to stand after "browns" first.
    description->moveCursor(QTextCursor::End);
    QTest::keyClick(description, Qt::Key_Return); // a new line, not "Accept"
    QTest::keyClicks(description, QStringLiteral("and gold"));
    EXPECT_TRUE(dialog->isVisible());
    // setText() emits textChanged but not textEdited, so a dialog that followed typing alone would
    // lose this name on closing.
    userName->setText(QStringLiteral("Bo Sample"));
    // Esc is no way to discard: the texts go into the scheme all the same
    QTest::keyClick(initials, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    // The box separates lines with a bare line feed; the scheme gets both characters back, for the
    // loaded break and the added one alike.
    EXPECT_EQ(scheme.SchemeDescription, QStringLiteral("Autumn site\r\nwarm browns\r\nand gold"));
    EXPECT_EQ(scheme.UserName, QStringLiteral("Bo Sample"));
    EXPECT_EQ(scheme.Initials, QStringLiteral("Ae"));

    // opened again, it shows the scheme as it is now
    scheme.UserName = QStringLiteral("Cy Changed");
    dialog->show();
    // The box still held "Bo Sample" from the last closing, so show() must have read the scheme
    // again.
    EXPECT_EQ(userName->text(), QStringLiteral("Cy Changed"));
    // Enter in a one-line box presses "Accept"
    userName->setText(QStringLiteral("By Enter"));
    QTest::keyClick(userName, Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(scheme.UserName, QStringLiteral("By Enter"));

    // and the window's close button
    dialog->show();
    initials->setText(QStringLiteral("CB"));
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(scheme.Initials, QStringLiteral("CB"));
}

TEST(VarnelAbout, ShowsVersionAndPurposeAndCloses) {
    AboutDialog about;
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    EXPECT_EQ(about.windowTitle(), QStringLiteral(" About Varnel"));
    EXPECT_TRUE(about.windowFlags() & Qt::WindowStaysOnTopHint);
    expectFixedSize(&about);
    expectCentredOnScreen(&about);
    EXPECT_TRUE(testing_support::windowMisfits(&about).isEmpty())
        << testing_support::windowMisfits(&about).join('\n').toStdString();

    auto* title = about.findChild<QLabel*>("lblTitle");
    EXPECT_EQ(title->text(), QStringLiteral("Varnel ver. ") + Version);
    // QFontInfo describes the font really used after matching, whereas title->font() is the one
    // asked for. The family therefore depends on what is installed, but the size does not.
    const QFontInfo font(title->font());
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    // 15.75 points are 21 pixels at 96 dpi.
    EXPECT_DOUBLE_EQ(title->font().pointSizeF(), 15.75);
    EXPECT_TRUE(QStringList({"Tahoma", "DejaVu Sans", "Liberation Sans"}).contains(font.family()))
        << font.family().toStdString();
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(0x80, 0x00, 0x00));

    const QString info = about.findChild<QLabel*>("lblInfo")->text();
    const QStringList paragraphs = info.split(QStringLiteral("\n\n"));
    // Fatal on a mismatch, because the paragraphs are indexed below.
    ASSERT_EQ(paragraphs.size(), 4) << info.toStdString();
    EXPECT_EQ(paragraphs[0],
              "This application is intended to assist you managing color usage in your web design.");
    EXPECT_EQ(paragraphs[1], "Grab color information from any pixel on your screen. Store the color in an "
                             "advanced editor for flexible adjustment of colors.");
    EXPECT_EQ(paragraphs[2], "Up to 10 colors can be saved in a color palette and later loaded into Varnel "
                             "facilitating consistent usage of colors on your web pages.");
    const QStringList contact = paragraphs[3].split('\n');
    ASSERT_EQ(contact.size(), 2);
    EXPECT_EQ(contact[0], "Suggestions and ideas to:");
    EXPECT_FALSE(contact[1].trimmed().isEmpty());

    auto* close = about.findChild<QPushButton*>("cmdClose");
    EXPECT_EQ(close->text(), QStringLiteral("Close"));
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
    // The same dialog is shown again, so Esc is tried apart from the button.
    about.show();
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
}

TEST(VarnelHelp, ShowsTheShippedPageNearlyFullScreen) {
    HelpWindow help;
    help.showHelp();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    EXPECT_EQ(help.windowTitle(), QStringLiteral("WebBrowser"));
    EXPECT_EQ(help.browser()->source(), QUrl::fromLocalFile(HelpWindow::helpPagePath()));
    const QString text = help.browser()->toPlainText();
    for (const QString topic : {"Preferences", "Export Palette as GIMP Palette...",
                                "Export Palette as CSS...", "Import GIMP Palette..."})
        EXPECT_TRUE(text.contains(topic)) << topic.toStdString();
    EXPECT_TRUE(help.browser()->openExternalLinks());

    const QRect screen = help.screen()->availableGeometry();
    // On a screen 1920 wide the window must be wider than 1440.
    EXPECT_GT(help.width(), screen.width() * 3 / 4);
    EXPECT_GT(help.height(), screen.height() * 3 / 4);
    EXPECT_TRUE(screen.contains(help.geometry()));
    // made small, it keeps half the screen
    help.resize(100, 100);
    // The minimum size overrides the request: on a screen 1920 wide, 100 becomes at least 960.
    EXPECT_GE(help.width(), screen.width() / 2);
    EXPECT_GE(help.height(), screen.height() / 2);

    // The key goes to the browser inside, so it has to get from there to the window.
    QTest::keyClick(help.browser(), Qt::Key_Escape);
    EXPECT_FALSE(help.isVisible());
}

TEST(VarnelHelp, MissingPageIsSaidInTheWindow) {
    testing_support::UserFolders folders;
    const QString missing = folders.root() + QStringLiteral("/manual/varnel_help.htm");
    HelpWindow help;
    // No show() is called here: showPage() must open the window even when the page is absent.
    help.showPage(missing);
    EXPECT_TRUE(help.isVisible());
    const QString text = help.browser()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("cannot be found"))) << text.toStdString();
    EXPECT_TRUE(text.contains(missing)) << text.toStdString();
}

// The small windows keep every text whole on a desktop with larger fonts.
TEST(VarnelFrameWindows, FitTheirTextsAtLargerFonts) {
    for (const double factor : {1.0, 1.5, 2.0}) {
        // Declared ahead of the windows, so they are built under the scaled font and destroyed
        // before it goes.
        testing_support::ScaledFont font(factor);
        ColorScheme scheme;
        scheme.SchemeDescription = QStringLiteral("one\r\ntwo\r\nthree\r\nfour");
        PreferencesDialog prefs(scheme);
        AboutDialog about;
        SplashWindow splash;
        // The list type is spelled out because three different pointer types give the compiler no
        // common one to deduce.
        for (QWidget* w : std::initializer_list<QWidget*>{&prefs, &about, &splash}) {
            w->show();
            const QStringList misfits = testing_support::windowMisfits(w);
            EXPECT_TRUE(misfits.isEmpty()) << factor << " " << misfits.join('\n').toStdString();
            // Comparing with an empty list makes a failure print the offending entries.
            EXPECT_EQ(testing_support::unnamedSymbolControls(w), QStringList());
            EXPECT_EQ(testing_support::mnemonicClashes(w), QStringList());
            w->hide();
        }
    }
}
