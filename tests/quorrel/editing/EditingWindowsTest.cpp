/*
 * Checks two editing windows where the slideshow cannot take what the user gives: the legend
 * editor when _jas.js cannot be written, and an enlarged picture when its file name is not usable.
 * Both tests run the refused case and then a good one, so they also show that the work can go on
 * after a refusal.
 */
#include "tests/quorrel/editing/EditingFixture.h"

#include "quorrel/editing/ui/ImageWindow.h"
#include "quorrel/editing/ui/LegendEditorWindow.h"
#include "quorrel/editing/ui/PictureWindows.h"
#include "quorrel/project/TextFunctions.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

using namespace quorrel;
using common::MsgAnswer;

// Update and Close that cannot write _jas.js keeps the editor open, still
// counting the script as not updated; once the file can be written it closes.
TEST_F(EditingTest, LegendEditorStaysOpenWhenTheScriptIsNotWritten) {
    load({"a.jpg", "b.jpg"});
    PictureWindows pictures(state, nullptr);
    QPointer<LegendEditorWindow> editor = new LegendEditorWindow(state, pictures);
    editor->show();
    editor->rowClicked(editor->list()->topLevelItem(0));
    editor->editor()->setPlainText("Morning mist");
    QTest::mouseClick(editor->action(0), Qt::LeftButton); // Save Line

    // A folder with the file's name makes writing fail while the path still exists.
    ASSERT_TRUE(QFile::remove(folder + "_jas.js"));
    ASSERT_TRUE(QDir().mkdir(folder + "_jas.js"));
    // Cleared so that the true expected below can only come from the failed update.
    state.SlideshowModified = false;
    dialogs->expect(" FILE NOT WRITTEN !", MsgAnswer::Ok);
    QTest::mouseClick(editor->action(2), Qt::LeftButton); // Update and Close
    dialogs.verify();
    ASSERT_FALSE(editor.isNull());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->scriptUpdated());
    EXPECT_TRUE(state.SlideshowModified);

    // With the folder gone the same button can write the file, and the editor then closes and
    // deletes itself.
    ASSERT_TRUE(QDir().rmdir(folder + "_jas.js"));
    QTest::mouseClick(editor->action(2), Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    EXPECT_TRUE(
        testing_support::UserFolders::readAll(folder + "_jas.js").contains("[\"a.jpg\",\"Morning mist"));
}

// Shift-click on an enlarged picture that is not in the slideshow adds it,
// unless its name is one the page cannot carry.
TEST_F(EditingTest, ShiftClickRefusesANameThePageCannotCarry) {
    load({"a.jpg"}, {"a.jpg", "b.jpg", "q\"uote.jpg"});
    dialogs.services().setScreenArea(QRect(0, 0, 1920, 1080));
    PictureWindows pictures(state, nullptr);
    const struct {
        QString name;
        bool refused;
    } rows[] = {{"q\"uote.jpg", true}, {"b.jpg", false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name.toStdString());
        // The row is looked up by name, so the test does not rest on how the file list is sorted.
        selectFiles({int(state.imageFiles.texts().indexOf(r.name))});
        pictures.showThumbnails(ImageWindow::Source::ImageList, false, false);
        state.ThumbnailsShown = true;
        ASSERT_EQ(pictures.windows().size(), 1);
        ImageWindow* picture = pictures.windows().first();
        // The first click turns the thumbnail into an enlarged picture; the Shift release that
        // follows acts on that mode.
        QTest::mouseClick(picture->picture(), Qt::LeftButton);
        ASSERT_EQ(picture->mode(), ImageWindow::Mode::Enlarged);
        if (r.refused)
            dialogs->expect(" NAME NOT USABLE !", MsgAnswer::Ok, unusableNameMessage(r.name).text);
        picture->pictureReleased(Qt::ShiftModifier);
        dialogs.verify();
        EXPECT_EQ(state.javaFiles.texts().contains(r.name), !r.refused);
        // Closes the window so that the next round starts with none.
        pictures.closeAll();
    }
    EXPECT_EQ(state.javaFiles.texts(), (QStringList{"a.jpg", "b.jpg"}));
}
