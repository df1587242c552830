/*
 * Tests Glyphon from its text layout and image buffers up to its window, its JPEG settings dialog
 * and one run of the real program. The window tests click and type as a user would, then look at
 * the saved file and at the settings that Quorrel reads for the hand-off. Message boxes and the
 * file dialog are answered by a DialogScript, whose expectations must be queued before the click
 * that needs them and are checked by verify() afterwards. The settings dialog is a real modal one,
 * so the code that works it is also registered before the click.
 */
#include "common/SingleInstance.h"
#include "glyphon/GlyphonText.h"
#include "glyphon/Separator.h"
#include "glyphon/image/cImage.h"
#include "glyphon/ui/GlyphonWindow.h"
#include "glyphon/ui/SaveJpegDialog.h"
#include "quorrel/settings/QuorrelSettings.h"
#include "tests/support/SpokenNames.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocalServer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace glyphon;
using common::MsgAnswer;

// The callback given to separatorName says whether a name is taken, and the first number it does
// not claim wins. The layout functions work on whole texts with \r\n line ends: layoutLeft trims
// each line, drops blank ones and indents by six spaces, moveLeft takes off three spaces (8 become
// 5), and moveRight adds one but leaves blank lines empty.
TEST(GlyphonText, SeparatorNamesAndLayout) {
    const QStringList taken{"separator_01.jpg", "separator_02.jpg"};
    EXPECT_EQ(separatorName([&](const QString& n) { return taken.contains(n); }), "separator_03.jpg");
    EXPECT_EQ(separatorName([](const QString&) { return false; }), "separator_01.jpg");
    EXPECT_EQ(layoutLeft("abc\r\n\r\n  def  "), "\r\n      abc\r\n      def");
    EXPECT_EQ(moveLeft("        x"), "     x\r\n");
    EXPECT_EQ(moveRight("a  \r\n\r\nb"), " a\r\n\r\n b\r\n");
    EXPECT_EQ(moveUp(moveDown("t")), "t");
    // centring pads until the measured width passes the size's width, at least once
    auto width = [](const QString& s) { return int(s.size()) * 10; };
    // With ten units a character, "word" measures 40, so the larger size takes more padding. At
    // size 0 the text is already too wide and gets the single pad on each side; that case also
    // shows the tab removed and the double space reduced to one.
    const QString wide = layoutCentred("word", 160, width);
    const QString narrow = layoutCentred("word", 520, width);
    EXPECT_GT(narrow.size(), wide.size());
    EXPECT_EQ(layoutCentred("a\tb  c", 0, width), "\r\n ab c \r\n");
    EXPECT_TRUE(instructions(true).contains("Click EXPORT to include the jpg separator in the slideshow"));
    EXPECT_TRUE(instructions(false).contains("(18pt)"));
}

// Rows are padded to a multiple of four bytes: ten 1-bit pixels need 2 bytes and take 4, five
// 24-bit pixels need 15 and take 16. The 4-bit palette has 17 at entry 1, as sixteen greys over 0
// to 255 do (15 * 17 = 255). A depth of 16 is refused.
TEST(GlyphonImage, BuffersAndRowLengths) {
    cImage img;
    ASSERT_TRUE(img.Create(10, 3, 1));
    EXPECT_EQ(img.BytesPerScanLine(), 4);
    ASSERT_TRUE(img.Create(10, 3, 4));
    EXPECT_EQ(img.image().colorTable()[1], qRgb(17, 17, 17));
    ASSERT_TRUE(img.Create(5, 3, 24));
    EXPECT_EQ(img.BytesPerScanLine(), 16);
    EXPECT_FALSE(img.Create(5, 3, 16));
    QImage src(4, 2, QImage::Format_RGB32);
    src.fill(Qt::red);
    // One blue pixel in the top left corner shows which way a mirror turns: false moves it to the
    // right end of its row, true to the bottom of its column. The second check also relies on
    // Mirror returning a new picture; had the first call changed img, the pixel would now land at
    // (3, 1).
    src.setPixel(0, 0, qRgb(0, 0, 255));
    int bits = 0;
    ASSERT_TRUE(img.CopyStdPicture(src, bits));
    EXPECT_EQ(bits, 24);
    EXPECT_EQ(img.Mirror(false).image().pixel(3, 0), qRgb(0, 0, 255));
    EXPECT_EQ(img.Mirror(true).image().pixel(0, 1), qRgb(0, 0, 255));
    // A quarter turn swaps the sides, so the 4 x 2 picture becomes 2 wide; an angle of 45 gives a
    // null picture.
    EXPECT_EQ(img.Rotate(90).Width(), 2);
    EXPECT_TRUE(img.Rotate(45).isNull());
    EXPECT_EQ(img.Resample(8, 4).Width(), 8);
    EXPECT_EQ(img.Greyscale().BitCount(), 8);
}

