// The saved and printed file lists and the legend block export, as logic:
// sorting, the exact text of each file, the printed pages on a PDF writer,
// and what the export writes (its file) and leaves alone (everything else).
#include "quorrel/batchtools/FileLists.h"

#include "quorrel/project/QuorrelState.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace quorrel;
using testing_support::UserFolders;
using testing_support::writeFile;

namespace {

// A fixed clock for every list. Day, month and hour have one digit, so a lost leading zero shows:
// the lists write 09. March 2024 and 08:05:07.
const QDateTime kNow(QDate(2024, 3, 9), QTime(8, 5, 7));

// The time is set after the bytes are written, as a later write would replace it with the current
// time. ReadWrite opens the file without emptying it, so the content stays.
void writeDated(const QString& path, const QByteArray& bytes, const QDateTime& when) {
    writeFile(path, bytes);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// Splits a written file into lines after checking its line ends. The closing CR LF leaves one
// empty piece behind the last line, which is removed: "a", CR LF, "b", CR LF gives a and b.
QStringList crLfLines(const QByteArray& bytes) {
    const QString text = QString::fromUtf8(bytes);
    EXPECT_TRUE(text.endsWith("\r\n"));
    EXPECT_FALSE(text.contains(QRegularExpression("[^\r]\n"))) << "every line ends in CR LF";
    QStringList lines = text.split("\r\n");
    lines.removeLast();
    return lines;
}

// Pages of a PDF counted from its page objects.
int pdfPages(const QString& path) {
    // Latin-1 turns each byte into exactly one character, so the binary parts of the PDF cannot
    // disturb the search.
    const QString pdf = QString::fromLatin1(UserFolders::readAll(path));
    // The lookahead leaves out /Type /Pages, the node that groups the pages, which would otherwise
    // count as one page more.
    return int(pdf.count(QRegularExpression("/Type\\s*/Page(?![a-zA-Z])")));
}

// A sort is right when the list is ordered (letter case ignored) and holds the same texts.
void expectSorted(QStringList sorted, QStringList original, bool ascending) {
    // Compares neighbours only, so a list of one entry or none counts as ordered.
    for (qsizetype i = 1; i < sorted.size(); ++i) {
        const int c = QString::compare(sorted[i - 1], sorted[i], Qt::CaseInsensitive);
        EXPECT_TRUE(ascending ? c <= 0 : c >= 0) << sorted.join(",").toStdString();
    }
    // Both copies are sorted in the same exact, case-sensitive way, so they are equal only if no
    // text was lost, doubled or changed. The lists come in by value, so the caller's stay as they
    // are.
    std::sort(sorted.begin(), sorted.end());
    std::sort(original.begin(), original.end());
    EXPECT_EQ(sorted, original);
}

// Base for tests whose expected texts depend on the default locale: British English gives dates
// such as 01/05/2009 and sizes such as 1,234,567 on every machine. UserFolders supplies the folder
// for the written files.
class LocaleFixed : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    // The default locale belongs to the whole process, so it must not stay British for the tests
    // that follow.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
    UserFolders folders;
};

} // namespace

