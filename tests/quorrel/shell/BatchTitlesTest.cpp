// The file-title panel of batch mode driven through the real main window:
// the input box, the options, Add and Undo on a loaded slideshow's folder
// (its pictures keep their legends under new names), a step that stops at a
// taken name, and the undo records' lifetime.
#include "tests/quorrel/shell/MainWindowFixture.h"

#include "quorrel/project/TextFunctions.h"
#include "quorrel/shell/ui/BatchPanelsController.h"
#include "tests/support/SlideshowMaker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace quorrel;
using common::MsgAnswer;

class BatchTitlesTest : public MainWindowTest {
protected:
    // the slideshow a, b, c with legends A, B, C, loaded; then batch mode on its folder, titles panel
    QString startInBatchOnSlideshow() {
        const QString folder = startInSlideshow("Summer", {"a.jpg", "b.jpg", "c.jpg"},
                                                {testing_support::entryLine("a.jpg", "A"),
                                                 testing_support::entryLine("b.jpg", "B"),
                                                 testing_support::entryLine("c.jpg", "C", true)});
        importSlideshow();
        enterTitlesPanel(folder);
        return folder;
    }
    void enterTitlesPanel(const QString& folder) {
        QTest::mouseClick(child<QPushButton>("cmdImageMode"), Qt::LeftButton);
        win->openFolder(folder.endsWith('/') ? folder.chopped(1) : folder);
        QTest::mouseClick(child<QPushButton>("cmdModeBatch_DT"), Qt::LeftButton);
        ASSERT_TRUE(child<QWidget>("panelBatch")->isVisible());
    }
    void select(const QString& name) {
        const int i = int(state->imageFiles.texts().indexOf(name));
        ASSERT_GE(i, 0) << name.toStdString();
        state->imageFiles.setSelected(i, true);
    }
    QPushButton* action(int i) const { return child<QPushButton>(QString("cmdAction_%1").arg(i)); }
    QString script(const QString& folder) const {
        QFile f(folder + "_jas.js");
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromLatin1(f.readAll());
    }
    QString legendOf(const QString& name) const {
        for (const JavaFileRecord& r : state->javaRecords)
            if (r.Name == name)
                return r.Legend;
        return "<no record>";
    }
};

// Typed characters come out in upper case; refused ones and the 21st never arrive.
TEST_F(BatchTitlesTest, InputBoxTakesOnlyWhatNamesMayHold) {
    start();
    auto* edit = child<QLineEdit>("txtEditFileTitle");
    QTest::keyClicks(edit, QString::fromUtf8("ab/c:d\"\u00E6e"));
    EXPECT_EQ(edit->text(), "ABCDE");
    edit->clear();
    QTest::keyClicks(edit, QString(25, 'x'));
    EXPECT_EQ(edit->text(), QString(20, 'X'));
}

TEST_F(BatchTitlesTest, RemoveWordOptionDisablesAdd) {
    const QString batch = folders.root() + "/batch";
    QDir().mkpath(batch);
    start();
    enterTitlesPanel(batch);
    QTest::mouseClick(child<QRadioButton>("optFront_2"), Qt::LeftButton);
    EXPECT_FALSE(action(0)->isEnabled());
    EXPECT_EQ(state->InfoLine.text(), " Remove word from file titles...");
    QTest::mouseClick(child<QRadioButton>("optFront_1"), Qt::LeftButton);
    EXPECT_TRUE(action(0)->isEnabled());
    EXPECT_EQ(state->InfoLine.text(), " Modify file titles from RIGHT...");
}