namespace {
// Reads a setting from a separate process, so a value counts only once it has left this one, as it
// must for Quorrel to see it. The output is compared untrimmed.
QString otherProcessReads(const QString& key) {
    QProcess reader;
    reader.start(QStringLiteral(SETTINGS_WRITER), {"--get", "Quorrel", key});
    reader.waitForFinished(10000);
    return QString::fromUtf8(reader.readAllStandardOutput());
}
} // namespace

TEST(GlyphonWindow, SlideshowModeSavesASeparatorAndHandsItOver) {
    testing_support::UserFolders folders;
    testing_support::DialogScript dialogs;
    // The flag chooses slideshow mode (true) or stand-alone mode (false), and the folder is where
    // the next free separator name is looked for.
    GlyphonWindow w(dialogs.services(), true, folders.home());
    w.show();
    EXPECT_EQ(w.windowTitle(), " TEXT to JPEG Encoder - version " QUORREL_VERSION);
    EXPECT_EQ(w.signal()->text(), "Slideshow Mode");
    EXPECT_EQ(w.separatorName(), "separator_01.jpg");
    EXPECT_FALSE(w.textBox()->isEnabled()); // locked until Clear Text Box
    EXPECT_EQ(otherProcessReads("GlyphonIsRunning"), "True");

    QTest::mouseClick(w.clearButton(), Qt::LeftButton);
    EXPECT_TRUE(w.textBox()->isEnabled());
    EXPECT_EQ(w.fontSize()->currentText(), "18pt");
    EXPECT_EQ(w.colour()->currentText(), "Green");
    QTest::keyClicks(w.textBox(), "First line");
    QTest::keyClick(w.textBox(), Qt::Key_Return);
    QTest::keyClicks(w.textBox(), "Second line");
    QTest::keyClick(w.textBox(), Qt::Key_Return);
    QTest::keyClicks(w.textBox(), "Third");

    const QString target = folders.home() + "/separator_01.jpg";
    // Both answers are set up now because the click on the save button does not return until the
    // file dialog and the settings dialog are done.
    dialogs->expectSaveFile(target);
    // An ASSERT in here leaves only the lambda, not the test. finish(1) encodes and finish(0)
    // cancels; index 15 is the last of the sixteen samplings.
    testing_support::whenModalOpens([](QWidget* m) {
        auto* d = qobject_cast<SaveJpegDialog*>(m);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->qualityLabel()->text(), "Quality: 75");
        EXPECT_EQ(d->sampling()->currentText(), "2:2  [Default]");
        d->quality()->setValue(60);
        EXPECT_EQ(d->qualityLabel()->text(), "Quality: 60");
        d->sampling()->setCurrentIndex(15);
        EXPECT_EQ(d->sampling()->currentText(), "4:4  [Max Compress]");
        QTest::mouseClick(d->finish(1), Qt::LeftButton);
    });
    dialogs->expect(" SUCCESS", MsgAnswer::Ok,
                    "The text was encoded and saved as a jpg file.\r\nClick \"Export\" to add the jpg file "
                    "to the slideshow project.");
    QTest::mouseClick(w.saveButton(), Qt::LeftButton);
    dialogs.verify();

    // the file shows the text: dark glyph pixels on the light green background
    const QImage saved(target);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(541, 180));
    // JPEG at quality 60 and 4:4 sampling does not keep exact colours, so the checks use
    // thresholds: enough pixels darker than 100 for the text, and a light pixel near the bottom
    // right corner, which a picture dark all over would fail.
    int dark = 0;
    for (int y = 0; y < saved.height(); ++y)
        for (int x = 0; x < saved.width(); ++x)
            dark += qGray(saved.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(dark, 200);
    EXPECT_GT(qGray(saved.pixel(530, 170)), 200);
    // FF DA is the marker that starts a scan, so coded picture data was written and not just
    // headers.
    EXPECT_TRUE(testing_support::UserFolders::readAll(target).contains("\xFF\xDA"));

    EXPECT_EQ(w.exitButton()->text(), "Export");
    EXPECT_FALSE(w.saveButton()->isEnabled()); // one separator per run
    // The file name is stored at the save, before the window closes; the exit and import flags are
    // read after closing, when they tell Quorrel to take the picture.
    EXPECT_EQ(otherProcessReads("GlyphonFileName"), target);
    w.close(); // the title-bar button after an export counts as Export
    EXPECT_EQ(otherProcessReads("GlyphonIsRunning"), "False");
    EXPECT_EQ(otherProcessReads("GlyphonExit"), "False");
    EXPECT_EQ(otherProcessReads("GlyphonImport"), "True");
}

