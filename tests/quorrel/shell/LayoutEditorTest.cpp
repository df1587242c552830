/*
 * Drives the layout editor through the real main window and checks where each choice ends up: in
 * the settings, in state->values, in the page and style sheet of the slideshow, and in the main
 * window's small preview. Most tests import a slideshow first, as the editor refuses to open
 * without one, then open the editor and play the user's picks with choose(). A pick is stored at
 * once, the page files follow with the save button, and the display time reaches the script with
 * the next project save. Settings outlive the window, so a test can imitate a later run by
 * dropping window and state and starting again.
 */
#include "tests/quorrel/shell/MainWindowFixture.h"

#include "common/TextFile.h"
#include "common/ui/Twips.h"
#include "quorrel/editing/ui/ImagePropertiesWindow.h"
#include "quorrel/editing/ui/LayoutEditorWindow.h"
#include "quorrel/editing/ui/PictureWindows.h"
#include "quorrel/settings/QuorrelSettings.h"
#include "quorrel/shell/ui/PreferencesWindow.h"
#include "tests/support/SlideshowMaker.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTreeWidget>

using namespace quorrel;
using common::MsgAnswer;
using testing_support::entryLine;

// The folder member is set by openSlideshow() or by the test itself. It ends with a slash, because
// file names are appended to it directly.
class LayoutEditorTest : public MainWindowTest {
protected:
    void openSlideshow() {
        folder = startInSlideshow("Layout", {"a.jpg", "b.png"}, {entryLine("a.jpg", "One", true)});
        importSlideshow();
    }
    // A closed editor can still be a child of the main window, so the visible one is looked for.
    // EXPECT is used because ASSERT cannot stand in a function that returns a value; the caller
    // may therefore receive null.
    LayoutEditorWindow* openEditor() {
        menuEntry("mnuSlideshow", "Open Sllideshow Layout Editor...")->trigger();
        LayoutEditorWindow* editor = nullptr;
        for (auto* e : win->findChildren<LayoutEditorWindow*>())
            if (e->isVisible())
                editor = e;
        EXPECT_NE(editor, nullptr);
        return editor;
    }
    // Qt emits activated() only for a user's choice, not for setCurrentIndex(). Without the emit
    // the list would show the new entry but the editor would not act on it.
    void choose(LayoutEditorWindow* e, LayoutEditorWindow::List list, int index) {
        QComboBox* c = e->list(list);
        c->setCurrentIndex(index);
        Q_EMIT c->activated(index); // as a user's choice
    }
    QStringList pageLines() const {
        return common::splitLines(common::readTextFile(folder + "_jas.php").text);
    }
    QString folder;
};