// Both ends of the range are included: with 1 and 3 the entries d, c and b are sorted, while z
// before them and a behind them keep their places. B.jpg comes before b_1.jpg because the dot
// sorts before the underscore once case is ignored.
TEST(FileListSort, OrdersARangeWithoutRegardToCase) {
    const struct {
        QStringList list;
        int first, last;
        QStringList ascending, descending;
    } rows[] = {
        {{"b", "C", "a"}, 0, 2, {"a", "b", "C"}, {"C", "b", "a"}},
        {{"x.jpg", "B.jpg", "a.JPG", "b_1.jpg"},
         0,
         3,
         {"a.JPG", "B.jpg", "b_1.jpg", "x.jpg"},
         {"x.jpg", "b_1.jpg", "B.jpg", "a.JPG"}},
        // only the range moves
        {{"z", "d", "c", "b", "a"}, 1, 3, {"z", "b", "c", "d", "a"}, {"z", "d", "c", "b", "a"}},
        // date forms sort by date and time
        {{"2010-01-01 00:00:00 > b.jpg", "2009-05-01 12:00:00 > c.jpg", "2009-05-01 11:59:59 > a.jpg"},
         0,
         2,
         {"2009-05-01 11:59:59 > a.jpg", "2009-05-01 12:00:00 > c.jpg", "2010-01-01 00:00:00 > b.jpg"},
         {"2010-01-01 00:00:00 > b.jpg", "2009-05-01 12:00:00 > c.jpg", "2009-05-01 11:59:59 > a.jpg"}},
        // nothing to do, and a range past the ends is held to the list
        {{}, 0, -1, {}, {}},
        {{"only"}, 0, 0, {"only"}, {"only"}},
        {{"b", "a"}, -3, 9, {"a", "b"}, {"b", "a"}},
    };
    for (const auto& r : rows) {
        // The sorts work in place, so each direction needs a copy of its own.
        QStringList up = r.list, down = r.list;
        Sort_Ascending(up, r.first, r.last);
        Sort_Descending(down, r.first, r.last);
        EXPECT_EQ(up, r.ascending) << r.list.join(",").toStdString();
        EXPECT_EQ(down, r.descending) << r.list.join(",").toStdString();
    }
}

// Ordered and all-equal lists are the classic bad cases for a quicksort with a poorly chosen
// pivot, which becomes very slow or recurses very deeply on them. 20000 entries make that
// noticeable.
TEST(FileListSort, LargeListsInAnyOrder) {
    // sorted, reversed, all equal and shuffled inputs with repeats and mixed case
    QStringList sorted, equal, shuffled;
    for (int i = 0; i < 20000; ++i) {
        // Six digits with leading zeros make the text order the same as the number order, so this
        // list is sorted from the start.
        sorted << QString("name%1").arg(i, 6, 10, QLatin1Char('0'));
        // Equal for the sort but not as texts, so expectSorted can still tell whether both
        // spellings survive in their right numbers.
        equal << (i % 2 ? "Same" : "same");
    }
    // A fixed seed gives the same shuffled list in every run, so a failure can be repeated.
    QRandomGenerator random(7);
    // 5000 draws from 800 numbers must produce repeats, and every third name has a small p, which
    // mixes the case.
    for (int i = 0; i < 5000; ++i)
        shuffled << QString("%1%2").arg(i % 3 ? "P" : "p").arg(random.bounded(800));
    QStringList reversed = sorted;
    std::reverse(reversed.begin(), reversed.end());
    for (const QStringList& input : {sorted, reversed, equal, shuffled}) {
        QStringList up = input, down = input;
        // The last index is part of the range, hence the size less one.
        Sort_Ascending(up, 0, int(up.size()) - 1);
        Sort_Descending(down, 0, int(down.size()) - 1);
        expectSorted(up, input, true);
        expectSorted(down, input, false);
    }
}

class FileListTextTest : public LocaleFixed {};