// The window's "Clear Text Box", typing, "Center text:" and a save with the
// settings dialog's first choices make the very file that `--export-text` writes.
TEST(GlyphonWindow, SavesWhatTheExportSwitchWrites) {
    testing_support::UserFolders folders;
    testing_support::DialogScript dialogs;
    GlyphonWindow w(dialogs.services(), false, folders.home());
    w.show();
    QTest::mouseClick(w.clearButton(), Qt::LeftButton);
    // Leading and trailing spaces, a blank line and a tab give the centring something to tidy, so
    // both ways have to tidy it alike.
    QTest::keyClicks(w.textBox(), "  Our Summer");
    QTest::keyClick(w.textBox(), Qt::Key_Return);
    QTest::keyClick(w.textBox(), Qt::Key_Return);
    QTest::keyClicks(w.textBox(), "at the\tLake ");
    w.centre()->click();
    EXPECT_EQ(w.textBox()->toPlainText(), centredSeparatorText("  Our Summer\n\nat the\tLake "));

    const QString fromWindow = folders.home() + "/window.jpg";
    dialogs->expectSaveFile(fromWindow);
    // Quality and sampling are left untouched, since the switch uses the dialog's first choices;
    // any change here would make the files differ.
    testing_support::whenModalOpens(
        [](QWidget* m) { QTest::mouseClick(qobject_cast<SaveJpegDialog*>(m)->finish(1), Qt::LeftButton); });
    dialogs->expect(" SUCCESS", MsgAnswer::Ok);
    QTest::mouseClick(w.saveButton(), Qt::LeftButton);
    dialogs.verify();

    const QString fromSwitch = folders.home() + "/switch.jpg";
    QString error;
    ASSERT_TRUE(writeSeparator("  Our Summer\n\nat the\tLake ", fromSwitch, &error)) << error.toStdString();
    const QByteArray bytes = testing_support::UserFolders::readAll(fromWindow);
    // Two unreadable files would compare equal, hence this check first. The comparison below is
    // inside EXPECT_TRUE so that a failure does not print two whole JPEGs.
    EXPECT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(bytes == testing_support::UserFolders::readAll(fromSwitch));
}

TEST(GlyphonWindow, StandAloneCancelAndExit) {
    testing_support::UserFolders folders;
    testing_support::DialogScript dialogs;
    // Takes the first name, so the window has to offer separator_02.jpg.
    testing_support::writeFile(folders.home() + "/separator_01.jpg", "x");
    GlyphonWindow w(dialogs.services(), false, folders.home());
    w.show();
    EXPECT_EQ(w.signal()->text(), "Stand Alone Mode");
    EXPECT_EQ(w.separatorName(), "separator_02.jpg");
    QTest::mouseClick(w.clearButton(), Qt::LeftButton);
    QTest::keyClicks(w.textBox(), "x");

    dialogs->expectSaveFile(QString()); // the save dialog cancelled
    dialogs->expect(" FAILURE", MsgAnswer::Ok, "The text was NOT saved as a jpg file..!");
    QTest::mouseClick(w.saveButton(), Qt::LeftButton);
    dialogs.verify();

    // The second way to give up: a file is chosen but the settings dialog is cancelled. It ends in
    // the same failure box, and the save button stays enabled for another try, unlike after a
    // successful save.
    dialogs->expectSaveFile(folders.home() + "/mine.jpg");
    testing_support::whenModalOpens(
        [](QWidget* m) { QTest::mouseClick(qobject_cast<SaveJpegDialog*>(m)->finish(0), Qt::LeftButton); });
    dialogs->expect(" FAILURE", MsgAnswer::Ok);
    QTest::mouseClick(w.saveButton(), Qt::LeftButton);
    dialogs.verify();
    EXPECT_TRUE(w.saveButton()->isEnabled());
    EXPECT_EQ(w.exitButton()->text(), "Exit");

    // Nothing was exported, so the flags are the reverse of those after an export: exit True,
    // import False.
    QTest::mouseClick(w.exitButton(), Qt::LeftButton);
    EXPECT_EQ(quorrel::setting(quorrel::Setting::GlyphonExit), "True");
    EXPECT_EQ(quorrel::setting(quorrel::Setting::GlyphonImport), "False");
    EXPECT_EQ(quorrel::setting(quorrel::Setting::GlyphonIsRunning), "False");
}