TEST_F(LayoutEditorTest, ChoicesAreStoredAndSaveAndCloseWritesThePageFiles) {
    openSlideshow();
    LayoutEditorWindow* e = openEditor();
    EXPECT_EQ(e->windowTitle(), " Edit Slideshow Layout");
    EXPECT_EQ(e->list(LayoutEditorWindow::Columns)->currentIndex(), 0);
    EXPECT_EQ(e->box(0)->text(), " Summer");
    EXPECT_EQ(e->box(7)->text(), " Slideshow is NOT PROTECTED (DoubleClick to change)");

    // The legend width follows the image width: one pick changes both settings and moves the
    // legend's own list to the same entry.
    choose(e, LayoutEditorWindow::Width, 0);
    EXPECT_EQ(quorrel::setting(quorrel::Setting::MaximumImageWidth), "660px");
    EXPECT_EQ(quorrel::setting(quorrel::Setting::LegendWidthValue), "660px");
    EXPECT_EQ(e->list(LayoutEditorWindow::LegendWidth)->currentIndex(), 0);
    choose(e, LayoutEditorWindow::SubtitleColour, 8);
    EXPECT_EQ(quorrel::setting(quorrel::Setting::TitleColorHexValue), "#FF8B8B");
    // The index counts from zero, so entry 2 means three columns and selects the style sheet
    // jas_3-col.css.
    choose(e, LayoutEditorWindow::Columns, 2);
    EXPECT_EQ(e->box(3)->text(), " jas_3-col.css");
    choose(e, LayoutEditorWindow::LegendColour, 4);
    // Entry 4 stands for five seconds, stored in milliseconds: (4 + 1) * 1000 = 5000.
    choose(e, LayoutEditorWindow::Time, 4);
    EXPECT_EQ(state->values.DisplayInterval, "5000");
    // setText() does not emit textEdited(), so the signal is sent by hand for the editor to take
    // the text as typed.
    e->box(0)->setText("Autumn");
    Q_EMIT e->box(0)->textEdited("Autumn");
    // The leading blank and the special character are deliberate: the page must show the text
    // without the blank and with the character as an HTML entity.
    e->box(1)->setText(" Leaves \u00E6");
    Q_EMIT e->box(1)->textEdited(" Leaves \u00E6");
    choose(e, LayoutEditorWindow::Gradient, 3);
    e->toggleDirection();
    e->toggleCopyright(); // the line had the sign: it goes, one blank stays
    EXPECT_EQ(e->box(2)->text(), " Ann");
    // The second toggle brings the sign back, so the saved page is expected to hold it as an
    // entity before the name.
    e->toggleCopyright();
    EXPECT_EQ(e->box(2)->text(), " \u00A9 Ann");

    QTest::mouseClick(e->saveButton(), Qt::LeftButton);
    EXPECT_FALSE(e->isVisible());
    const QStringList page = common::splitLines(state->ss.PHPtext);
    // The checks below address lines by position, so the page must keep its 43 lines; a line added
    // to or lost from the template shifts them.
    ASSERT_EQ(page.size(), 43);
    EXPECT_EQ(page[5], "<title>Autumn</title>");
    EXPECT_EQ(page[8], "@import url(\"_layout/jas_3-col.css\")");
    // The R in both names comes from toggleDirection(); entry 3 alone gives the green pictures
    // without it.
    EXPECT_EQ(page[16], "<!--Img=gradientR_green.jpg-->");
    EXPECT_EQ(page[17], "<!--Bgr=backgroundR_gradient_green.jpg-->");
    EXPECT_EQ(page[21], "Leaves &aelig;");
    EXPECT_EQ(page[24], "&copy; Ann");
    // Read from disk, unlike the page text above, and from the style sheet that belongs to the
    // chosen three columns. Each value stands directly before a comment that names its setting.
    const QString css =
        QString::fromLatin1(testing_support::UserFolders::readAll(folder + "_layout/jas_3-col.css"));
    EXPECT_TRUE(css.contains("#960000;/*LegendColorHexValue_G*/"));
    EXPECT_TRUE(css.contains("#FF8B8B;}/*TitleColorHexValue_G SUBTITLE*/"));
    EXPECT_TRUE(css.contains("660px;/*LegendWidthValue_G*/"));

    // the display time reaches _jas.js with the next write
    menuEntry("mnuFile", "Save Slideshow Project...")->trigger();
    EXPECT_TRUE(
        testing_support::UserFolders::readAll(folder + "_jas.js").contains("timeForSlideInSlideshow : 5000"));

    // reopened, the stored choices are selected
    LayoutEditorWindow* again = openEditor();
    EXPECT_EQ(again->list(LayoutEditorWindow::SubtitleColour)->currentIndex(), 8);
    EXPECT_EQ(again->list(LayoutEditorWindow::Columns)->currentIndex(), 2);
    again->exitWithoutSaving();
}

// Leaving by the exit button takes back the gradient in both the values and the settings. The
// legend colour was stored when it was picked and stays, and the page file is not written.
TEST_F(LayoutEditorTest, ExitRestoresTheGradientButKeepsOtherChoices) {
    openSlideshow();
    LayoutEditorWindow* e = openEditor();
    choose(e, LayoutEditorWindow::Gradient, 3);
    EXPECT_EQ(state->values.BackgroundGradientJpg, "background_gradient_green.jpg");
    e->toggleDirection();
    EXPECT_EQ(e->directionLabel()->text(), "Reverse");
    EXPECT_EQ(state->values.BackgroundGradientImageJpg, "gradientR_green.jpg");
    // Entry 1 is #000000, the value still expected in the settings after leaving.
    choose(e, LayoutEditorWindow::LegendColour, 1);
    // Taken after the choices and before leaving, so the comparison at the end shows that exiting
    // does not write the page.
    const QByteArray pageBefore = testing_support::UserFolders::readAll(folder + "_jas.php");
    QTest::mouseClick(e->exitButton(), Qt::LeftButton);
    EXPECT_EQ(state->values.BackgroundGradientJpg, "background_gradient.jpg");
    EXPECT_EQ(quorrel::setting(quorrel::Setting::BackgroundGradientImageJpg), "gradient.jpg");
    EXPECT_EQ(quorrel::setting(quorrel::Setting::LegendColorHexValue), "#000000");
    EXPECT_EQ(testing_support::UserFolders::readAll(folder + "_jas.php"), pageBefore);
}

