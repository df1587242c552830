// The two panels of batch mode driven through the real main window: the
// title panel's input box, options, Add and Undo on a loaded slideshow's
// folder (its pictures keep their legends under new names), a step that stops
// at a taken name, the undo records' lifetime; the date-and-time stamps; the
// audio preview playing real files.
#include "tests/quorrel/shell/MainWindowFixture.h"

#include "common/ui/SelectableListView.h"
#include "quorrel/batchtools/DateStamp.h"
#include "quorrel/shell/ui/BatchPanelsController.h"
#include "tests/support/SlideshowMaker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <sys/stat.h>

using namespace quorrel;
using common::MsgAnswer;

class BatchPanelsTest : public MainWindowTest {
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
    // a real click on the entry in the file list, as the user's mouse does it
    void clickEntry(const QString& name) {
        auto* view = child<common::SelectableListView>("File1");
        const int row = int(state->imageFiles.texts().indexOf(name));
        ASSERT_GE(row, 0) << name.toStdString();
        const QModelIndex index = view->model()->index(row, 0);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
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
TEST_F(BatchPanelsTest, InputBoxTakesOnlyWhatNamesMayHold) {
    start();
    auto* edit = child<QLineEdit>("txtEditFileTitle");
    QTest::keyClicks(edit, QString::fromUtf8("ab/c:d\"\u00E6e"));
    EXPECT_EQ(edit->text(), "ABCDE");
    edit->clear();
    QTest::keyClicks(edit, QString(25, 'x'));
    EXPECT_EQ(edit->text(), QString(20, 'X'));
}

TEST_F(BatchPanelsTest, RemoveWordOptionDisablesAdd) {
    const QString batch = folders.root() + "/batch";
    QDir().mkpath(batch);
    start();
    enterTitlesPanel(batch);
    // a radio button takes clicks on its mark and caption, at its left
    const auto choose = [this](const QString& name) {
        auto* option = child<QRadioButton>(name);
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    };
    choose("optFront_2");
    EXPECT_FALSE(action(0)->isEnabled());
    EXPECT_EQ(state->InfoLine.text(), " Remove word from file titles...");
    choose("optFront_1");
    EXPECT_TRUE(action(0)->isEnabled());
    EXPECT_EQ(state->InfoLine.text(), " Modify file titles from RIGHT...");
}

// A picture of the loaded slideshow renamed in batch mode keeps its place and
// legend in _jas.js; Undo puts the old name back there too, and image mode
// shows the legends where they belong.
TEST_F(BatchPanelsTest, RenamedPicturesKeepTheirLegendsAndUndoPutsThemBack) {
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
TEST_F(BatchPanelsTest, TakenNameStopsTheStepWithAMessage) {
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
TEST_F(BatchPanelsTest, FolderChangeDropsTheRecordsAndClosingWarns) {
    const QString batch = folders.root() + "/batch/";
    testing_support::writeFile(batch + "a.txt", "a");
    QDir().mkpath(batch + "sub");
    start();
    enterTitlesPanel(batch);
    auto* batchPanels = win->findChild<BatchPanelsController*>();
    ASSERT_NE(batchPanels, nullptr);
    // Add with nothing typed renames nothing and records nothing, but counts as a change
    select("a.txt");
    dialogs->expect(" WARNING !", MsgAnswer::Ok);
    QTest::mouseClick(action(0), Qt::LeftButton);
    dialogs.verify();
    EXPECT_TRUE(QFileInfo::exists(batch + "a.txt"));
    EXPECT_EQ(batchPanels->undoStack().depth(), 0);
    EXPECT_TRUE(state->UndoPending);
    select("a.txt");
    QTest::mouseClick(action(3), Qt::LeftButton); // Format asks nothing
    EXPECT_TRUE(QFileInfo::exists(batch + "A.txt"));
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

// Select All and Action stamp every file with the typed moment; a file that
// cannot be stamped is named, the others are stamped anyway; with nothing
// selected nothing is claimed.
TEST_F(BatchPanelsTest, DateAndTimePanelStampsTheSelectedFiles) {
    const QString batch = folders.root() + "/batch/";
    for (const QString n : {"a.txt", "b.txt", "locked.txt"})
        testing_support::writeFile(batch + n, n.toUtf8());
    QFile::setPermissions(batch + "locked.txt", QFile::ReadOwner);
    start();
    QTest::mouseClick(child<QPushButton>("cmdImageMode"), Qt::LeftButton);
    win->openFolder(batch.chopped(1));
    ASSERT_TRUE(child<QWidget>("panelDateTime")->isVisible());

    const QDateTime when(QDate(2009, 5, 1), QTime(12, 0, 30));
    auto* date = child<QLineEdit>("txtNewDate");
    auto* time = child<QLineEdit>("txtNewTime");
    date->setText(stampDateText(when.date()));
    date->setModified(true);
    time->setText(stampTimeText(when.time()));
    time->setModified(true);

    dialogs->expect(" WARNING !", MsgAnswer::Ok);
    QTest::mouseClick(child<QPushButton>("cmdDateTimeAction"), Qt::LeftButton);
    dialogs.verify();
    EXPECT_EQ(state->InfoLine.text(), " No files selected: no Date-Time stamp was changed.");

    QTest::mouseClick(child<QPushButton>("cmdDateTimeSelAll"), Qt::LeftButton);
    EXPECT_EQ(state->InfoLine.text(), " All 3 files in this folder selected.");
    dialogs->expect(" WARNING !", MsgAnswer::Ok);
    dialogs->expect(" DATE-TIME STAMP FAILED !", MsgAnswer::Ok);
    QTest::mouseClick(child<QPushButton>("cmdDateTimeAction"), Qt::LeftButton);
    ASSERT_EQ(dialogs->shown().size(), 2);
    EXPECT_TRUE(dialogs->shown().at(1).text.contains("locked.txt: "))
        << dialogs->shown().at(1).text.toStdString();
    dialogs.verify();
    EXPECT_EQ(state->InfoLine.text(), " Date-Time stamp failed on one or more files.");
    EXPECT_EQ(QFileInfo(batch + "a.txt").lastModified(), when);
    EXPECT_EQ(QFileInfo(batch + "b.txt").lastModified(), when);
    EXPECT_NE(QFileInfo(batch + "locked.txt").lastModified(), when);

    QTest::mouseClick(child<QPushButton>("cmdDateTimeClear"), Qt::LeftButton);
    EXPECT_EQ(state->imageFiles.selectedCount(), 0);
    EXPECT_EQ(state->InfoLine.text(), " No files currently selected.");
    dialogs->expect(" WARNING !", MsgAnswer::Cancel);
    QTest::mouseClick(child<QPushButton>("cmdDateTimeAction"), Qt::LeftButton);
    dialogs.verify();
}

// The audio controls show for an audio file only; the selected audio files
// play one after another and end unselected, a broken one is named, and the
// controls go away at the end.
TEST_F(BatchPanelsTest, AudioPreviewPlaysTheSelectedFiles) {
    const QString batch = folders.root() + "/batch/";
    testing_support::writeFile(batch + "a.wav", testing_support::waveBytes(200));
    testing_support::writeFile(batch + "b.txt", "text");
    testing_support::writeFile(batch + "c.WAV", "not a wave at all");
    testing_support::writeFile(batch + "d.wav", testing_support::waveBytes(200));
    start();
    enterTitlesPanel(batch);
    auto* play = child<QPushButton>("cmdPlaySelected");
    auto* volume = child<QSlider>("Slider1");
    clickEntry("a.wav");
    EXPECT_TRUE(play->isVisible());
    EXPECT_TRUE(volume->isVisible());
    clickEntry("b.txt");
    EXPECT_FALSE(play->isVisible());
    EXPECT_FALSE(volume->isVisible());
    clickEntry("d.wav");
    ASSERT_TRUE(play->isVisible());

    for (const QString n : {"a.wav", "b.txt", "c.WAV", "d.wav"})
        select(n);
    dialogs->expect(" AUDIO NOT PLAYED !", MsgAnswer::Ok);
    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_EQ(shownCaption(play->text()), "Stop Playing Audio Files");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !play->isVisible(); }, 60000));
    ASSERT_EQ(dialogs->shown().size(), 1);
    EXPECT_TRUE(dialogs->shown().at(0).text.contains("c.WAV: ")) << dialogs->shown().at(0).text.toStdString();
    dialogs.verify();
    EXPECT_EQ(shownCaption(play->text()), "Play Selected Audio Files");
    EXPECT_EQ(state->InfoLine.text(), "");
    // the played ones are no longer selected; the text file was never handed over
    EXPECT_EQ(state->imageFiles.selectedIndexes(),
              QList<int>({int(state->imageFiles.texts().indexOf("b.txt"))}));
}

// The controls follow the user's click, not the list's current entry: a click on
// the entry that is already current shows them again (after a sequence ended,
// after a visit to the date-and-time panel), and a renaming step, which makes
// the first entry current, neither shows nor hides them.
TEST_F(BatchPanelsTest, AudioControlsFollowTheClickedEntry) {
    const QString batch = folders.root() + "/batch/";
    testing_support::writeFile(batch + "0.txt", "text");
    testing_support::writeFile(batch + "a.wav", testing_support::waveBytes(200));
    testing_support::writeFile(batch + "b.txt", "text");
    start();
    enterTitlesPanel(batch);
    ASSERT_EQ(state->imageFiles.at(0), "0.txt");
    auto* play = child<QPushButton>("cmdPlaySelected");
    auto* volume = child<QSlider>("Slider1");
    const auto shown = [&] { return play->isVisible() && volume->isVisible(); };

    clickEntry("a.wav");
    EXPECT_TRUE(shown());
    clickEntry("a.wav"); // the second click on the same entry keeps them
    EXPECT_TRUE(shown());

    // the sequence ends and hides them; a.wav stays the current entry
    QTest::mouseClick(play, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !play->isVisible(); }, 60000));
    EXPECT_EQ(state->imageFiles.currentIndex(), int(state->imageFiles.texts().indexOf("a.wav")));
    clickEntry("a.wav");
    EXPECT_TRUE(shown());