// Glyphon's windows at the usual font and at 150 %: texts whole, nothing over anything
// else; a long folder takes more lines, not a wider window; the instructions show
// whole in the text box; the window opens in the middle of the screen and the
// settings dialog over it.
TEST(GlyphonWindow, ShowsItsTextsWhole) {
    testing_support::UserFolders folders;
    testing_support::DialogScript dialogs;
    const QString deep = folders.home() +
                         "/_WEB_DESIGN/site/slideshow/A_long_Afternoon_by_the_Lake_in_late_Summer/"
                         "with_one_more_Folder_below_it";
    ASSERT_TRUE(QDir().mkpath(deep));
    for (int percent : {100, 150}) {
        SCOPED_TRACE(percent);
        // Lives for one pass of the loop and is declared before the windows, so they are built
        // with the larger font and gone before it is taken back.
        std::optional<testing_support::ScaledFont> scaled;
        if (percent == 150)
            scaled.emplace(1.5);
        // The same window with a short folder gives the width that the long folder must not
        // exceed.
        GlyphonWindow near(dialogs.services(), true, folders.home());
        near.show();
        GlyphonWindow w(dialogs.services(), false, deep);
        w.show();
        // Delivers the pending layout events; sizes measured before that could still be the old
        // ones.
        QApplication::sendPostedEvents();
        testing_support::saveWindowShot(&w, QStringLiteral("glyphon-%1").arg(percent));
        EXPECT_EQ(testing_support::windowMisfits(&w), QStringList());
        EXPECT_EQ(testing_support::unnamedSymbolControls(&w), QStringList());
        EXPECT_EQ(testing_support::mnemonicClashes(&w), QStringList());
        EXPECT_EQ(w.currentDirLabel()->text(), deep);
        EXPECT_EQ(w.width(), near.width());

        QPlainTextEdit* box = w.textBox();
        // The document keeps its margin on both sides, so twice the margin is lost from the
        // viewport in width and in height.
        const int margin = 2 * int(box->document()->documentMargin());
        const QFontMetrics fm(box->font());
        const QStringList lines = box->toPlainText().split('\n');
        for (const QString& line : lines)
            EXPECT_LE(fm.horizontalAdvance(line), box->viewport()->width() - margin) << line.toStdString();
        // The lines are counted by their line breaks. That equals the lines shown only because the
        // loop above has checked that none is wide enough to wrap.
        EXPECT_LE(fm.lineSpacing() * lines.size(), box->viewport()->height() - margin);

        const QRect screen = w.screen()->availableGeometry();
        // Two pixels are allowed for the halves lost when odd sizes are centred.
        EXPECT_LE((w.frameGeometry().center() - screen.center()).manhattanLength(), 2);

        // The window is passed as parent; the dialog is expected to be centred over it, not over
        // the screen.
        SaveJpegDialog settings(dialogs.services(), &w);
        settings.show();
        QApplication::sendPostedEvents();
        testing_support::saveWindowShot(&settings, QStringLiteral("jpeg-settings-%1").arg(percent));
        EXPECT_EQ(testing_support::windowMisfits(&settings), QStringList());
        EXPECT_EQ(testing_support::unnamedSymbolControls(&settings), QStringList());
        EXPECT_EQ(testing_support::mnemonicClashes(&settings), QStringList());
        EXPECT_LE((settings.frameGeometry().center() - w.frameGeometry().center()).manhattanLength(), 2);
    }
}