// Compares both forms of the saved list line by line for the same five files, chosen for their
// edge cases: a large size, an empty file, a name too long for its column, letters outside ASCII,
// and a file that does not exist.
TEST_F(FileListTextTest, DetailedAndNamesOnlyForms) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/Holiday Pictures";
    writeDated(folder + "/bEACH.JPG", QByteArray(1234567, 'x'),
               QDateTime(QDate(2009, 5, 1), QTime(12, 0, 0)));
    writeDated(folder + "/empty.jpg", QByteArray(), QDateTime(QDate(2010, 12, 24), QTime(0, 0, 0)));
    // 74 characters, which with the eight for the number and its blanks runs past both later
    // columns, at 60 and 74.
    const QString longName = QString(70, u'n') + ".jpg";
    writeDated(folder + "/" + longName, "abc", QDateTime(QDate(2011, 1, 2), QTime(3, 4, 5)));
    writeDated(folder + "/bl\u00E5b\u00E6r.jpg", "ab", QDateTime(QDate(2012, 6, 7), QTime(8, 9, 10)));
    // gone.jpg was never written, but it still gets an entry and counts in the header's total of
    // 5.
    const QList<ListedFile> files =
        readListedFiles(folder, {"bEACH.JPG", "empty.jpg", longName, "bl\u00E5b\u00E6r.jpg", "gone.jpg"});

    const QString upperFolder = QDir::cleanPath(folder).toUpper();
    const QStringList header{"All 5 in Folder:", "", upperFolder, "", "09. March 2024   [08:05:07]", ""};
    const QString path = folders.root() + "/detailed.txt";
    QString error;
    ASSERT_TRUE(writeFileList(path, FileListForm::Detailed, folder, files, kNow, &error))
        << error.toStdString();
    // Fills up with blanks but never cuts, so the size begins at column 60 and the date at column
    // 74, counted from 0.
    const auto padded = [](QString s, int width) { return s.leftJustified(width, u' '); };
    // Names appear with a capital first letter and the rest in small letters: bEACH.JPG becomes
    // Beach.jpg.
    const QStringList detailed =
        header + QStringList{
                     padded(padded("001     Beach.jpg", 60) + "1,234,567", 74) + "01/05/2009 12:00:00",
                     // a size of nothing, a date at midnight without its time
                     padded(padded("002     Empty.jpg", 60) + "0", 74) + "24/12/2010",
                     // a column already passed: one blank
                     "003     N" + QString(69, u'n') + ".jpg 3 02/01/2011 03:04:05",
                     padded(padded("004     Bl\u00E5b\u00E6r.jpg", 60) + "2", 74) + "07/06/2012 08:09:10",
                     // a file that went away keeps its line, without size and date
                     "005     Gone.jpg",
                 };
    const QStringList lines = crLfLines(UserFolders::readAll(path));
    // Stops the test on a different count, as the loop below uses the same index in both lists.
    ASSERT_EQ(lines.size(), detailed.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], detailed[i]) << "line " << i + 1;
    // Looks at the raw bytes, which the decoded lines above cannot show. The literal is split
    // because the b after \xA5 would otherwise be read as another hex digit.
    EXPECT_TRUE(UserFolders::readAll(path).contains("Bl\xC3\xA5"
                                                    "b\xC3\xA6r.jpg"))
        << "written as UTF-8";

    // Goes to the same path as the detailed list, so the shorter text must replace all of the
    // longer one.
    ASSERT_TRUE(writeFileList(path, FileListForm::NamesOnly, folder, files, kNow, &error));
    EXPECT_EQ(crLfLines(UserFolders::readAll(path)),
              (header + QStringList{"Beach.jpg", "Empty.jpg", "N" + QString(69, u'n') + ".jpg",
                                    "Bl\u00E5b\u00E6r.jpg", "Gone.jpg"}));
}