TEST_F(LayoutEditorTest, ProtectionFromTheEditor) {
    openSlideshow();
    LayoutEditorWindow* e = openEditor();
    dialogs->expect(" ACTIVATE PASSWORD PROTECTION !", MsgAnswer::Ok);
    e->protectAction()->trigger();
    dialogs.verify();
    // The include must be the very first text of the page. It is in the file as soon as the action
    // returns, without the save button.
    EXPECT_TRUE(testing_support::UserFolders::readAll(folder + "_jas.php")
                    .startsWith("<?php include(\"../login.txt\"); ?>"));
    EXPECT_FALSE(e->protectAction()->isEnabled());
    // Removing the protection asks nothing, so no dialog answer is queued.
    e->unprotectAction()->trigger();
    EXPECT_FALSE(testing_support::UserFolders::readAll(folder + "_jas.php").contains("login.txt"));
    EXPECT_EQ(e->box(7)->text(), " Slideshow is NOT PROTECTED (DoubleClick to change)");
    e->exitWithoutSaving();
}

// Text files and pictures below _vti_ folders must stay out of the grid; notes.txt and
// _vti_cnf/d.jpg are there to prove it.
TEST_F(LayoutEditorTest, ImagePropertiesListsEveryPictureOfTheTree) {
    openSlideshow();
    testing_support::writeFile(folder + "notes.txt", "text");
    QDir().mkpath(folder + "thumbs");
    QDir().mkpath(folder + "_vti_cnf");
    // Qt writes no GIF: a header is all the reader looks at
    testing_support::writeFile(folder + "thumbs/c.gif", QByteArray("GIF89a\x1e\x00\x14\x00\xf7\x00\x00", 13));
    // The two pictures get sizes of their own, with width and height different, so swapped columns
    // or rows would show.
    QImage(40, 10, QImage::Format_RGB32).save(folder + "a.jpg", "JPEG");
    QImage(12, 34, QImage::Format_RGB32).save(folder + "b.png", "PNG");
    QImage(5, 5, QImage::Format_RGB32).save(folder + "_vti_cnf/d.jpg", "JPEG");

    LayoutEditorWindow* e = openEditor();
    QTest::mouseClick(e->imageInfoButton(), Qt::LeftButton);
    EXPECT_EQ(e->imageInfoButton()->text(), "Exit Image Info");
    ImagePropertiesWindow* w = e->imageProperties();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), " Image Properties");
    QStringList rows;
    for (int i = 0; i < w->grid()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* r = w->grid()->topLevelItem(i);
        // The cells carry padding: the name ends with a blank and the numbers begin with one,
        // hence "a.jpg | 40| 10". Column 1 is left out of the comparison.
        rows << r->text(0) + "|" + r->text(2) + "|" + r->text(3);
    }
    // the folder's own pictures, then those of its sub-folders (_layout and thumbs), never _vti_ ones
    ASSERT_EQ(rows.size(), 4);
    // Compared as a set, so the order of the two does not matter, only that the folder's own
    // pictures come before those of its sub-folders.
    EXPECT_EQ(QSet<QString>(rows.begin(), rows.begin() + 2),
              (QSet<QString>{"a.jpg | 40| 10", "b.png | 12| 34"}));
    // The GIF header gives each size low byte first: 1e 00 is 30 and 14 00 is 20. The array was
    // built with an explicit length of 13, because a plain C string would end at the first zero
    // byte.
    EXPECT_TRUE(rows.contains("c.gif | 30| 20"));
    EXPECT_TRUE(rows.contains("background_gradient.jpg | 16| 1000"));

    // The exact match needs the blank after the name that the cell carries. first() requires a
    // hit, which the rows checked above ensure.
    w->rowClicked(w->grid()->findItems("c.gif ", Qt::MatchExactly).first());
    ASSERT_EQ(win->pictures()->windows().size(), 1);
    EXPECT_EQ(win->pictures()->windows().first()->windowTitle(), "c.gif");
    // The same button opens and closes the list, and its caption tells which comes next.
    QTest::mouseClick(e->imageInfoButton(), Qt::LeftButton);
    EXPECT_EQ(e->imageInfoButton()->text(), "Show Image Info");
    e->exitWithoutSaving();
}