// In "JPEG Compression Settings" Enter encodes and Esc cancels.
TEST(GlyphonSaveJpeg, EnterEncodesEscCancels) {
    testing_support::UserFolders folders;
    testing_support::DialogScript dialogs;
    cImage picture;
    ASSERT_TRUE(picture.Create(16, 8, 24));
    const struct {
        Qt::Key key;
        bool written;
    } rows[] = {{Qt::Key_Return, true}, {Qt::Key_Enter, true}, {Qt::Key_Escape, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(int(r.key));
        // The key code in the name gives each row its own file, so one written by Return cannot be
        // taken for one written by Escape.
        const QString target = folders.home() + QStringLiteral("/key-%1.jpg").arg(int(r.key));
        SaveJpegDialog dialog(dialogs.services());
        // Only hands over the picture and the file name; the writing waits for the key, as the
        // Escape row shows, where no file appears.
        dialog.SaveImage(&picture, target);
        dialog.show();
        // Qt::Key_Enter is the key of the number pad and arrives with the keypad modifier on a
        // real keyboard; Qt::Key_Return is the main one.
        QTest::keyClick(&dialog, r.key, r.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.written(), r.written);
        EXPECT_EQ(QFileInfo::exists(target), r.written);
    }
}

// "Encode Text File" onto an existing file: when the encoder or the write fails,
// the old file stays as it was and nothing else is left in its folder.
TEST(GlyphonSaveJpeg, AFailedEncodeKeepsTheOldFile) {
    testing_support::UserFolders folders;
    testing_support::DialogScript dialogs;
    // The third picture is never given a buffer, which makes it the case of nothing rendered.
    cImage tooWide, fine, none;
    ASSERT_TRUE(tooWide.Create(70000, 1, 24)); // wider than a JPEG frame header can say
    ASSERT_TRUE(fine.Create(16, 8, 24));
    // Each row fails at another stage: in the encoder, while writing, and before encoding starts.
    // The long name is 246 + 4 = 250 characters, so the old file itself still fits the usual limit
    // of 255 while a longer name beside it does not.
    const struct {
        const char* name;
        const cImage* picture;
        QString file;
        const char* error;
    } rows[] = {
        {"the encoder fails", &tooWide, "separator_01.jpg", "No picture has been sampled"},
        // a name so long that no temporary name beside it fits the file system's limit
        {"the write fails", &fine, QString(246, 'n') + ".jpg", "Cannot write "},
        {"no picture was rendered", &none, "separator_02.jpg", "There is no picture to write"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // A new folder for each row, so the listing at the end can demand exactly one entry.
        QTemporaryDir dir(folders.home() + "/out-XXXXXX");
        const QString target = dir.filePath(r.file);
        testing_support::writeFile(target, "the old picture");
        SaveJpegDialog dialog(dialogs.services());
        dialog.SaveImage(r.picture, target);
        dialog.show();
        dialogs->expect(" ERROR", MsgAnswer::Ok);
        QTest::mouseClick(dialog.finish(1), Qt::LeftButton);
        // Must stop the test if no box was shown, because first() on an empty list is not allowed.
        ASSERT_EQ(dialogs->shown().size(), 1);
        EXPECT_TRUE(dialogs->shown().first().text.contains(r.error))
            << dialogs->shown().first().text.toStdString();
        dialogs.verify();
        EXPECT_FALSE(dialog.written());
        EXPECT_EQ(testing_support::UserFolders::readAll(target), "the old picture");
        // Hidden entries are listed too, so a temporary file left under a dotted name would be
        // found.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{r.file});
    }
}

TEST(GlyphonProgram, RecognisesARunningQuorrel) {
    testing_support::UserFolders folders;
    // what a running Quorrel holds
    common::SingleInstance quorrel(QStringLiteral("quorrel"));
    // The name is held by this test process, and the program started below must notice it from
    // outside. The claim and the picture folder come before the start because the program picks
    // its mode as it starts.
    ASSERT_TRUE(quorrel.claim());
    quorrel::saveSetting(quorrel::Setting::OpenPathImg, folders.home());
    QProcess glyphon;
    // With both channels merged, the line naming the mode is found whether it goes to standard
    // output or standard error.
    glyphon.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    glyphon.setProcessEnvironment(env);
    glyphon.start(QStringLiteral(GLYPHON_PROGRAM), {"--smoke-test"});
    ASSERT_TRUE(glyphon.waitForFinished(30000));
    EXPECT_TRUE(glyphon.readAll().contains(": Slideshow Mode"));
}
