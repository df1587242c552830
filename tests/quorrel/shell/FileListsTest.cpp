// The file lists and the legend block export as the user reaches them: the
// File and Save menus and the Java list's pop-up of the real main window,
// with the save and print dialogs answered by the script.
#include "tests/quorrel/shell/MainWindowFixture.h"

#include "quorrel/settings/QuorrelSettings.h"
#include "tests/support/SlideshowMaker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPrinter>
#include <QRegularExpression>

using namespace quorrel;
using common::MsgAnswer;
using testing_support::UserFolders;

namespace {

// ReadWrite keeps the content, and QFile can set a time only on an open file. It would also create
// a missing file, so pass the path of one that exists. A failed ASSERT leaves this helper, not the
// calling test.
void setFileTime(const QString& path, const QDateTime& when) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// Splits on CRLF, so a file with bare line feeds would come back as one line and fail the callers'
// line counts. The empty piece after a closing CRLF is dropped: "a\r\nb\r\n" splits into a, b and
// an empty string and gives two lines. An empty file gives an empty list.
QStringList linesOf(const QString& path) {
    QStringList lines = QString::fromUtf8(UserFolders::readAll(path)).split("\r\n");
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Counts the page objects in the raw PDF. The lookahead refuses a letter after /Page, so a /Pages
// tree node is not counted. Latin-1 turns each byte into one character, so binary streams cannot
// break the conversion. The count relies on page objects standing uncompressed in the file.
int pdfPages(const QString& path) {
    const QString pdf = QString::fromLatin1(UserFolders::readAll(path));
    return int(pdf.count(QRegularExpression("/Type\\s*/Page(?![a-zA-Z])")));
}

} // namespace

class FileListsWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The file list is expected to show dates as day/month/year, such as 14/07/2022, so the
        // locale is not left to the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    void TearDown() override {
        // The base goes first, so its clean-up still runs under the British locale. The default
        // locale belongs to the whole process and must be put back for later tests.
        MainWindowTest::TearDown();
        QLocale::setDefault(QLocale::system());
    }
    // the slideshow "Lake" with three pictures, loaded
    QString startLoaded() {
        // The true goes with the last entry. Callers append file names straight to the returned
        // folder, so it has to end with a slash.
        const QString folder = startInSlideshow("Lake", {"a.jpg", "b.jpg", "c.jpg"},
                                                {testing_support::entryLine("a.jpg", "Alpha"),
                                                 testing_support::entryLine("b.jpg", "Beta"),
                                                 testing_support::entryLine("c.jpg", "Gamma", true)});
        importSlideshow();
        return folder;
    }
    // Queue the dialog answers before calling this, because the action runs, dialogs included,
    // before trigger() returns. The enabled check matters: QAction ignores trigger() while
    // disabled, and a test expecting "nothing happened" would then pass for the wrong reason.
    void trigger(const QString& menu, const QString& caption) {
        QAction* a = menuEntry(menu, caption);
        ASSERT_NE(a, nullptr) << caption.toStdString();
        ASSERT_TRUE(a->isEnabled()) << caption.toStdString();
        a->trigger();
        // Lets queued events run, so the checks that follow see the finished state.
        QCoreApplication::processEvents();
    }
    QString statusText() const { return state->InfoLine.text(); }
    QStringList outputFiles() const { return QDir(folders.root() + "/out").entryList(QDir::Files); }
    // Creates the folder on each call but not the file, so the path can be handed to a save dialog
    // and later tested for existence.
    QString out(const QString& name) const {
        QDir().mkpath(folders.root() + "/out");
        return folders.root() + "/out/" + name;
    }
};