    // to the date-and-time panel and back: the current entry clicked again
    clickEntry("b.txt");
    EXPECT_FALSE(play->isVisible());
    clickEntry("a.wav");
    QTest::mouseClick(child<QPushButton>("cmdDateTime_DT"), Qt::LeftButton);
    ASSERT_TRUE(child<QWidget>("panelDateTime")->isVisible());
    QTest::mouseClick(child<QPushButton>("cmdModeBatch_DT"), Qt::LeftButton);
    ASSERT_TRUE(child<QWidget>("panelBatch")->isVisible());
    clickEntry("a.wav");
    EXPECT_TRUE(shown());

    // a renaming step makes "0.txt" current: the controls stay as the click left them
    QTest::keyClicks(child<QLineEdit>("txtEditFileTitle"), "z");
    dialogs->expect(" WARNING !", MsgAnswer::Ok);
    QTest::mouseClick(action(0), Qt::LeftButton);
    dialogs.verify();
    ASSERT_EQ(state->imageFiles.currentIndex(), 0);
    ASSERT_EQ(state->imageFiles.at(0), "0.txt");
    EXPECT_TRUE(shown());
    clickEntry("b.txt");
    EXPECT_FALSE(play->isVisible());
    QTest::mouseClick(action(2), Qt::LeftButton); // Undo, which asks nothing, makes entry 0 current too
    dialogs.verify();
    EXPECT_FALSE(play->isVisible());
}

// Stop during the first of two long files ends the whole sequence at once.
TEST_F(BatchPanelsTest, AudioPreviewStopsOnTheSecondClick) {
    const QString batch = folders.root() + "/batch/";
    testing_support::writeFile(batch + "a.wav", testing_support::waveBytes(20000));
    testing_support::writeFile(batch + "b.wav", testing_support::waveBytes(20000));
    start();
    enterTitlesPanel(batch);
    state->imageFiles.setCurrentIndex(0);
    select("a.wav");
    select("b.wav");
    auto* play = child<QPushButton>("cmdPlaySelected");
    QTest::mouseClick(play, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return state->InfoLine.text() == " Playing: a"; }, 20000));
    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !play->isVisible(); }, 20000));
    EXPECT_EQ(state->InfoLine.text(), "");
    EXPECT_TRUE(state->imageFiles.isSelected(int(state->imageFiles.texts().indexOf("b.wav"))));
}
