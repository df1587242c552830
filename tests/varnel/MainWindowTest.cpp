/*
 * Drives the main window through its widgets as a user would, then checks the result in the
 * widgets, the scheme document, the clipboard and files on disk. A colour travels from the
 * editor's row 0 through its marker into the current tab, so the tab and the last clicked box
 * decide where it lands. Dialogs are scripted: the answer is queued before the action that opens
 * the dialog, and verify() comes afterwards. The document is shared between test and window, so a
 * test can change it directly, but the widgets then need refresh(). Its unsaved flag is often
 * cleared midway, so that the next check sees only the step that follows.
 */
#include "varnel/ui/MainWindow.h"
#include "varnel/Contrast.h"
#include "varnel/PaletteOps.h"
#include "varnel/SchemeFile.h"
#include "varnel/ui/AboutDialog.h"
#include "varnel/ui/EditorPanel.h"
#include "varnel/ui/HelpWindow.h"
#include "varnel/ui/PreferencesDialog.h"

#include "tests/support/SpokenNames.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace varnel;
using common::MsgAnswer;

namespace {

// Members are built from top to bottom and destroyed in reverse, so their order matters. The
// folders exist before storedSettings() runs, and the window, declared last, goes before the
// document it edits and the dialog script whose services it was given.
class VarnelMainWindowTest : public ::testing::Test {
protected:
    testing_support::UserFolders folders;
    testing_support::DialogScript dialogs;
    SchemeDocument document{SchemeDocument::storedSettings()};
    std::unique_ptr<MainWindow> win;

    // isVisible() is false for a child of a window that is not shown, so the window has to be up
    // before a test starts. If the wait fails, the ASSERT makes GoogleTest skip the test body,
    // while TearDown still runs.
    void SetUp() override {
        win = std::make_unique<MainWindow>(dialogs.services(), document);
        win->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
    }
    // Also runs after a test stopped early at an ASSERT, so it cannot rely on the state the test
    // left behind. The flag has to be cleared before the window goes.
    void TearDown() override {
        document.setUnsaved(false); // closing asks nothing
        win.reset();
    }

