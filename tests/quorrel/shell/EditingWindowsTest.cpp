/*
 * Works the windows that edit a loaded slideshow with clicks and keys: the insert options, the
 * legend editor, and the picture windows that act as thumbnail, enlarged legend box or viewer.
 * Every test first builds and loads its slideshow through openSlideshow(), then compares what the
 * windows show with the lists and records in the state and, where something is saved, with _jas.js
 * on disk. Message boxes are announced with expect() before the click that raises them, and modal
 * windows get their handler beforehand too, because the click does not return while one is open.
 */
#include "tests/quorrel/shell/MainWindowFixture.h"

#include "common/ui/SelectableListView.h"
#include "quorrel/editing/ui/InsertOptionsWindow.h"
#include "quorrel/editing/ui/LegendEditorWindow.h"
#include "quorrel/editing/ui/PictureWindows.h"
#include "quorrel/settings/QuorrelSettings.h"
#include "tests/support/SlideshowMaker.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

using namespace quorrel;
using common::MsgAnswer;
using testing_support::entryLine;

namespace {

// name and legend of every entry of a _jas.js, as "name=legend"
QStringList entriesOnDisk(const QString& jsFile) {
    const QString js = QString::fromLatin1(testing_support::UserFolders::readAll(jsFile));
    QStringList out;
    // The legend is matched lazily up to the first "<br><font style=", so a plain <br> inside a
    // legend stays part of it. For example ["b.jpg","Second.<br><font style=... gives
    // "b.jpg=Second."; a greedy match could run on into a later entry on the same line.
    static const QRegularExpression entry(QStringLiteral("\\[\"([^\"]+)\",\"(.*?)<br><font style="));
    auto it = entry.globalMatch(js);
    while (it.hasNext()) {
        const auto m = it.next();
        out << m.captured(1) + "=" + m.captured(2);
    }
    return out;
}

} // namespace

// Fixes the default locale for the tests, so that text formatted with it does not depend on the
// machine, and keeps the slideshow's folder for the checks on disk.
class EditingWindowsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    void TearDown() override {
        // The base class cleans up first, while the English locale is still in force.
        MainWindowTest::TearDown();
        QLocale::setDefault(QLocale::system());
    }
    void openSlideshow(const QStringList& pictures, const QStringList& entries) {
        folder = startInSlideshow("Lake", pictures, entries);
        importSlideshow();
        ASSERT_EQ(state->projectState(), ProjectState::Loaded);
    }
    void selectRows(common::SelectableList& list, const QList<int>& rows) {
        // Clearing first makes the selection exactly the given rows, whatever an earlier step left
        // selected.
        list.setAllSelected(false);
        for (int r : rows)
            list.setSelected(r, true);
    }
    LegendEditorWindow* openEditor() {
        QTest::mouseClick(child<QPushButton>("cmdList1Actions_2"), Qt::LeftButton);
        auto* editor = win->legendEditor();
        // ASSERT macros need a function returning void, so a missing editor is reported here and
        // the null pointer goes on to the caller.
        EXPECT_NE(editor, nullptr);
        return editor;
    }
    void clickRow(LegendEditorWindow* editor, int row) {
        QTreeWidget* list = editor->list();
        // Item views take mouse events on their viewport, and visualItemRect() gives viewport
        // coordinates, so the two fit together.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->topLevelItem(row)).center());
    }
    QString folder;
};