TEST_F(LayoutEditorTest, MainPreviewNeedsALoadedSlideshow) {
    // The window is started without an import, so the click on the preview must bring the message
    // instead of the editor.
    start();
    dialogs->expect(" SLIDESHOW NOT LOADED", MsgAnswer::Ok,
                    "Please complete loading a slideshow before opening the Layout Editor...");
    QTest::mouseClick(child<QLabel>("ImgGradient_main"), Qt::LeftButton);
}

TEST_F(LayoutEditorTest, ItsPreferencesEntryOpensThePreferences) {
    openSlideshow();
    LayoutEditorWindow* e = openEditor();
    ASSERT_NE(e, nullptr);
    // Checked beforehand, so that the window found below is known to come from the menu entry. It
    // is looked up below the main window, not below the editor.
    EXPECT_EQ(win->findChild<PreferencesWindow*>(), nullptr);
    auto* entry = e->findChild<QAction*>("mnuPreferences");
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    auto* prefs = win->findChild<PreferencesWindow*>();
    ASSERT_NE(prefs, nullptr);
    EXPECT_TRUE(prefs->isVisible());
    EXPECT_EQ(prefs->windowTitle(), QStringLiteral(" Preferences"));
    // the editor stays open beside them
    EXPECT_TRUE(e->isVisible());
    e->exitWithoutSaving();
}

namespace {
// the main window's preview is drawn at half the editor's size
int halfOfTwips(int twips) {
    return int(common::tw(twips) * 0.5 + 0.5);
}
// Loads the untouched template for comparison with a label's pixmap. QImage compares size and
// pixels, so the preview has to hold the picture unscaled.
QImage templatePicture(const QString& name) {
    return QImage(testing_support::binFolder() + "/css/" + name);
}
} // namespace

TEST_F(LayoutEditorTest, MainPreviewShowsTheStoredLayoutThenThePageOfAnImport) {
    using quorrel::Setting;
    // what the layout editor stored in an earlier run
    quorrel::saveSetting(Setting::DisplayTimePerSlideIndex, "4");
    // The settings have to be in place before start(), which fills state->values and the preview
    // from them.
    quorrel::saveSetting(Setting::MaximumImageWidth, "900px");
    quorrel::saveSetting(Setting::LegendWidthValue, "900px");
    quorrel::saveSetting(Setting::SelectedGradientIndex, "7");
    quorrel::saveSetting(Setting::BackgroundGradientImageJpg, "gradient_fall.jpg");
    quorrel::saveSetting(Setting::BackgroundGradientJpg, "background_gradient_fall.jpg");
    quorrel::saveSetting(Setting::NumberOfColumns, "3");
    quorrel::saveSetting(Setting::LegendColorHexValue, "#960000");
    // a slideshow whose page names another gradient
    folder = testing_support::makeSlideshow(docRoot() + "/site/slideshow/Blue", {"a.jpg"},
                                            {entryLine("a.jpg", "One", true)});
    common::TextFileRead page = common::readTextFile(folder + "_jas.php");
    // The new gradient differs from the stored one, so the preview shows which source it follows:
    // gradient_fall from the settings before the import, gradient_blue from the page after it.
    page.text.replace("<!--Img=gradient.jpg-->", "<!--Img=gradient_blue.jpg-->");
    ASSERT_TRUE(common::writeTextFile(folder + "_jas.php", page.text));
    // This setting holds the folder without its closing slash, so the last character is cut off.
    quorrel::saveSetting(Setting::OpenPathImg, folder.chopped(1));
    start();

    EXPECT_EQ(state->values.DisplayTimePerSlideIndex, 4);
    EXPECT_EQ(state->values.MaximumImageWidth, "900px");
    EXPECT_EQ(state->values.SelectedGradientIndex, 7);
    EXPECT_EQ(state->values.BackgroundGradientImageJpg, "gradient_fall.jpg");
    // The stored index 4 is shown as five seconds, one more than the index, and three columns
    // appear as three bars.
    EXPECT_EQ(child<QLabel>("lblTimePerSlide_main")->text(), " 5 sec");
    EXPECT_EQ(child<QLabel>("lblNumColumns_main")->text(), "|||");
    auto* legend = child<QLabel>("lblLegend_main");
    // A stored width of 900px is drawn 1000 twips wide at the editor's size, and half of that
    // here.
    EXPECT_EQ(legend->width(), halfOfTwips(1000));
    EXPECT_TRUE(legend->styleSheet().contains("#960000"));
    EXPECT_EQ(child<QLabel>("ImgGradient_main")->pixmap().toImage(), templatePicture("gradient_fall.jpg"));

    importSlideshow();
    EXPECT_EQ(child<QLabel>("ImgGradient_main")->pixmap().toImage(), templatePicture("gradient_blue.jpg"));
}