TEST_F(FileListTextTest, AnEmptyFolderAndAFailedWrite) {
    // Without files the header stands alone, and it still ends with its blank line.
    EXPECT_EQ(fileListText(FileListForm::NamesOnly, "/data/x", {}, kNow),
              "All 0 in Folder:\r\n\r\n/DATA/X\r\n\r\n09. March 2024   [08:05:07]\r\n\r\n");

    // The parent folder does not exist, so the file cannot be created. The call has to report this
    // with a text and must not create anything at that path.
    const QString blocked = folders.root() + "/no such folder/list.txt";
    QString error;
    EXPECT_FALSE(writeFileList(blocked, FileListForm::Detailed, "/data", {}, kNow, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(blocked));
}

class PrintedListTest : public LocaleFixed {
protected:
    // Entries made up in memory, with no files behind them. Number i has a size of i thousand
    // bytes, so a printed size can be traced to its entry.
    QList<ListedFile> entries(int n) const {
        QList<ListedFile> files;
        for (int i = 1; i <= n; ++i)
            files.append(
                {QString("picture_%1.jpg").arg(i), 1000 * i, QDateTime(QDate(2009, 5, 1), QTime(12, 0))});
        return files;
    }
    // The writer is destroyed on return, so the PDF is finished before a test counts its pages.
    PrintedFileList print(int n, const QString& id, const QString& pdf) {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        return printFileList(writer, "/data/pictures", entries(n), kNow, id);
    }
};

TEST_F(PrintedListTest, FortyEntriesToAPage) {
    // Each limit is tried on both sides: 40 entries fill one page and the 41st opens a second,
    // likewise 80 and 81. An empty list still prints one page.
    const struct { int entries, pages; } rows[] = {{0, 1}, {1, 1}, {40, 1}, {41, 2}, {80, 2}, {81, 3}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.entries);
        // The page count is checked three ways that must agree: the calculated number, the page
        // objects in the PDF and the recorded texts of each page.
        EXPECT_EQ(printedPageCount(r.entries), r.pages);
        const QString pdf = folders.root() + QString("/list_%1.pdf").arg(r.entries);
        const PrintedFileList printed = print(r.entries, "", pdf);
        ASSERT_TRUE(printed.ok) << printed.error.toStdString();
        EXPECT_EQ(pdfPages(pdf), r.pages);
        ASSERT_EQ(printed.pages.size(), r.pages);
        for (int p = 0; p < r.pages; ++p) {
            // The texts drawn on one page, in drawing order: the header line comes first and the
            // page number last.
            const QStringList& texts = printed.pages[p];
            EXPECT_EQ(texts.last(), QString("Page %1 of %2").arg(p + 1).arg(r.pages));
            // the header, and the page's own entries with their numbers and names
            const int first = p * 40 + 1, last = std::min(r.entries, (p + 1) * 40);
            // The first page says 1 - 40 whatever the total, while later pages name their real
            // range: 41 entries give "File 41 - 41 of 41 files in:" on page two.
            EXPECT_EQ(texts.first(),
                      p == 0 ? QString("File 1 - 40 of %1 files in:").arg(r.entries)
                             : QString("File %1 - %2 of %3 files in:").arg(first).arg(last).arg(r.entries));
            // Only the entry numbers consist of exactly three digits, since sizes such as 1,000
            // contain a comma. With no entries first is 1 and last is 0, which gives 0 matches.
            EXPECT_EQ(texts.filter(QRegularExpression("^\\d{3}$")).size(), std::max(0, last - first + 1));
            // An empty list has no first or last entry to look for.
            if (last >= first) {
                EXPECT_TRUE(texts.contains(QString("%1").arg(first, 3, 10, QLatin1Char('0'))));
                EXPECT_TRUE(texts.contains(QString("Picture_%1.jpg").arg(last)));
            }
            EXPECT_FALSE(texts.filter("ID:").size()) << "no ID was given";
        }
    }
}

TEST_F(PrintedListTest, HeaderWithAndWithoutTheListId) {
    // 41 entries make two pages, so the loop also sees a page after the first.
    const PrintedFileList withId = print(41, "Box 7", folders.root() + "/id.pdf");
    ASSERT_TRUE(withId.ok);
    for (const QStringList& page : withId.pages) {
        EXPECT_EQ(page.first(), "ID:  Box 7") << "the ID heads every page";
        EXPECT_TRUE(page.contains("/DATA/PICTURES"));
        // The printed header has the time without the square brackets that the saved lists put
        // around it.
        EXPECT_TRUE(page.contains("09. March 2024   08:05:07"));
        EXPECT_TRUE(page.contains(QString(75, u'_')));
    }
    // Entry 40 is the last on the first page, and its size is 40 times 1000.
    EXPECT_TRUE(withId.pages[0].contains("40,000"));
    EXPECT_TRUE(withId.pages[0].contains("01/05/2009 12:00:00"));
    // The proposal ends with the date as two digits each for year, month and day: 9 March 2024
    // becomes 240309.
    EXPECT_EQ(proposedListId(QDate(2024, 3, 9)), "unknown 240309");
}