TEST_F(EditingWindowsTest, AddEditMoveAndSaveThroughTheWindows) {
    // The script lists b before a, unlike the folder, so a mix-up of list order and folder order
    // would show.
    openSlideshow({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"},
                  {entryLine("b.jpg", "Second"), entryLine("a.jpg", "First", true)});

    // three images behind, in ascending order, through the insert window
    selectRows(state->imageFiles, {2, 3, 4});
    testing_support::whenModalOpens([](QWidget* w) {
        auto* options = qobject_cast<InsertOptionsWindow*>(w);
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->windowTitle(), " Add Images to Slideshow");
        // Rows 2, 3 and 4 are adjacent and count as one block.
        EXPECT_EQ(options->selectedCountLabel()->text(), "3   -   In 1  block");
        QTest::mouseClick(options->box(1), Qt::LeftButton);
        QTest::mouseClick(options->box(3), Qt::LeftButton);
        EXPECT_FALSE(options->box(0)->isChecked());
        EXPECT_EQ(options->badges(), (QStringList{"1", "2", "3", "4"}));
        QTest::mouseClick(options->action(0), Qt::LeftButton);
    });
    dialogs->expect(
        " INSERT IMAGES !", MsgAnswer::Ok,
        "You are about to insert 3 images in ascending order at end of the image list of the current "
        "SlideShow !\r\n\r\nClick Ok to continue or Cancel to skip inserting.");
    QTest::mouseClick(child<QPushButton>("cmdList1Actions_0"), Qt::LeftButton);
    dialogs.verify();
    EXPECT_EQ(state->javaFiles.texts(), (QStringList{"b.jpg", "a.jpg", "c.jpg", "d.jpg", "e.jpg"}));
    // The two old entries keep rows 0 and 1; the new ones land on 2 to 4 and come out selected.
    EXPECT_EQ(state->javaFiles.selectedIndexes(), (QList<int>{2, 3, 4}));
    EXPECT_EQ(quorrel::setting(quorrel::Setting::AddToJavaScriptInsertType), "1");

    // a legend edited in the legend editor; a typed double quote becomes an apostrophe
    LegendEditorWindow* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // Row numbers shown to the user start at 1 and are padded to three digits, so index 2 reads
    // 003.
    EXPECT_EQ(editor->list()->topLevelItem(2)->text(0), " 003");
    clickRow(editor, 2);
    // An inserted picture starts with this placeholder legend; it is selected whole below so that
    // typing replaces it.
    EXPECT_EQ(editor->editor()->toPlainText(), "legend.");
    editor->editor()->selectAll();
    QTest::keyClicks(editor->editor(), "Lake \"view\"");
    QTest::mouseClick(editor->action(0), Qt::LeftButton);
    EXPECT_EQ(editor->list()->topLevelItem(2)->text(2), "Lake 'view'");
    // This button writes the script and closes the editor, so the file can be compared straight
    // away.
    QTest::mouseClick(editor->action(2), Qt::LeftButton);
    EXPECT_EQ(win->legendEditor(), nullptr);
    EXPECT_EQ(entriesOnDisk(folder + "_jas.js"),
              (QStringList{"b.jpg=Second.", "a.jpg=First.", "c.jpg=Lake 'view'", "d.jpg=legend.",
                           "e.jpg=legend."}));

    // move the first entry down a place, then save
    selectRows(state->javaFiles, {0});
    // Moving b.jpg from row 0 to row 1 swaps it with a.jpg; the new order is looked for on disk
    // after the save.
    QTest::mouseClick(child<QPushButton>("cmdList1Function_1"), Qt::LeftButton);
    EXPECT_TRUE(state->SlideshowModified);
    menuEntry("mnuFile", "Save Slideshow Project...")->trigger();
    EXPECT_EQ(entriesOnDisk(folder + "_jas.js"),
              (QStringList{"a.jpg=First.", "b.jpg=Second.", "c.jpg=Lake 'view'", "d.jpg=legend.",
                           "e.jpg=legend."}));
}

TEST_F(EditingWindowsTest, LegendEditorGuardsUnsavedText) {
    openSlideshow({"a.jpg", "b.jpg"}, {entryLine("a.jpg", "One"), entryLine("b.jpg", "Two", true)});
    LegendEditorWindow* editor = openEditor();
    clickRow(editor, 0);
    // a click into the text counts as editing, even without typing
    QTest::mouseClick(editor->editor()->viewport(), Qt::LeftButton);
    dialogs->expect(" WARNING!", MsgAnswer::Ok, "The edited text is NOT saved!");
    clickRow(editor, 1);
    dialogs.verify();
    // The refused click must leave row 0 current, otherwise the unsaved text would appear to
    // belong to row 1.
    EXPECT_EQ(editor->list()->currentItem(), editor->list()->topLevelItem(0));
    dialogs->expect(" WARNING!", MsgAnswer::Ok, "The edited text is NOT saved!");
    // Updating the script is refused for the same reason as changing rows: the text in the box has
    // not been saved to its line.
    QTest::mouseClick(editor->action(2), Qt::LeftButton);
    dialogs.verify();

    // Exit asks twice once a line was saved but the script not updated
    dialogs->expect(" UNSAVED LEGENDS !", MsgAnswer::Cancel);
    QTest::mouseClick(editor->action(3), Qt::LeftButton);
    dialogs.verify();
    EXPECT_TRUE(editor->isVisible());
    // Saving the line settles the first warning only. The script is still behind, so Exit now
    // raises the second one, and Ok there lets the editor close.
    QTest::mouseClick(editor->action(0), Qt::LeftButton);
    dialogs->expect(" JAVASCRIPT NOT UPDATED !", MsgAnswer::Ok);
    QTest::mouseClick(editor->action(3), Qt::LeftButton);
    dialogs.verify();
    EXPECT_EQ(win->legendEditor(), nullptr);
}