    // Searches the whole object tree below the window, by type and object name. A miss is recorded
    // as a failure but null is still returned, so a caller that uses the result at once depends on
    // the name being right.
    template <typename T> T* child(const QString& name) {
        T* found = win->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QAction* action(const QString& name) { return child<QAction>(name); }
    QTabWidget* tabs() { return child<QTabWidget>(QStringLiteral("SSTab1")); }
    QString status() { return child<QLabel>(QStringLiteral("StatusBar1_Panel1"))->text(); }

    // The editor shows the colour in row 0 and its marker, then the marker is clicked.
    void useColour(int r, int g, int b) {
        win->editor()->setCurrentColor(r, g, b);
        auto* sample = child<QLabel>(QStringLiteral("lblSample_0"));
        auto* marker = child<QWidget>(QStringLiteral("lblUsed_0"));
        // The marker may still be visible from an earlier call. The sample is clicked only when
        // the marker has yet to be brought up.
        if (!marker->isVisible())
            QTest::mouseClick(sample, Qt::LeftButton);
        // A failed ASSERT leaves only this helper; the calling test goes on and may report further
        // failures that follow from this one.
        ASSERT_TRUE(marker->isVisible());
        QTest::mouseClick(marker, Qt::LeftButton);
    }
    // Sends a press without a release, so the slot has to act on the press itself. Slots count
    // from 1 here, while FinalColors counts from 0: lblFinal_2 belongs to FinalColors[1].
    void pressSlot(int n, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
        QTest::mousePress(child<QLabel>(QStringLiteral("lblFinal_%1").arg(n)), button, mods);
    }
    QString schemePath(const QString& name) { return folders.home() + u'/' + name; }
};

} // namespace

// Colours taken over on the palette tab fill the free slots in order. Once the slots are used up,
// a further colour is refused with a status text and the palette stays as it was.
TEST_F(VarnelMainWindowTest, RowsGoToThePaletteUntilItIsFull) {
    action(QStringLiteral("mnuHidePalette"))->trigger();
    EXPECT_FALSE(child<QWidget>(QStringLiteral("SSTab1"))->isVisible());
    useColour(51, 102, 204);
    // using a row shows the palette again
    EXPECT_TRUE(action(QStringLiteral("mnuShowPalette"))->isChecked());
    EXPECT_FALSE(action(QStringLiteral("mnuHidePalette"))->isChecked());
    EXPECT_TRUE(tabs()->isVisible());
    EXPECT_TRUE(document.unsaved());
    EXPECT_TRUE(child<QLabel>(QStringLiteral("lblFinal_1"))->isVisible());
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtFinal_1"))->text(), " 3366CC ");
    // The decimal box of a slot has the slot number plus 10, so txtFinal_11 belongs to slot 1.
    // Values are padded to three digits: 51 becomes 051.
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtFinal_11"))->text(), " 051, 102, 204");
    EXPECT_FALSE(child<QLabel>(QStringLiteral("lblFinal_2"))->isVisible());

    // Slot 1 is already taken, so the loop starts at 1 and fills just the slots that remain. The
    // factor 10 * i gives the rows different colours.
    for (int i = 1; i < PaletteSlots; ++i)
        useColour(10 * i, 20, 30);
    EXPECT_TRUE(child<QLabel>(QStringLiteral("lblFinal_10"))->isVisible());
    // Copied after the last free slot is filled, so the comparison below shows that the refused
    // colour replaced nothing.
    const ColorScheme full = document.scheme();
    useColour(1, 2, 3);
    EXPECT_EQ(status(), kPaletteFullText);
    EXPECT_EQ(document.scheme().FinalColors, full.FinalColors);
}

// Slot 1 is blue and slot 2 is red throughout. The later steps build on the earlier ones: the
// descriptions typed here are the texts the web element lists show further down.
TEST_F(VarnelMainWindowTest, SlotsAreRemovedDescribedAndSelected) {
    useColour(0, 0, 255);
    useColour(255, 0, 0);
    // Both colours have set the flag by now. Clearing it means that the check after the cancelled
    // removal can only be met by the removal attempt.
    document.setUnsaved(false);

    // Shift-press asks first; even a cancelled removal marks the scheme changed
    dialogs->expect(QStringLiteral("Remove Color"), MsgAnswer::Cancel,
                    QStringLiteral("Do you really wish to remove this color from the palette?     "));
    pressSlot(2, Qt::LeftButton, Qt::ShiftModifier);
    dialogs.verify();
    EXPECT_TRUE(document.unsaved());
    EXPECT_TRUE(child<QLabel>(QStringLiteral("lblFinal_2"))->isVisible());

    // right button: the legend editor, its answer shown in the status line
    dialogs->expectInput(QStringLiteral("Color Legend Editor"), QStringLiteral("Footer"));
    pressSlot(1, Qt::RightButton);
    dialogs->expectInput(QStringLiteral("Color Legend Editor"), QStringLiteral("Header"));
    pressSlot(2, Qt::RightButton);
    dialogs.verify();
    // The typed answer is given a blank on both sides: Header is shown as " Header ". The status
    // line holds the later of the two answers.
    EXPECT_EQ(status(), " Header ");

    // a plain press puts the slot's colour on the scale
    win->editor()->setCurrentColor(1, 1, 1);
    pressSlot(1);
    EXPECT_EQ(win->selectedSlot(), 1);
    bool found = false;
    // Rows run from 0 to 10. Blue may turn up in any of them, so the check does not depend on how
    // the scale is laid out.
    for (int i = 0; i <= 10; ++i)
        found = found || win->editor()->rowColor(i) == colorInteger(0, 0, 255);
    EXPECT_TRUE(found);

    // the web elements: by description and by code, a pick selects the same slot in both
    tabs()->setCurrentIndex(MainWindow::WebElementsTab);
    auto* upper = child<QListWidget>(QStringLiteral("lstWebElements_0"));
    auto* lower = child<QListWidget>(QStringLiteral("lstWebElements_1"));
    // The lists hold one entry for each shown slot, in slot order: row 0 is slot 1 and row 1 is
    // slot 2. An ASSERT is used because item(0) and item(1) are dereferenced below.
    ASSERT_EQ(upper->count(), 2);
    EXPECT_TRUE(upper->item(0)->text().startsWith(QStringLiteral("Footer = 0000FF")));
    EXPECT_TRUE(lower->item(0)->text().startsWith(QStringLiteral("0000FF = Footer")));
    upper->setCurrentRow(1);
    // Item views receive their mouse events on the viewport, and visualItemRect() gives viewport
    // coordinates, so the click goes there and not to the list widget itself.
    QTest::mouseClick(upper->viewport(), Qt::LeftButton, {}, upper->visualItemRect(upper->item(1)).center());
    EXPECT_TRUE(lower->item(1)->isSelected());
    EXPECT_FALSE(lower->item(0)->isSelected());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "FF0000");
    EXPECT_EQ(win->selectedSlot(), 2);
    // The labels show the copied code split up: FF0000 reads as FF 00 00 and as 255, 0, 0. The
    // decimal form has no zero padding here, unlike the palette's own boxes.
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblClipBoard_0"))->text(), "FF 00 00");
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblClipBoard_1"))->text(), "255, 0, 0");