// The PDF lies in a folder that does not exist, so painting cannot begin; the result must carry an
// error text and not claim success.
TEST_F(PrintedListTest, AWriterThatCannotStartPrintsNothing) {
    const PrintedFileList printed = print(3, "", folders.root() + "/no such folder/list.pdf");
    EXPECT_FALSE(printed.ok);
    EXPECT_FALSE(printed.error.isEmpty());
}

// A slideshow's Java file list with its records, in a folder of dated pictures.
class LegendExportTest : public LocaleFixed {
protected:
    // This override hides the one in LocaleFixed, so it has to be called here or the British date
    // forms would be missing. Path ends with a slash and FileListFolder does not.
    void SetUp() override {
        LocaleFixed::SetUp();
        folder = folders.root() + "/show/";
        state.ss.Path = folder;
        state.FileListFolder = folders.root() + "/show";
    }
    // pictures: name, date; the records hold the legends of the folder's files
    void makePictures(const QList<QPair<QString, QDateTime>>& pictures, const QStringList& legends) {
        // Names, records and files are built in the same order, so legend i belongs to picture i;
        // a missing legend becomes an empty text. The files hold only the word picture, so these
        // tests need no real image data.
        QStringList names;
        std::vector<JavaFileRecord> records;
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            writeDated(folder + pictures[i].first, "picture", pictures[i].second);
            names << pictures[i].first;
            records.push_back({pictures[i].first, true, legends.value(i)});
        }
        writeFile(folder + "_jas.js", "the script");
        state.imageFiles.setTexts(names);
        state.setJavaRecords(records);
    }
    // Entries are given as the list shows them, which may include a marker behind the name, such
    // as "A.jpg > 01/05/2009". The selection is by position in that list.
    void showInJavaList(const QStringList& entries, const QList<int>& selected) {
        state.javaFiles.setTexts(entries);
        for (int i : selected)
            state.javaFiles.setSelected(i, true);
    }
    // Runs an export that is expected to succeed and returns its lines. The report is copied out
    // before the check, so a caller also has it after a failure.
    QStringList exported(int order, const QString& path, LegendExportReport* report = nullptr) {
        const LegendExportReport r = LegendBlock_Export(state, order, path, kNow);
        if (report)
            *report = r;
        EXPECT_TRUE(r.ok) << r.reason.toStdString();
        return crLfLines(UserFolders::readAll(path));
    }
    // The expected line for one picture: the name as it is in the first field, then the legend
    // followed by the name in capitals and the date. A comma follows every line but the last, so
    // the lines together form the inside of a JavaScript array.
    static QString entry(const QString& name, const QString& legend, const QString& date, bool last) {
        return "[\"" + name + "\",\"" + legend + "<br><font style='font-size:10px'><i>FileInfo: </i><b>" +
               name.toUpper() + "</b><i>, " + date + "</i></font>\", \"\"]" + (last ? "" : ",");
    }

    // Must stay above state, which is initialised from it: members are built in the order of their
    // declaration and destroyed in reverse.
    testing_support::DialogScript dialogs;
    QuorrelState state{dialogs.services()};
    QString folder;
};