TEST_F(EditingWindowsTest, CopyToAllNeedsCheckedRows) {
    openSlideshow({"a.jpg", "b.jpg", "c.jpg"},
                  {entryLine("a.jpg", "One"), entryLine("b.jpg", "Two"), entryLine("c.jpg", "Three", true)});
    LegendEditorWindow* editor = openEditor();
    clickRow(editor, 0);
    // The text is filled in, so the missing check marks alone cause this warning.
    editor->editor()->setPlainText("Shared legend");
    dialogs->expect(
        " WARNING !", MsgAnswer::Ok,
        "Unable to copy the legend when the text field is blank - or if none of the list items are checked.");
    QTest::mouseClick(editor->edit(9), Qt::LeftButton);
    dialogs.verify();

    editor->list()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    editor->list()->topLevelItem(2)->setCheckState(0, Qt::Checked);
    // With rows checked the same title comes up again, but after Ok the copy goes ahead.
    dialogs->expect(" WARNING !", MsgAnswer::Ok);
    QTest::mouseClick(editor->edit(9), Qt::LeftButton);
    dialogs.verify();
    EXPECT_EQ(state->javaRecords[1].Legend, "Shared legend");
    EXPECT_EQ(state->javaRecords[2].Legend, "Shared legend");
    // Row 0 is the current row but was never checked, so it keeps its own legend: the check marks
    // decide, not the selection.
    EXPECT_EQ(state->javaRecords[0].Legend, "One.");
    EXPECT_EQ(editor->list()->topLevelItem(1)->checkState(0), Qt::Unchecked);
    // Copying changed the records but not the script, so closing the window directly warns just as
    // Exit does.
    dialogs->expect(" JAVASCRIPT NOT UPDATED !", MsgAnswer::Ok);
    editor->close();
}

TEST_F(EditingWindowsTest, EnlargedThumbnailEditsItsLegend) {
    openSlideshow({"a.jpg", "b.jpg"}, {entryLine("a.jpg", "One"), entryLine("b.jpg", "Two", true)});
    // A fixed screen area keeps the layout of the thumbnails independent of the real display.
    dialogs.services().setScreenArea(QRect(0, 0, 1920, 1080));
    selectRows(state->javaFiles, {0, 1});
    QTest::mouseClick(child<QPushButton>("cmdImgThumbnails_2"), Qt::LeftButton);
    ASSERT_EQ(win->pictures()->windows().size(), 2);
    EXPECT_TRUE(state->ThumbnailsShown);
    ImageWindow* thumb = win->pictures()->windows().first();
    EXPECT_EQ(thumb->size(), QSize(160, 120));
    EXPECT_EQ(thumb->windowTitle(), "a.jpg");

    QTest::mouseClick(thumb->picture(), Qt::LeftButton);
    EXPECT_EQ(thumb->mode(), ImageWindow::Mode::Enlarged);
    // Both rows were selected before; the click narrows the selection to the picture's own row.
    EXPECT_EQ(state->javaFiles.selectedIndexes(), QList<int>{0}); // the thumbnail selects its image
    EXPECT_EQ(thumb->legendBox()->toPlainText(), "One.");
    thumb->legendBox()->setPlainText("First picture");
    // setPlainText() leaves the cursor at the start, so without this move the typed text would go
    // in front of "First picture".
    thumb->legendBox()->moveCursor(QTextCursor::End);
    QTest::keyClicks(thumb->legendBox(), " \"x\"");
    QTest::mouseClick(thumb->button(9), Qt::LeftButton); // View as HTML
    ASSERT_NE(thumb->preview(), nullptr);
    EXPECT_TRUE(thumb->preview()->previewFile().startsWith(quorrel::scratchFolder()));
    EXPECT_TRUE(thumb->preview()->browser()->toPlainText().contains("FileInfo: A.JPG"));
    QTest::mouseClick(thumb->button(10), Qt::LeftButton); // Accept && Close
    // Accepting here turns double quotes into apostrophes and ends the legend with a full stop,
    // which the legend editor did not add to "Lake 'view'" above.
    EXPECT_EQ(state->javaRecords[0].Legend, "First picture 'x'.");
    EXPECT_EQ(thumb->mode(), ImageWindow::Mode::Thumbnail);
    // No separate save is needed: accepting has already written the script.
    EXPECT_EQ(entriesOnDisk(folder + "_jas.js").first(), "a.jpg=First picture 'x'.");

    // a click in the box marks the legend edited: Accept asks first
    QTest::mouseClick(thumb->picture(), Qt::LeftButton);
    QTest::mouseClick(thumb->legendBox()->viewport(), Qt::LeftButton);
    dialogs->expect(" OVERWRITE WARNING !", MsgAnswer::No, "Save changes?     ");
    QTest::mouseClick(thumb->button(10), Qt::LeftButton);
    dialogs.verify();

    // Remove Image takes it out of the slideshow
    QTest::mouseClick(thumb->button(12), Qt::LeftButton);
    EXPECT_EQ(state->javaFiles.texts(), QStringList{"b.jpg"});
    // The window outlives its entry, marked as removed and with its first button disabled.
    EXPECT_EQ(thumb->windowTitle(), "    ***** REMOVED *****");
    EXPECT_FALSE(thumb->button(0)->isEnabled());
}