TEST_F(LayoutEditorTest, MainPreviewFollowsTheEditorAndComesBackInTheNextRun) {
    start();
    // nothing stored yet: the time is not known
    EXPECT_EQ(child<QLabel>("lblTimePerSlide_main")->text(), "?");
    EXPECT_EQ(child<QLabel>("ImgGradient_main")->pixmap().toImage(), templatePicture("gradient.jpg"));
    // The window goes before the state it works on. The settings remain, so the next start is like
    // a new run.
    win.reset();
    state.reset();

    openSlideshow();
    LayoutEditorWindow* e = openEditor();
    ASSERT_NE(e, nullptr);
    // This time comes from the imported slideshow; before the import the preview had only a
    // question mark.
    EXPECT_EQ(child<QLabel>("lblTimePerSlide_main")->text(), " 2 sec");
    choose(e, LayoutEditorWindow::Time, 2);
    choose(e, LayoutEditorWindow::LegendColour, 3);
    choose(e, LayoutEditorWindow::Height, 4);
    choose(e, LayoutEditorWindow::Width, 5);
    choose(e, LayoutEditorWindow::Gradient, 1);
    // The preview follows each pick at once, while the editor is still open and nothing has been
    // saved to the page.
    EXPECT_EQ(child<QLabel>("lblTimePerSlide_main")->text(), " 3 sec");
    EXPECT_TRUE(child<QLabel>("lblLegend_main")->styleSheet().contains("#0D5C10"));
    // The same height choice puts the subtitle at 1000 twips here but at 900 after the restart
    // below, because picking and restoring place it differently. The legend width is the same both
    // ways.
    EXPECT_EQ(child<QLabel>("lblSubTitle_main")->y(), halfOfTwips(1000)); // the place a choice gives
    EXPECT_EQ(child<QLabel>("lblLegend_main")->width(), halfOfTwips(1000));
    EXPECT_EQ(child<QLabel>("ImgGradient_main")->pixmap().toImage(), templatePicture("gradient_blue.jpg"));
    QTest::mouseClick(e->saveButton(), Qt::LeftButton);
    win.reset();
    state.reset();

    // No slideshow is imported in this run, so what the preview shows can come only from the
    // stored settings.
    start();
    EXPECT_EQ(child<QLabel>("lblTimePerSlide_main")->text(), " 3 sec");
    EXPECT_TRUE(child<QLabel>("lblLegend_main")->styleSheet().contains("#0D5C10"));
    EXPECT_EQ(child<QLabel>("lblSubTitle_main")->y(), halfOfTwips(900)); // the place a stored value gives
    EXPECT_EQ(child<QLabel>("lblLegend_main")->width(), halfOfTwips(1000));
    EXPECT_EQ(child<QLabel>("ImgGradient_main")->pixmap().toImage(), templatePicture("gradient_blue.jpg"));
}