TEST_F(LegendExportTest, EachOrderWithItsHeaderAndDates) {
    const QDateTime may(QDate(2009, 5, 1), QTime(12, 0, 0));
    // c.JPG is the oldest, A.jpg is a minute younger and b.jpg two days, so by date the order is
    // c, A, b. Newest first gives b, A, c, the same as the original order; there the missing order
    // line and the ISO dates tell the two apart.
    makePictures({{"b.jpg", may.addDays(2)}, {"A.jpg", may.addSecs(60)}, {"c.JPG", may}},
                 {"Bee", "First <BR>line", "S\u00F8 & caf\u00E9"});
    showInJavaList({"b.jpg", "A.jpg > 01/05/2009", "c.JPG"}, {0, 1, 2});
    const QString upper = (folders.root() + "/show").toUpper();
    // Letters outside ASCII are written as HTML entities, one by name and one by number, while the
    // ampersand and the <BR> tag of the legends stay as typed.
    const QString beeLegend = "Bee", aLegend = "First <BR>line", cLegend = "S&oslash; & caf&#233;";
    const struct {
        int order;
        QString orderLine; // empty: none
        QStringList names;
        // True for the two orders by date, which write year, month and day in that sequence; the
        // others use the short form of the locale.
        bool isoDates;
    } rows[] = {
        {0, "List not sorted. Files are in Original JavaScript order.", {"b.jpg", "A.jpg", "c.JPG"}, false},
        {1, "List sorted according to Ascending Name of image files.", {"A.jpg", "b.jpg", "c.JPG"}, false},
        {2, "List sorted according to Descending Name of image files.", {"c.JPG", "b.jpg", "A.jpg"}, false},
        {3, "", {"c.JPG", "A.jpg", "b.jpg"}, true},
        {4, "", {"b.jpg", "A.jpg", "c.JPG"}, true},
    };
    const QHash<QString, QString> legends{{"b.jpg", beeLegend}, {"A.jpg", aLegend}, {"c.JPG", cLegend}};
    const QHash<QString, QDateTime> dates{
        {"b.jpg", may.addDays(2)}, {"A.jpg", may.addSecs(60)}, {"c.JPG", may}};
    // Each order writes a file of its own, so no result can be left over from the order before.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.order);
        const QString path = folders.root() + QString("/export_%1.txt").arg(r.order);
        LegendExportReport report;
        const QStringList lines = exported(r.order, path, &report);
        QStringList expected{"List includes 3 selected image files in:", "", upper, "",
                             "List created on: 09. March 2024   [08:05:07]"};
        if (!r.orderLine.isEmpty())
            expected << r.orderLine;
        expected << "";
        for (int k = 0; k < 3; ++k) {
            const QString& name = r.names[k];
            const QDateTime when = dates[name];
            const QString date = r.isoDates ? when.toString("yyyy-MM-dd hh:mm:ss")
                                            : QLocale().toString(when.date(), QLocale::ShortFormat) + " " +
                                                  when.toString("hh:mm:ss");
            expected << entry(name, legends[name], date, k == 2);
        }
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(report.count, 3);
        EXPECT_EQ(report.path, path);
    }
    // The expected date is written out here, so the ISO form is also checked without the format
    // string used above. c.JPG is the oldest and comes first, hence its comma.
    EXPECT_TRUE(exported(3, folders.root() + "/x.txt")
                    .contains(entry("c.JPG", cLegend, "2009-05-01 12:00:00", false)));
}