// A picture of the loaded slideshow renamed in batch mode keeps its place and
// legend in _jas.js; Undo puts the old name back there too, and image mode
// shows the legends where they belong.
TEST_F(BatchTitlesTest, RenamedPicturesKeepTheirLegendsAndUndoPutsThemBack) {
    const QString folder = startInBatchOnSlideshow();
    const QString legendA = legendOf("a.jpg"), legendB = legendOf("b.jpg");
    ASSERT_FALSE(legendB.startsWith("<no"));
    // the counter follows the list position (the list shows every file of the folder)
    const QString numbered = QString("%1_b.jpg").arg(7 + state->imageFiles.texts().indexOf("b.jpg"));
    select("b.jpg");
    QTest::keyClicks(child<QLineEdit>("txtEditFileTitle"), "#7");
    dialogs->expect(" WARNING !", MsgAnswer::Ok,
                    QString("Altering file names may have catastrofic effects     \r\n"
                            "on your data and operating system.     "));
    QTest::mouseClick(action(0), Qt::LeftButton);
    dialogs.verify();
    EXPECT_TRUE(QFileInfo::exists(folder + numbered));
    EXPECT_FALSE(QFileInfo::exists(folder + "b.jpg"));
    EXPECT_TRUE(state->UndoPending);
    EXPECT_EQ(state->InfoLine.text(), QString(" Folder contains %1 Files").arg(state->imageFiles.count()));
    EXPECT_EQ(child<QLineEdit>("txtEditFileTitle")->text(), "");
    EXPECT_EQ(state->javaFiles.texts(), QStringList({"a.jpg", numbered, "c.jpg"}));
    const QString renamed = script(folder);
    EXPECT_TRUE(renamed.contains("[\"" + numbered + "\",\"" + legendB + "<br>")) << renamed.toStdString();
    EXPECT_FALSE(renamed.contains("\"b.jpg\""));
    EXPECT_LT(renamed.indexOf("\"a.jpg\""), renamed.indexOf("\"" + numbered + "\""));
    EXPECT_LT(renamed.indexOf("\"" + numbered + "\""), renamed.indexOf("\"c.jpg\""));

    QTest::mouseClick(action(2), Qt::LeftButton); // Undo asks nothing
    dialogs.verify();
    EXPECT_TRUE(QFileInfo::exists(folder + "b.jpg"));
    EXPECT_EQ(state->javaFiles.texts(), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_TRUE(script(folder).contains("[\"b.jpg\",\"" + legendB + "<br>"));

    // once more, then back to image mode: the records follow the list read again
    select("a.jpg");
    QTest::keyClicks(child<QLineEdit>("txtEditFileTitle"), "z");
    dialogs->expect(" WARNING !", MsgAnswer::Ok);
    QTest::mouseClick(action(0), Qt::LeftButton);
    dialogs.verify();
    QTest::mouseClick(child<QPushButton>("cmdImageMode"), Qt::LeftButton);
    EXPECT_EQ(state->javaFiles.texts(), QStringList({"Za.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(legendOf("Za.jpg"), legendA);
    EXPECT_EQ(legendOf("b.jpg"), legendB);
    for (int i = 0; i < state->imageFiles.count(); ++i)
        EXPECT_EQ(state->javaRecords[size_t(i)].Name, state->imageFiles.at(i));
}

// A name another file holds (letter case ignored) stops the step: the file
// keeps its name and bytes, the user is told which, and Cancel asks nothing more.
TEST_F(BatchTitlesTest, TakenNameStopsTheStepWithAMessage) {
    const QString batch = folders.root() + "/batch/";
    testing_support::writeFile(batch + "a.txt", "a");
    testing_support::writeFile(batch + "XA.TXT", "other");
    start();
    enterTitlesPanel(batch);
    select("a.txt");
    QTest::keyClicks(child<QLineEdit>("txtEditFileTitle"), "x");
    dialogs->expect(" WARNING !", MsgAnswer::Cancel);
    QTest::mouseClick(action(0), Qt::LeftButton);
    dialogs.verify();
    EXPECT_TRUE(QFileInfo::exists(batch + "a.txt"));
    EXPECT_FALSE(state->UndoPending);

    select("a.txt");
    dialogs->expect(" WARNING !", MsgAnswer::Ok);
    dialogs->expect(" RENAMING STOPPED !", MsgAnswer::Ok);
    QTest::mouseClick(action(0), Qt::LeftButton);
    ASSERT_EQ(dialogs->shown().size(), 2);
    EXPECT_TRUE(dialogs->shown().at(1).text.contains("\"a.txt\" could not be renamed to \"Xa.txt\""));
    dialogs.verify();
    EXPECT_TRUE(QFileInfo::exists(batch + "a.txt"));
    QFile other(batch + "XA.TXT");
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), "other");
    EXPECT_EQ(child<QProgressBar>("progress")->value(), 0);
}

// Records apply to the folder they were taken in: another folder starts with
// nothing to undo, and closing asks first while an undo is possible.
TEST_F(BatchTitlesTest, FolderChangeDropsTheRecordsAndClosingWarns) {
    const QString batch = folders.root() + "/batch/";
    testing_support::writeFile(batch + "a.txt", "a");
    QDir().mkpath(batch + "sub");
    start();
    enterTitlesPanel(batch);
    QTest::mouseClick(action(3), Qt::LeftButton); // Format asks nothing
    auto* batchPanels = win->findChild<BatchPanelsController*>();
    ASSERT_NE(batchPanels, nullptr);
    EXPECT_EQ(batchPanels->undoStack().depth(), 1);
    EXPECT_TRUE(state->UndoPending);
    win->openFolder(batch + "sub");
    EXPECT_EQ(batchPanels->undoStack().depth(), 0);

    dialogs->expect(" WARNING !", MsgAnswer::Cancel,
                    QString("If you close the program now, you will NOT be able to use      \n"
                            "the undo function to cancel the changes later."));
    EXPECT_FALSE(win->close());
    dialogs.verify();
}
