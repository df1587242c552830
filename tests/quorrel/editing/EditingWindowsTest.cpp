#include "tests/quorrel/editing/EditingFixture.h"

#include "quorrel/editing/ui/ImageWindow.h"
#include "quorrel/editing/ui/LegendEditorWindow.h"
#include "quorrel/editing/ui/PictureWindows.h"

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

    ASSERT_TRUE(QFile::remove(folder + "_jas.js"));
    ASSERT_TRUE(QDir().mkdir(folder + "_jas.js"));
    state.SlideshowModified = false;
    dialogs->expect(" FILE NOT WRITTEN !", MsgAnswer::Ok);
    QTest::mouseClick(editor->action(2), Qt::LeftButton); // Update and Close
    dialogs.verify();
    ASSERT_FALSE(editor.isNull());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->scriptUpdated());
    EXPECT_TRUE(state.SlideshowModified);

    ASSERT_TRUE(QDir().rmdir(folder + "_jas.js"));
    QTest::mouseClick(editor->action(2), Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    EXPECT_TRUE(
        testing_support::UserFolders::readAll(folder + "_jas.js").contains("[\"a.jpg\",\"Morning mist"));
}