TEST_F(LegendExportTest, WritesItsFileAndNothingElse) {
    const QDateTime may(QDate(2009, 5, 1), QTime(12, 0, 0));
    // Two of the endings are not .jpg and one is in capitals, so the choice of pictures is tested
    // on more than one spelling.
    makePictures({{"a.jpg", may}, {"b.GIF", may}, {"c.bmp", may}, {"d.jpg", may}}, {"A", "B", "C", "D"});
    writeFile(folder + "notes.txt", "notes");
    const QStringList entries{"d.jpg", "notes.txt", "b.GIF", "c.bmp > 2009", "a.jpg"};
    // Position 4, a.jpg, stays unselected, and notes.txt is selected although it is no picture.
    // That leaves three to export.
    showInJavaList(entries, {0, 1, 2, 3});
    const QByteArray script = UserFolders::readAll(folder + "_jas.js");
    const QStringList before = QDir(folder).entryList(QDir::Files, QDir::Name);

    // Lies outside the show folder, so the new file cannot upset the comparison of that folder's
    // listing before and after.
    const QString path = folders.root() + "/export.txt";
    LegendExportReport report;
    const QStringList lines = exported(1, path, &report);
    // the selected pictures, whatever the letter case of their ending; not the text file, not the unselected
    // one
    EXPECT_EQ(report.count, 3);
    // Seven lines come before the entries: the count, a blank, the folder, a blank, the creation
    // time, the order and a blank. The first entry is therefore at index 7.
    EXPECT_EQ(lines.mid(7), (QStringList{entry("b.GIF", "B", "01/05/2009 12:00:00", false),
                                         entry("c.bmp", "C", "01/05/2009 12:00:00", false),
                                         entry("d.jpg", "D", "01/05/2009 12:00:00", true)}));
    EXPECT_EQ(UserFolders::readAll(folder + "_jas.js"), script);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), before);
    EXPECT_EQ(state.javaFiles.texts(), entries) << "the list keeps its entries, the marker too";
    EXPECT_EQ(state.javaFiles.selectedIndexes(), (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(state.projectState(), ProjectState::None) << "the window sets the state, not the export";
}

TEST_F(LegendExportTest, OneSelectedPictureIsTheLastLine) {
    // The second picture is dated at midnight, so its line shows the date alone.
    makePictures({{"a.jpg", QDateTime(QDate(2009, 5, 1), QTime(12, 0))},
                  {"b.jpg", QDateTime(QDate(2009, 5, 2), QTime(0, 0))}},
                 {"A", "B"});
    showInJavaList({"a.jpg", "b.jpg"}, {1});
    const QStringList lines = exported(0, folders.root() + "/one.txt");
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], "List includes 1 selected image files in:");
    EXPECT_EQ(lines[7], entry("b.jpg", "B", "02/05/2009", true));
    EXPECT_TRUE(lines[7].endsWith("]"));
}

// Each row fails for a different reason, and each must end the same way: no file at the path, a
// reason in the report and exactly one message for the user.
TEST_F(LegendExportTest, FailuresWriteNothing) {
    makePictures({{"a.jpg", QDateTime(QDate(2009, 5, 1), QTime(12, 0))}}, {"A"});
    writeFile(folder + "notes.txt", "notes");
    const struct {
        const char* what;
        QStringList entries;
        // In the second row a.jpg could be exported, but one missing picture is enough to stop the
        // whole export, so no partial list appears.
        QList<int> selected;
        QString path;
        QString title, text; // the message shown
    } rows[] = {
        {"no picture among the selected",
         {"a.jpg", "notes.txt"},
         {1},
         "/none.txt",
         "",
         "None of the JavaScript files were selected     "},
        {"a picture gone from the folder",
         {"a.jpg", "gone.jpg"},
         {0, 1},
         "/gone.txt",
         " ERROR !",
         "The picture gone.jpg is not in the folder " + folder + "     \n\nThe legend block was not saved."},
        {"a file that cannot be written", {"a.jpg"}, {0}, "/no such folder/x.txt", " ERROR !", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        showInJavaList(r.entries, r.selected);
        const QString path = folders.root() + r.path;
        const LegendExportReport report = LegendBlock_Export(state, 0, path, kNow);
        EXPECT_FALSE(report.ok);
        EXPECT_FALSE(report.reason.isEmpty());
        EXPECT_FALSE(QFile::exists(path));
        // Guards the access to the first message below.
        ASSERT_EQ(report.report.messages.size(), 1);
        EXPECT_EQ(report.report.messages[0].title, r.title);
        // The row with the unwritable path leaves the text empty, so only its title is compared.
        if (!r.text.isEmpty()) {
            EXPECT_EQ(report.report.messages[0].text, r.text);
        }
    }
}