// Both forms list the pictures of the folder, not the entries of the script: B.jpg has no entry
// here and is still counted.
TEST_F(FileListsWindowTest, FileMenuSavesBothForms) {
    const QString folder =
        startInSlideshow("Lake", {"a.jpg", "B.jpg"}, {testing_support::entryLine("a.jpg", "A", true)});
    // The sizes are read from the files on disk, so the expected lines do not depend on how the
    // pictures were encoded.
    const QString sizeA = QString::number(QFileInfo(folder + "/a.jpg").size()),
                  sizeB = QString::number(QFileInfo(folder + "/B.jpg").size());
    // In the long form the number and name fill 60 characters and the size 14, so the size starts
    // after character 60 and the date after character 74. Names are shown with a capital first
    // letter: a.jpg becomes A.jpg.
    const struct {
        QString caption;
        Setting remembered;
        QString status;
        QStringList entries; // the lines after the header
    } rows[] = {
        {"File Name + Size + Date...",
         Setting::SavePathImg,
         " List of full file pahts successfully saved.",
         {QString("001     A.jpg").leftJustified(60) + sizeA.leftJustified(14) + "14/07/2022 18:07:49",
          QString("002     B.jpg").leftJustified(60) + sizeB.leftJustified(14) + "14/07/2022 18:07:49"}},
        {"File Name Only...",
         Setting::SavePathBatch,
         " List of file names successfully saved.",
         {"A.jpg", "B.jpg"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.caption.toStdString());
        // Both captions begin with the nine characters "File Name", so both rows save to out/File
        // Name.txt and the second replaces the first. The line count below would notice old lines
        // left behind.
        const QString path = out(r.caption.left(9) + ".txt");
        dialogs->expectSaveFile(path);
        trigger("mnuFile", r.caption);
        ASSERT_EQ(dialogs->saveRequests().size(), 1);
        // Copied before verify(), because the recorded requests are expected to start afresh for
        // the next dialog: the count is 1 again after the second trigger.
        const common::FileDialogRequest request = dialogs->saveRequests().first();
        dialogs.verify();
        EXPECT_EQ(request.title, "Save File List");
        EXPECT_EQ(request.proposedName, "_legend_block_normal.txt");
        // This holds for the second row too, although the first has already saved to out: each
        // form remembers its path in a setting of its own.
        EXPECT_EQ(request.folder, folders.home() + "/") << "first the home folder";
        EXPECT_EQ(request.selectedFilter, "Text files (*.txt)");
        EXPECT_EQ(request.defaultSuffix, "txt");

        const QStringList lines = linesOf(path);
        // Six header lines come before the entries, so two pictures make 8 lines. The count is
        // asserted first because the indexing below would be out of range on a shorter file.
        ASSERT_EQ(lines.size(), 6 + r.entries.size());
        EXPECT_EQ(lines[0], "All 2 in Folder:");
        EXPECT_EQ(lines[2], QDir::cleanPath(folder).toUpper());
        EXPECT_EQ(lines.mid(6), r.entries);
        EXPECT_EQ(statusText(), r.status);
        EXPECT_EQ(setting(r.remembered), path);

        // the next save of the same form starts where this one went
        dialogs->expectSaveFile(QString());
        // The empty file name answers the dialog with Cancel. The proposed folder can still be
        // checked, since it is recorded when the dialog is asked for.
        trigger("mnuFile", r.caption);
        ASSERT_EQ(dialogs->saveRequests().size(), 1);
        EXPECT_EQ(dialogs->saveRequests().first().folder, folders.root() + "/out/");
        dialogs.verify();
    }
}

TEST_F(FileListsWindowTest, CancelWritesNothing) {
    startLoaded();
    // Without a selection the legend block entries would stop at a message and never reach the
    // save dialog that is to be cancelled.
    state->javaFiles.setAllSelected(true);
    const QString before = statusText();
    // Both remembered paths are joined into one value, so a change to either shows in the
    // comparison after the loop.
    const QByteArray settingsBefore =
        setting(Setting::SavePathImg).toUtf8() + setting(Setting::SavePathBatch).toUtf8();
    const struct {
        const char* menu;
        const char* caption;
    } rows[] = {{"mnuFile", "File Name + Size + Date..."},
                {"mnuFile", "File Name Only..."},
                {"mnuSave", "Save Legend Block - UTF-8  (No Sorting)..."},
                {"mnuSave", "Save Legend Block: File Date - Descending..."},
                {"m_popupjava", "Save Legend Block:  utf-8..."}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.caption);
        dialogs->expectSaveFile(QString());
        trigger(r.menu, r.caption);
        dialogs.verify();
        EXPECT_TRUE(QDir(folders.root()).entryList({"*.txt"}, QDir::Files).isEmpty());
        EXPECT_TRUE(QDir(folders.home()).entryList({"*.txt"}, QDir::Files).isEmpty());
        EXPECT_TRUE(QDir(state->ss.Path).entryList({"*.txt"}, QDir::Files).isEmpty());
        // Looks only for the prefix of the proposed names, so other text files in the working
        // directory do no harm.
        EXPECT_TRUE(QDir::current().entryList({"_legend_block*"}, QDir::Files).isEmpty())
            << "no proposed name in the current folder";
        EXPECT_EQ(statusText(), before);
        // A successful export moves the state on to Exported; a cancelled one must leave it at
        // Loaded.
        EXPECT_EQ(state->projectState(), ProjectState::Loaded);
    }
    EXPECT_EQ(setting(Setting::SavePathImg).toUtf8() + setting(Setting::SavePathBatch).toUtf8(),
              settingsBefore);
}