TEST_F(EditingWindowsTest, GridOverflowLeavesTheRestSelected) {
    QStringList pictures;
    // Padding to three digits (p007.jpg) makes name order equal number order, so a row index is
    // also the picture's number.
    for (int i = 0; i < 100; ++i)
        pictures << QString("p%1.jpg").arg(i, 3, 10, QChar('0'));
    openSlideshow(pictures, {entryLine("p000.jpg", "x", true)});
    dialogs.services().setScreenArea(QRect(0, 0, 1920, 1080));
    state->imageFiles.setAllSelected(true);
    dialogs->expect(
        " Thunbnail Overflow !", MsgAnswer::Ok,
        "The selected number of images is too large. The maximum number thumbnails per screen is 88\r\n\r\n"
        "Thumbnails for 12 images in the Image File List were not displayed\r\n\r\n"
        "Click 'Thumbnails Files' again to show the rest of the thumbnails for images in the Image File "
        "List: ");
    QTest::mouseClick(child<QPushButton>("cmdImgThumbnails_1"), Qt::LeftButton);
    dialogs.verify();
    EXPECT_EQ(win->pictures()->windows().size(), 88);
    // Rows whose thumbnails were shown are deselected. Of 100 rows, 0 to 87 got a window and 88 to
    // 99 stay selected, so the next click picks up where this one stopped.
    EXPECT_EQ(state->imageFiles.selectedIndexes().size(), 12);
    EXPECT_EQ(state->imageFiles.selectedIndexes().first(), 88);
    QTest::mouseClick(child<QPushButton>("cmdImgThumbnails_1"), Qt::LeftButton);
    // The second batch replaces the first; the windows do not add up to 100.
    EXPECT_EQ(win->pictures()->windows().size(), 12);

    // Shift-click on a thumbnail extends the block; a far one keeps only the first run
    ImageWindow* first = win->pictures()->windows()[0];
    ImageWindow* second = win->pictures()->windows()[1];
    ImageWindow* far = win->pictures()->windows()[5];
    first->pictureReleased(Qt::NoModifier);
    second->pictureReleased(Qt::ShiftModifier);
    EXPECT_EQ(state->imageFiles.selectedIndexes(), (QList<int>{88, 89}));
    // Row 93 would leave a gap at 90 to 92, so the block stays at 88 and 89.
    far->pictureReleased(Qt::ShiftModifier);
    EXPECT_EQ(state->imageFiles.selectedIndexes(), (QList<int>{88, 89}));

    QTest::mouseClick(child<QPushButton>("cmdImgThumbnails_0"), Qt::LeftButton);
    EXPECT_TRUE(win->pictures()->windows().isEmpty());
    EXPECT_FALSE(state->ThumbnailsShown);
}

TEST_F(EditingWindowsTest, DoubleClicksShowLegendAndPicture) {
    // Only a.jpg is in the script; b.jpg merely lies in the folder, which gives the second double
    // click its "NOT included" case.
    openSlideshow({"a.jpg", "b.jpg"}, {entryLine("a.jpg", "One", true)});
    auto* javaList = child<common::SelectableListView>("List1");
    const QPoint javaRow = javaList->visualRect(state->javaFiles.index(0)).center();
    QTest::mouseClick(javaList->viewport(), Qt::LeftButton, {},
                      javaRow); // a double click starts with a click
    QTest::mouseDClick(javaList->viewport(), Qt::LeftButton, {}, javaRow);
    auto* legend = child<QTextEdit>("txtJaSLegend");
    EXPECT_EQ(legend->toPlainText(), "One.");
    ASSERT_EQ(win->pictures()->windows().size(), 1);
    EXPECT_EQ(win->pictures()->windows().first()->mode(), ImageWindow::Mode::Viewer);

    auto* fileList = child<common::SelectableListView>("File1");
    const QPoint fileRow = fileList->visualRect(state->imageFiles.index(1)).center();
    QTest::mouseClick(fileList->viewport(), Qt::LeftButton, {}, fileRow);
    QTest::mouseDClick(fileList->viewport(), Qt::LeftButton, {}, fileRow);
    EXPECT_EQ(legend->toPlainText(), "This image is NOT included in the Slideshow..!");
    // The notice is also set apart by its own colour in the style sheet.
    EXPECT_TRUE(legend->styleSheet().contains("#FF8B8B"));
    // a click on the single viewer closes it
    QTest::mouseClick(win->pictures()->windows().first()->picture(), Qt::LeftButton);
    // Lets pending events run, so that a close finished through the event queue is done before the
    // list is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(win->pictures()->windows().isEmpty());
}