    // OK removes the slot: hidden, white, gone from the lists
    tabs()->setCurrentIndex(MainWindow::PaletteTab);
    dialogs->expect(QStringLiteral("Remove Color"), MsgAnswer::Ok);
    pressSlot(2, Qt::LeftButton, Qt::ShiftModifier);
    dialogs.verify();
    EXPECT_FALSE(child<QLabel>(QStringLiteral("lblFinal_2"))->isVisible());
    EXPECT_EQ(document.scheme().FinalColors[1].Color, ColorWhite);
    tabs()->setCurrentIndex(MainWindow::WebElementsTab);
    EXPECT_EQ(upper->count(), 1);
}

// The box shows " 3366CC " with blanks around it, but the clipboard receives the six digits alone.
TEST_F(VarnelMainWindowTest, APaletteTextBoxCopiesItsCode) {
    useColour(51, 102, 204);
    // Cleared so that text left from an earlier step cannot satisfy the check. The same is done
    // again before the decimal box is clicked.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(child<QLineEdit>(QStringLiteral("txtFinal_1")), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "3366CC");
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblClipBoard_0"))->text(), "33 66 CC");
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblClipBoard_1"))->text(), "51, 102, 204");
    // the decimal box does not read as a code: nothing is copied
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(child<QLineEdit>(QStringLiteral("txtFinal_11")), Qt::LeftButton);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

// On the link and text tabs the last clicked box is the target. Its name picks the foreground or
// background, its number picks the sample, and the hex and decimal boxes serve equally well.
TEST_F(VarnelMainWindowTest, SamplesTakeRowsOnlyAfterABoxWasClicked) {
    tabs()->setCurrentIndex(MainWindow::LinkTab);
    document.setUnsaved(false);
    // The whole scheme is compared, so a colour used without a target must not slip into the
    // palette slots either.
    const ColorScheme before = document.scheme();
    useColour(0, 0, 0);
    EXPECT_EQ(document.scheme(), before);
    EXPECT_FALSE(document.unsaved());

    // sample 1 (normal): black on white; sample 2 (hover): white on black
    QTest::mouseClick(child<QLineEdit>(QStringLiteral("txtLinkForeColorHex_1")), Qt::LeftButton);
    useColour(0, 0, 0);
    EXPECT_TRUE(document.unsaved());
    QTest::mouseClick(child<QLineEdit>(QStringLiteral("txtLinkBackColor_1")), Qt::LeftButton);
    useColour(255, 255, 255);
    QTest::mouseClick(child<QLineEdit>(QStringLiteral("txtLinkForeColor_2")), Qt::LeftButton);
    useColour(255, 255, 255);
    QTest::mouseClick(child<QLineEdit>(QStringLiteral("txtLinkBackColorHex_2")), Qt::LeftButton);
    useColour(0, 0, 0);
    // These boxes have one blank in front and none behind, while the palette's hex boxes have one
    // on both sides.
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtLinkForeColorHex_1"))->text(), " 000000");
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtLinkBackColor_1"))->text(), " 255, 255, 255");
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblLinkContrast_1"))->text(), contrastText(0, ColorWhite));
    // If contrastText() gave an empty string, the comparison above would pass with a blank label;
    // this check rules that out.
    EXPECT_FALSE(child<QLabel>(QStringLiteral("lblLinkContrast_1"))->text().isEmpty());

    // pressing the normal sample shows its hover partner's colours until released
    auto* sample = child<QLabel>(QStringLiteral("lblLinkColor_1"));
    EXPECT_EQ(sample->palette().color(QPalette::Window), QColor(Qt::white));
    QTest::mousePress(sample, Qt::LeftButton);
    // Window is the background and WindowText the lettering. Sample 2 is white on black, so the
    // press turns sample 1 from black on white into the reverse.
    EXPECT_EQ(sample->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(sample->palette().color(QPalette::WindowText), QColor(Qt::white));
    QTest::mouseRelease(sample, Qt::LeftButton);
    EXPECT_EQ(sample->palette().color(QPalette::Window), QColor(Qt::white));

    // switching tabs forgets the target
    tabs()->setCurrentIndex(MainWindow::TextTab);
    // Copied after the tab change, so a difference in the text samples could only come from the
    // next useColour().
    const ColorScheme linked = document.scheme();
    useColour(9, 9, 9);
    EXPECT_EQ(document.scheme().TextSamples, linked.TextSamples);
    QTest::mouseClick(child<QLineEdit>(QStringLiteral("txtBackColorHex_5")), Qt::LeftButton);
    useColour(9, 9, 9);
    // Box number 5 writes to TextSamples[4], as the samples are counted from 1 on screen and from
    // 0 in the scheme.
    EXPECT_EQ(document.scheme().TextSamples[4].BackHexText, " 090909");
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblTextColor_5"))->palette().color(QPalette::Window),
              QColor(9, 9, 9));
}

// Takes one scheme through Save As, a refused open, Save and a reopen. The steps share the same
// file, so their order matters.
TEST_F(VarnelMainWindowTest, SaveAsOpenAndTheRecentFiles) {
    useColour(51, 102, 204);
    const QString path = schemePath(QStringLiteral("Site Colours.csc"));
    dialogs->expectSaveFile(path);
    action(QStringLiteral("mnuSaveAs"))->trigger();
    dialogs.verify();
    ASSERT_TRUE(QFile::exists(path)); // the name keeps its letter case
    EXPECT_FALSE(document.unsaved());
    // The caption shows the file name in capitals, although the file on disk and the path in the
    // recent list keep their case.
    EXPECT_EQ(win->windowTitle(), versionCaption() + "    [ SITE COLOURS.CSC ]");
    QAction* recent = action(QStringLiteral("RecentFileItem_2"));
    EXPECT_TRUE(recent->isVisible());
    EXPECT_EQ(recent->data().toString(), path);

    // a damaged file is refused by name and line; the open scheme stays
    const QString damaged = schemePath(QStringLiteral("damaged.csc"));
    testing_support::writeFile(damaged, "short\r\n");
    const ColorScheme before = document.scheme();
    dialogs->expectOpenFiles({damaged});
    // The refusal is a dialog of its own, so two answers are queued before the action: the file
    // choice and then the message.
    dialogs->expect(QStringLiteral(" Open Color Scheme"), MsgAnswer::Ok);
    action(QStringLiteral("mnuOpen"))->trigger();
    // Two dialogs were queued but one entry is expected: the file choice is not listed in shown(),
    // only the message.
    ASSERT_EQ(dialogs->shown().size(), 1);
    EXPECT_TRUE(dialogs->shown()[0].text.contains(QStringLiteral("damaged.csc")));
    dialogs.verify();
    EXPECT_EQ(document.scheme(), before);
    EXPECT_EQ(win->windowTitle(), versionCaption() + "    [ SITE COLOURS.CSC ]");

    // Save writes back to the same file; reopening it from the recent list gives the palette back
    useColour(200, 10, 10);
    // No answer is queued, because the document already has a file and Save needs no dialog.
    action(QStringLiteral("mnuSave"))->trigger();
    EXPECT_FALSE(document.unsaved());
    // Reads the file directly, without the window, so the check covers what was really written.
    // Slot 2 holds the new colour: 200 is C8 and 10 is 0A.
    const SchemeFileRead saved = FileOpen(path);
    ASSERT_TRUE(saved.ok()) << saved.message.toStdString();
    EXPECT_EQ(saved.scheme->FinalColors[1].HexText, " C80A0A ");
    // Empties the palette, and refresh() carries that to the widgets. The text found after
    // reopening therefore has to come from the file.
    document.scheme() = ColorScheme{};
    win->refresh();
    recent->trigger();
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtFinal_2"))->text(), " C80A0A ");
}

// The scheme has no file yet, so closing with changes asks for a name. An empty path stands for a
// cancelled dialog and must stop the close; a real path saves first and then lets the window go.
TEST_F(VarnelMainWindowTest, ClosingWithChangesOffersSaveAsAndCancelKeepsTheWindow) {
    // Connected before the first close, so a signal sent by the cancelled attempt would be counted
    // too.
    QSignalSpy exiting(win.get(), &MainWindow::exiting);
    useColour(51, 102, 204);
    dialogs->expectSaveFile(QString()); // cancelled
    EXPECT_FALSE(win->close());
    dialogs.verify();
    EXPECT_TRUE(win->isVisible());
    EXPECT_TRUE(document.unsaved());
    EXPECT_EQ(exiting.count(), 0);

    const QString path = schemePath(QStringLiteral("kept.csc"));
    dialogs->expectSaveFile(path);
    EXPECT_TRUE(win->close());
    dialogs.verify();
    EXPECT_EQ(exiting.count(), 1);
    EXPECT_TRUE(FileOpen(path).ok());
}

// The description is stored with blanks around it, exported without them and given them back on
// import: " Links " becomes Links in the file and " Links " again in the slot.
TEST_F(VarnelMainWindowTest, ThePaletteIsExportedAndImported) {
    useColour(51, 102, 204);
    dialogs->expectInput(QStringLiteral("Color Legend Editor"), QStringLiteral("Links"));
    pressSlot(1, Qt::RightButton);
    const QString gpl = schemePath(QStringLiteral("site.gpl"));
    const QString css = schemePath(QStringLiteral("site.css"));
    dialogs->expectSaveFile(gpl);
    action(QStringLiteral("mnuExportGimp"))->trigger();
    dialogs->expectSaveFile(css);
    action(QStringLiteral("mnuExportCss"))->trigger();
    dialogs.verify();
    // Each value is padded to three columns, so 51 is written with a blank in front. A tab
    // separates the values from the name.
    EXPECT_TRUE(testing_support::UserFolders::readAll(gpl).contains(" 51 102 204\tLinks"));
    EXPECT_TRUE(testing_support::UserFolders::readAll(css).contains("--palette-1: #3366CC;"));

    // into an empty palette: the colour and its name come back
    document.scheme() = ColorScheme{};
    win->refresh();
    // Cleared so that the flag seen after the import was set by the import itself.
    document.setUnsaved(false);
    dialogs->expectOpenFiles({gpl});
    action(QStringLiteral("mnuImportGimp"))->trigger();
    dialogs.verify();
    EXPECT_TRUE(document.unsaved());
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtFinal_1"))->text(), " 3366CC ");
    EXPECT_EQ(document.scheme().FinalColors[0].Description, " Links ");

    // a damaged palette is named and changes nothing
    const QString bad = schemePath(QStringLiteral("bad.gpl"));
    testing_support::writeFile(bad, "not a palette\n");
    const ColorScheme before = document.scheme();
    dialogs->expectOpenFiles({bad});
    dialogs->expect(QStringLiteral("Import GIMP Palette"), MsgAnswer::Ok);
    action(QStringLiteral("mnuImportGimp"))->trigger();
    dialogs.verify();
    EXPECT_EQ(document.scheme(), before);
}

TEST_F(VarnelMainWindowTest, MenusAndTabsHaveTheirTexts) {
    EXPECT_TRUE(win->windowTitle().startsWith(QStringLiteral("Varnel ver.")));
    const QStringList captions = {"Stored Colors", "Link", "Text", "Web Elements"};
    const QStringList panel = {" Color palette for Page Elements",
                               " Color palette for Links (Normal & Hover)",
                               " Color palette for Text (Forecolor & Backcolor)"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tabs()->tabText(i), captions[i]);
        tabs()->setCurrentIndex(i);
        // The fourth tab has a caption but no entry in panel, so the index must stop at 2.
        if (i < 3) {
            EXPECT_EQ(child<QLabel>(QStringLiteral("StatusBar1_Panel2"))->text(), panel[i]);
        }
    }
    EXPECT_EQ(action(QStringLiteral("mnuOpen"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(action(QStringLiteral("mnuShowPalette"))->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(action(QStringLiteral("mnuHidePalette"))->shortcut(), QKeySequence(Qt::Key_F3));
    // F3 narrows the window, F4 widens it again
    const int wide = win->width();
    action(QStringLiteral("mnuHidePalette"))->trigger();
    EXPECT_LT(win->width(), wide);
    action(QStringLiteral("mnuShowPalette"))->trigger();
    EXPECT_GE(win->width(), wide);
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblLinkColor_1"))->text(), " Normal ab");
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblLinkColor_2"))->text(), " Hover abc");
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtLinkBackColorHex_2"))->toolTip(), " Hover Backcolor ");
    // the editor's "!" buttons say their tooltips; no two controls share a mnemonic
    EXPECT_EQ(testing_support::unnamedSymbolControls(win.get()), QStringList());
    EXPECT_EQ(testing_support::mnemonicClashes(win.get()), QStringList());
}

// The windows are found as children of the main window. Typing alone already marks the document
// unsaved; the initials reach the scheme in capitals once the dialog is accepted.
TEST_F(VarnelMainWindowTest, PreferencesAboutAndHelpOpenFromTheMenusAndGoWithTheWindow) {
    document.setUnsaved(false);
    action(QStringLiteral("mnuPreferences"))->trigger();
    QPointer<PreferencesDialog> preferences = win->findChild<PreferencesDialog*>();
    ASSERT_FALSE(preferences.isNull());
    EXPECT_TRUE(preferences->isVisible());
    auto* initials = preferences->findChild<QLineEdit*>(QStringLiteral("txtPref_2"));
    ASSERT_NE(initials, nullptr);
    QTest::keyClicks(initials, QStringLiteral("jd"));
    EXPECT_TRUE(document.unsaved());
    QTest::mouseClick(preferences->findChild<QPushButton*>(QStringLiteral("cmdAccept")), Qt::LeftButton);
    EXPECT_EQ(document.scheme().Initials, "JD");

    action(QStringLiteral("mnuAbout"))->trigger();
    // A QPointer becomes null when its object is deleted, so the checks at the end hold whether
    // closing hides this window or destroys it.
    QPointer<AboutDialog> about = win->findChild<AboutDialog*>();
    ASSERT_FALSE(about.isNull());
    EXPECT_TRUE(about->isVisible());
    action(QStringLiteral("mnuHelp"))->trigger();
    QPointer<HelpWindow> help = win->findChild<HelpWindow*>();
    ASSERT_FALSE(help.isNull());
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), "WebBrowser");

    // The typed initials have set the flag. Left set, it would make close() ask for a file name,
    // and no answer is queued for that.
    document.setUnsaved(false);
    EXPECT_TRUE(win->close());
    EXPECT_TRUE(about.isNull() || !about->isVisible());
    EXPECT_TRUE(help.isNull() || !help->isVisible());
}