TEST_F(FileListsWindowTest, ExportByDateWritesOnlyItsFile) {
    const QString folder = startLoaded();
    // The times reverse the order of the list: c (2009, 11:00), b (2009, 12:00), a (2010). As b
    // and c share a day, sorting by date without the time would not be enough.
    setFileTime(folder + "a.jpg", QDateTime(QDate(2010, 1, 2), QTime(9, 30, 0)));
    setFileTime(folder + "b.jpg", QDateTime(QDate(2009, 5, 1), QTime(12, 0, 0)));
    setFileTime(folder + "c.jpg", QDateTime(QDate(2009, 5, 1), QTime(11, 0, 0)));
    state->javaFiles.setAllSelected(true);
    // The list, the script and the folder's file names are recorded here to show afterwards that
    // the sorting touched the exported file alone.
    const QStringList listBefore = state->javaFiles.texts();
    const QByteArray script = UserFolders::readAll(folder + "_jas.js");
    const QStringList folderBefore = QDir(folder).entryList(QDir::Files, QDir::Name);
    QStringList opened;
    // Stands in for the external editor and reports success. It writes to a local by reference, so
    // it must not be called after this test has ended.
    dialogs.services().setEditorOpener([&opened](const QString& file, const QString& language) {
        opened << file << language;
        return true;
    });

    const QString path = out("by date.txt");
    dialogs->expectSaveFile(path); // and no question about the slideshow's order
    trigger("mnuSave", "Save Legend Block: File Date - Ascending...");
    ASSERT_EQ(dialogs->saveRequests().size(), 1);
    EXPECT_EQ(dialogs->saveRequests().first().proposedName, "_legend_block_utf8.txt");
    EXPECT_EQ(dialogs->saveRequests().first().folder, folder) << "first the folder shown";
    dialogs.verify();

    const QStringList lines = linesOf(path);
    // Six header lines and three entries. In the date orders the sixth header line stays empty,
    // where the unsorted export has its order line.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], "List includes 3 selected image files in:");
    EXPECT_EQ(lines[5], "") << "no order line for the date orders";
    const QString tail = "</i></font>\", \"\"]";
    // The oldest picture comes first. The entry repeats the name in capitals and gives the date as
    // year-month-day, unlike the file list. A comma follows each entry but the last, which is why
    // the third check below ends at the bare tail.
    EXPECT_EQ(lines[6],
              "[\"c.jpg\",\"Gamma.<br><font style='font-size:10px'><i>FileInfo: </i><b>C.JPG</b><i>, "
              "2009-05-01 11:00:00" +
                  tail + ",");
    EXPECT_TRUE(lines[7].startsWith("[\"b.jpg\",\"Beta.<br>")) << lines[7].toStdString();
    EXPECT_TRUE(lines[7].endsWith("2009-05-01 12:00:00" + tail + ","));
    EXPECT_TRUE(lines[8].endsWith("2010-01-02 09:30:00" + tail));

    EXPECT_EQ(UserFolders::readAll(folder + "_jas.js"), script) << "the slideshow keeps its order";
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), folderBefore);
    EXPECT_EQ(state->javaFiles.texts(), listBefore);
    EXPECT_EQ(state->projectState(), ProjectState::Exported);
    // The exported file was handed to the editor exactly once; a second call would add two more
    // strings.
    EXPECT_EQ(opened, (QStringList{path, "n"}));
    EXPECT_EQ(statusText(), " The legend block was successfully saved...");
}