TEST_F(LayoutEditorTest, AClickOnAPartOfTheMainPreviewOpensTheEditorAtItsList) {
    openSlideshow();
    // Pairs each clickable part of the preview with the list that must have the focus once the
    // editor is open.
    const QList<QPair<QString, LayoutEditorWindow::List>> parts = {
        {"ImgGradient_main", LayoutEditorWindow::Gradient},
        {"lblTimePerSlide_main", LayoutEditorWindow::Time},
        {"lblWidth_dummy", LayoutEditorWindow::Width},
        {"lblHeight_dummy", LayoutEditorWindow::Height}};
    for (const auto& [name, list] : parts) {
        SCOPED_TRACE(name.toStdString());
        QTest::mouseClick(child<QLabel>(name), Qt::LeftButton);
        LayoutEditorWindow* e = nullptr;
        for (auto* open : win->findChildren<LayoutEditorWindow*>())
            if (open->isVisible())
                e = open;
        ASSERT_NE(e, nullptr);
        // Asks for the focus inside the editor, which QWidget keeps even when the window is not
        // the active one on the test machine.
        EXPECT_EQ(e->focusWidget(), e->list(list));
        // The editor must be closed in each round, or the search in the next round could find this
        // one and hide that the click did nothing.
        e->exitWithoutSaving();
    }
}

// The lists are chosen from, never typed into: a typed character leaves every
// list where it was (the entries all begin with their numbers, so it would
// jump), and in the display-time list it shows what the list is for. The arrow
// keys still choose.
TEST_F(LayoutEditorTest, TypedKeysInTheListsAreDropped) {
    openSlideshow();
    LayoutEditorWindow* e = openEditor();
    ASSERT_NE(e, nullptr);
    const QString hint = " Sets the number of seconds each image is shown in Auto mode.";
    // Walks the enum by number, so the lists from Columns to Time must keep consecutive values for
    // none to be skipped.
    for (int which = LayoutEditorWindow::Columns; which <= LayoutEditorWindow::Time; ++which) {
        SCOPED_TRACE(which);
        QComboBox* c = e->list(LayoutEditorWindow::List(which));
        c->setFocus();
        // A known text makes it visible whether typing changed the status line: only the
        // display-time list may replace it with its hint.
        e->statusLine()->setText("before");
        const int before = c->currentIndex();
        // Digits are what the entries begin with, so they would trigger a combo box's built-in
        // keyboard search; the letter covers other characters.
        QTest::keyClicks(c, "135a");
        EXPECT_EQ(c->currentIndex(), before);
        EXPECT_EQ(e->statusLine()->text(), which == LayoutEditorWindow::Time ? hint : QString("before"));
    }
    QComboBox* time = e->list(LayoutEditorWindow::Time);
    time->setCurrentIndex(2);
    // Down from entry 2 gives entry 3, which shows that the filter for typed characters lets the
    // arrow keys through.
    QTest::keyClick(time, Qt::Key_Down);
    EXPECT_EQ(time->currentIndex(), 3);
    e->exitWithoutSaving();
}

// The copyright sign and the direction's two triangles are clicked like
// buttons: a screen reader says what a click does, not the symbols.
TEST_F(LayoutEditorTest, ClickedSymbolsSayWhatTheyDo) {
    openSlideshow();
    LayoutEditorWindow* e = openEditor();
    ASSERT_NE(e, nullptr);
    // The label from findChild() is null if its object name changes, so the loop asserts each
    // pointer before using it.
    const struct {
        QLabel* label;
        const char* spoken;
    } rows[] = {{e->copyrightLabel(), "Add or Remove \u00A9  in front"},
                {e->findChild<QLabel*>("lblRightArrows"), "Toggles between Normal and Reverse gradient"}};
    for (const auto& r : rows) {
        ASSERT_NE(r.label, nullptr);
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(r.label);
        ASSERT_NE(spoken, nullptr);
        EXPECT_EQ(spoken->text(QAccessible::Name), QString::fromUtf8(r.spoken));
        // Trimmed because the tooltip may have blanks around the text, while the spoken name must
        // match exactly.
        EXPECT_EQ(r.label->toolTip().trimmed(), QString::fromUtf8(r.spoken)); // the tooltip stays
    }
    e->exitWithoutSaving();
}