TEST_F(FileListsWindowTest, PopupExportsOneSelectedPictureAndRemembersTheFile) {
    startLoaded();
    state->javaFiles.setSelected(1, true);
    const QString path = out("one.txt");
    dialogs->expectSaveFile(path);
    trigger("m_popupjava", "Save Legend Block:  utf-8...");
    dialogs.verify();
    const QStringList lines = linesOf(path);
    // Seven header lines and one entry: with the order line at index 5 the entry moves to index 7,
    // while the date orders start their entries at index 6.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], "List includes 1 selected image files in:");
    EXPECT_EQ(lines[5], "List not sorted. Files are in Original JavaScript order.");
    EXPECT_TRUE(lines[7].startsWith("[\"b.jpg\",\"Beta.<br>"));
    // A single entry is also the last one, so no comma follows the bracket.
    EXPECT_TRUE(lines[7].endsWith("\", \"\"]"));

    // the next export proposes this file
    dialogs->expectSaveFile(QString());
    // A different menu and order are used on purpose: the remembered file is shared by the export
    // entries. Row 1 is still selected, so the dialog is reached.
    trigger("mnuSave", "Save Legend Block: File Name - Descending...");
    ASSERT_EQ(dialogs->saveRequests().size(), 1);
    EXPECT_EQ(dialogs->saveRequests().first().folder, folders.root() + "/out/");
    EXPECT_EQ(dialogs->saveRequests().first().proposedName, "one.txt");
    dialogs.verify();
}

TEST_F(FileListsWindowTest, ExportWithoutSelectionOrPictureSaysSo) {
    const QString folder = startLoaded();
    state->javaFiles.setAllSelected(false);
    // No save dialog is queued, because the message has to come instead of it.
    dialogs->expect(" SELECT FILES ?", MsgAnswer::Ok,
                    "You have not selected any files for the JavaScript!     ");
    trigger("mnuSave", "Save Legend Block: File Name - Ascending...");
    ASSERT_EQ(dialogs->shown().size(), 1);
    EXPECT_EQ(dialogs->shown().first().icon, common::MsgIcon::Information);
    dialogs.verify();

    // a picture gone from the folder since the import
    ASSERT_TRUE(QFile::remove(folder + "b.jpg"));
    // The list still holds the row of the deleted file, so it can be selected. The failure shows
    // only after the target was chosen, and then no partly written file may remain.
    state->javaFiles.setSelected(1, true);
    const QString path = out("gone.txt");
    dialogs->expectSaveFile(path);
    dialogs->expect(" ERROR !", MsgAnswer::Ok);
    trigger("mnuSave", "Save Legend Block: File Name - Ascending...");
    dialogs.verify();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(statusText(), " Error! The legend block was not saved...");
    EXPECT_EQ(state->projectState(), ProjectState::Loaded);
}

TEST_F(FileListsWindowTest, PrintsToTheChosenPrinterAfterAskingTheListId) {
    // The numbers are padded to two digits, so 7 gives p07.jpg and the names sort in numeric
    // order. 41 names are enough to need a second page.
    QStringList pictures;
    for (int i = 1; i <= 41; ++i)
        pictures << QString("p%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
    const QString folder = slideshowFolder("Many", pictures);
    // Has to be stored before start(), which opens the window on this folder.
    saveSetting(Setting::OpenPathImg, folder);
    start();
    ASSERT_EQ(state->imageFiles.count(), 41);
    const QString pdf = out("list.pdf");
    // Sends the print job to a file whose pages can be counted. The path is captured by value, so
    // the callback does not depend on the local variable.
    dialogs->setPrinterSetup([pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    });

    // Cancel in the ID box or the print dialog prints nothing
    dialogs->expectInput("List ID", std::nullopt);
    // No printer answer is queued for this first round, since cancelling the ID box must end the
    // command before the print dialog. The second round gives an ID and cancels the print dialog
    // instead.
    trigger("mnuFile", "Print File List...");
    dialogs->expectInput("List ID", QString("x"));
    dialogs->expectPrinter(false);
    trigger("mnuFile", "Print File List...");
    dialogs.verify();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(statusText(), "");

    dialogs->expectInput("List ID", QString("Box 7"));
    dialogs->expectPrinter(true);
    trigger("mnuFile", "Print File List...");
    ASSERT_FALSE(dialogs->shown().isEmpty());
    EXPECT_EQ(dialogs->shown().first().text, "Enter an optional list ID");
    // The proposal ends with today's date in six digits: 14 July 2022 would give "unknown 220714".
    EXPECT_EQ(dialogs->shown().first().proposed, "unknown " + QDate::currentDate().toString("yyMMdd"));
    dialogs.verify();
    EXPECT_EQ(pdfPages(pdf), 2);
    EXPECT_EQ(statusText(), "");
}
