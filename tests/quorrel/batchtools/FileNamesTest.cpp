/*
 * Tests the rules that correct file names and keep them from colliding, first as plain functions
 * and then as renames on disk. The first two tests run tables of names and expected results and
 * touch no file. The others fill a temporary folder, call one renaming function and compare its
 * report with what the folder then holds. List order matters, because the position of a colliding
 * entry becomes the number in the new name.
 */
#include "quorrel/batchtools/FileNames.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorrel;
using common::MsgIcon;
using common::ReportMessage;
using testing_support::writeFile;

namespace {

QStringList filesOf(const QString& folder) {
    // Hidden files are listed too, so a file that ended up with a leading dot would still show.
    // Sorting by QDir::Name alone is case-sensitive: capitals come before small letters, which is
    // why expected lists read B.jpg, a.jpg, c.jpg.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QByteArray contents(const QString& path) {
    return testing_support::UserFolders::readAll(path);
}

// A folder holding each name as a file whose bytes are its own name.
void makeFiles(const QTemporaryDir& dir, const QStringList& names) {
    // Names such as what?.jpg, or IMG.JPG beside img.jpg, need a file system that accepts the
    // question mark and tells letter cases apart.
    for (const QString& n : names)
        writeFile(dir.filePath(n), n.toUtf8());
}

// QTemporaryDir::path() has no trailing slash, while the functions under test are given their
// folder with one.
QString slashed(const QTemporaryDir& dir) {
    return dir.path() + QLatin1Char('/');
}

} // namespace

// A changed name is compared with the list from the front, and a match puts the entry's position
// in two digits before the extension. For a.b?.jpg the question mark goes, a.b.jpg equals entry 4,
// and the result is ab_04.jpg: the dot inside the title is dropped as well. A name without an
// extension gets the number in front, so what becomes _00.what.
TEST(FileNameCorrection, FixedRules) {
    const struct {
        QString name;
        QStringList list;
        QString expected;
    } rows[] = {
        {QStringLiteral("Blåbær (2).JPG"), {}, "Blaabaer -2-.jpg"},
        {QStringLiteral("ÆØÅ{x}[y].png"), {}, "AEOEAA-x--y-.png"},
        {"<a>:b\\c/d|e*f\"g?.jpg", {}, "abcdefg.jpg"},
        {"what?.jpg", {}, "what.jpg"},
        // a changed name that equals an entry gets that entry's position
        {"what?.jpg", {"0", "1", "2", "3", "4", "5", "6", "what.jpg"}, "what_07.jpg"},
        {"a.b?.jpg", {"0", "1", "2", "3", "a.b.jpg"}, "ab_04.jpg"},
        {"what?", {"what"}, "_00.what"},
        // the walk goes on with the new name, but never back
        {"a?.jpg", {"a.jpg", "x", "a_00.jpg"}, "a_00_02.jpg"},
        {"a?.jpg", {"a_01.jpg", "a.jpg"}, "a_01.jpg"},
        // the collision is exact: another letter case is no collision here
        {"what?.jpg", {"WHAT.jpg"}, "what.jpg"},
        // an unchanged name is not looked up
        {"plain.jpg", {"plain.jpg"}, "plain.jpg"},
        {"photo.JPG", {"photo.jpg"}, "photo.jpg"},
        // ".JPG" comes last, after the walk
        {"x?.JPG", {"x.JPG"}, "x_00.jpg"},
        {"Photo.Jpg", {}, "Photo.Jpg"},
        {"photo.jpeg", {}, "photo.jpeg"},
        {"photo.JPEG", {}, "photo.JPEG"},
        {"", {}, ""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(FileName_ReplaceIllegalChrs(r.name, r.list), r.expected) << r.name.toStdString();
}

// The free name keeps characters and extension as given and only avoids taken names; the arrival
// name is corrected first. Blåbær.jpg beside blaabaer.jpg is free as it stands, but on arrival it
// turns into Blaabaer.jpg, meets entry 0 in another case and becomes Blaabaer_00.jpg. If an
// earlier entry holds the numbered name, the number goes up: A.jpg at position 1 gives a_01.jpg,
// which is entry 0, so the result is a_02.jpg.
TEST(FileNameCorrection, FreeNamesIgnoreLetterCase) {
    const struct {
        QString name;
        QStringList taken;
        QString free, arrival;
    } rows[] = {
        {"a.jpg", {}, "a.jpg", "a.jpg"},
        {"a.jpg", {"b.jpg"}, "a.jpg", "a.jpg"},
        {"a.jpg", {"A.JPG"}, "a_00.jpg", "a_00.jpg"},
        // chained: the new name meets a later entry
        {"a.jpg", {"x", "A.jpg", "a_01.JPG"}, "a_01_02.jpg", "a_01_02.jpg"},
        // the new name is held by an earlier entry: counting goes on
        {"a.jpg", {"a_01.jpg", "A.jpg"}, "a_02.jpg", "a_02.jpg"},
        {"a.jpg", {"a_01.jpg", "a.jpg", "A_02.jpg"}, "a_03.jpg", "a_03.jpg"},
        {"readme", {"README"}, "_00.readme", "_00.readme"},
        // arriving as ".JPG" beside the ".jpg" of the same name
        {"photo.JPG", {"photo.jpg"}, "photo_00.JPG", "photo_00.jpg"},
        {"photo.JPG", {"x", "Photo.JPG"}, "photo_01.JPG", "photo_01.jpg"},
        {QStringLiteral("Blåbær.jpg"), {"blaabaer.jpg"}, QStringLiteral("Blåbær.jpg"), "Blaabaer_00.jpg"},
        // the exact walk of the correction, then the walk without regard to case
        {"what?.jpg", {"what.jpg", "What_00.jpg"}, "what?.jpg", "what_00_01.jpg"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(FileName_FreeName(r.name, r.taken), r.free) << r.name.toStdString();
        EXPECT_EQ(FileName_ForArrival(r.name, r.taken), r.arrival) << r.name.toStdString();
    }
}

TEST(CorrectAll, CorrectsTheNamesThatNeedIt) {
    QTemporaryDir dir;
    const QStringList names{QStringLiteral("Blåbær.jpg"), "fine.jpg", "what?.JPG"};
    makeFiles(dir, names);
    const CorrectAllReport result = FileName_CorrectAll(slashed(dir), names, false);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.renamed,
              (QList<NameChange>{{QStringLiteral("Blåbær.jpg"), "Blaabaer.jpg"}, {"what?.JPG", "what.jpg"}}));
    EXPECT_EQ(result.report.messages,
              (QList<ReportMessage>{{MsgIcon::Information, " FILENAMES CORRECTED",
                                     "Illegal characters were corrected in 2  Filenames."}}));
    EXPECT_EQ(filesOf(dir.path()), (QStringList{"Blaabaer.jpg", "fine.jpg", "what.jpg"}));
    // The bytes are the file's first name, so what.jpg is shown to be the former what?.JPG and no
    // other file.
    EXPECT_EQ(contents(dir.filePath("what.jpg")), "what?.JPG");
}

// Photo.Jpg counts as correct: an extension is lowered when it is .JPG in full capitals, not in
// mixed case.
TEST(CorrectAll, NothingToCorrect) {
    QTemporaryDir dir;
    const QStringList names{"a.jpg", "b.png", "Photo.Jpg"};
    makeFiles(dir, names);
    const CorrectAllReport loud = FileName_CorrectAll(slashed(dir), names, false);
    EXPECT_TRUE(loud.ok());
    EXPECT_TRUE(loud.renamed.isEmpty());
    EXPECT_EQ(loud.report.messages,
              (QList<ReportMessage>{{MsgIcon::Information, " FILENAMES OK",
                                     "None of the Filenames contain illegal characters."}}));
    // The silent flag drops the good news; a refused rename is reported in spite of it.
    EXPECT_TRUE(FileName_CorrectAll(slashed(dir), names, true).report.isEmpty());
    EXPECT_EQ(filesOf(dir.path()), (QStringList{"Photo.Jpg", "a.jpg", "b.png"}));
}

// The list positions supply the numbers. IMG.JPG would become IMG.jpg, which img.jpg at position 1
// holds in another case, so it gets _01; What.jpg sits at position 3 and x-1-.jpg at 6. Unlike the
// plain correction, this run ignores case when it looks for a taken name, but a file's own entry
// does not count against it.
TEST(CorrectAll, ATakenNameGetsASuffixAndNothingIsOverwritten) {
    QTemporaryDir dir;
    const QStringList names{"IMG.JPG",   "img.jpg",  "photo.JPG", "What.jpg",
                            "what?.jpg", "x(1).jpg", "x-1-.jpg"};
    makeFiles(dir, names);
    const CorrectAllReport result = FileName_CorrectAll(slashed(dir), names, true);
    ASSERT_TRUE(result.ok()) << result.failure.toStdString();
    EXPECT_EQ(result.renamed, (QList<NameChange>{
                                  {"IMG.JPG", "IMG_01.jpg"},  // "img.jpg" is there in another case
                                  {"photo.JPG", "photo.jpg"}, // its own name in another case is no collision
                                  {"what?.jpg", "what_03.jpg"}, // "What.jpg" holds "what.jpg"
                                  {"x(1).jpg", "x-1-_06.jpg"},  // "x-1-.jpg" holds it exactly
                              }));
    EXPECT_TRUE(result.report.isEmpty()); // silent
    // A rename over an existing file would leave fewer files than names.
    EXPECT_EQ(filesOf(dir.path()).size(), names.size());
    for (const NameChange& c : result.renamed)
        EXPECT_EQ(contents(dir.filePath(c.to)), c.from.toUtf8()) << c.to.toStdString();
    for (const char* kept : {"img.jpg", "What.jpg", "x-1-.jpg"})
        EXPECT_EQ(contents(dir.filePath(QString::fromLatin1(kept))), QByteArray(kept));
}

TEST(CorrectAll, StopsAtTheFirstRefusedRename) {
    // "gone?.jpg" was listed but has left the folder since
    QTemporaryDir dir;
    makeFiles(dir, {"a?.jpg", "z?.jpg"});
    // The middle name can be corrected but has no file, so its rename fails on disk and z?.jpg is
    // not reached.
    const CorrectAllReport result =
        FileName_CorrectAll(slashed(dir), {"a?.jpg", "gone?.jpg", "z?.jpg"}, true);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.renamed, (QList<NameChange>{{"a?.jpg", "a.jpg"}}));
    EXPECT_EQ(result.failedName, "gone?.jpg");
    EXPECT_FALSE(result.failure.isEmpty());
    ASSERT_EQ(result.report.messages.size(), 1); // shown although silent
    const ReportMessage& m = result.report.messages.first();
    EXPECT_EQ(m.icon, MsgIcon::Error);
    EXPECT_EQ(m.title, " FILENAMES NOT CORRECTED !");
    for (const QString& part :
         {QString("gone?.jpg"), QString("gone.jpg"), result.failure, QString("1 Filenames")})
        EXPECT_TRUE(m.text.contains(part)) << m.text.toStdString();
    EXPECT_EQ(filesOf(dir.path()), (QStringList{"a.jpg", "z?.jpg"}));
}

// An answer is trimmed and corrected before it is judged. b.JPG becomes b.jpg, which B.jpg holds
// in another case, so it is Taken, while A.jpg for a.jpg is allowed because it collides with
// nothing but the file's own name. Slashes are removed, not followed. What is left may not be
// empty or begin with a dot, so ../x.jpg ends as ..x.jpg and is Invalid, but an answer of blanks
// alone means Unchanged.
TEST(RenameOne, Answers) {
    const struct {
        const char* current;
        QString answer;
        RenameVerdict verdict;
        // The corrected form of the answer, filled in for refused names as well; a lone slash
        // leaves it empty.
        QString newName;
        QStringList after; // the folder's files afterwards
        MsgIcon icon;
        QString title; // empty: no message
    } rows[] = {
        {"a.jpg",
         "new (1).JPG",
         RenameVerdict::Renamed,
         "new -1-.jpg",
         {"B.jpg", "c.jpg", "new -1-.jpg"},
         {},
         ""},
        {"a.jpg", "A.jpg", RenameVerdict::Renamed, "A.jpg", {"A.jpg", "B.jpg", "c.jpg"}, {}, ""},
        {"B.jpg", "b.jpg", RenameVerdict::Renamed, "b.jpg", {"a.jpg", "b.jpg", "c.jpg"}, {}, ""},
        // nothing leaves the folder, and no name hides the file
        {"a.jpg", "x/../y.jpg", RenameVerdict::Renamed, "x..y.jpg", {"B.jpg", "c.jpg", "x..y.jpg"}, {}, ""},
        {"a.jpg",
         "../x.jpg",
         RenameVerdict::Invalid,
         "..x.jpg",
         {"B.jpg", "a.jpg", "c.jpg"},
         MsgIcon::Warning,
         " FILENAME NOT VALID !"},
        {"a.jpg", "  ", RenameVerdict::Unchanged, "", {"B.jpg", "a.jpg", "c.jpg"}, {}, ""},
        {"a.jpg", " a.jpg ", RenameVerdict::Unchanged, "a.jpg", {"B.jpg", "a.jpg", "c.jpg"}, {}, ""},
        {"a.jpg",
         "b.JPG",
         RenameVerdict::Taken,
         "b.jpg",
         {"B.jpg", "a.jpg", "c.jpg"},
         MsgIcon::Warning,
         " FILENAME ALREADY USED !"},
        {"a.jpg",
         "C.jpg",
         RenameVerdict::Taken,
         "C.jpg",
         {"B.jpg", "a.jpg", "c.jpg"},
         MsgIcon::Warning,
         " FILENAME ALREADY USED !"},
        {"a.jpg",
         "..",
         RenameVerdict::Invalid,
         "..",
         {"B.jpg", "a.jpg", "c.jpg"},
         MsgIcon::Warning,
         " FILENAME NOT VALID !"},
        {"a.jpg",
         "/",
         RenameVerdict::Invalid,
         "",
         {"B.jpg", "a.jpg", "c.jpg"},
         MsgIcon::Warning,
         " FILENAME NOT VALID !"},
        {"gone.jpg",
         "x.jpg",
         RenameVerdict::Failed,
         "x.jpg",
         {"B.jpg", "a.jpg", "c.jpg"},
         MsgIcon::Error,
         " FILE NOT RENAMED !"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.answer.toStdString());
        // The folder sits one level down so that a file whose new name led upwards would land in
        // parent, where the check for an empty list finds it.
        QTemporaryDir parent;
        ASSERT_TRUE(QDir(parent.path()).mkdir("show"));
        const QString folder = parent.path() + "/show/";
        for (const char* n : {"a.jpg", "B.jpg", "c.jpg"})
            writeFile(folder + n, n);
        // gone.jpg is in the list but was not written to the folder, so its row gets as far as the
        // rename and fails there.
        const SingleRename result =
            FileName_RenameOne(folder, {"a.jpg", "B.jpg", "c.jpg", "gone.jpg"}, r.current, r.answer);
        EXPECT_EQ(result.verdict, r.verdict);
        EXPECT_EQ(result.newName, r.newName);
        EXPECT_EQ(filesOf(folder), r.after);
        EXPECT_EQ(filesOf(parent.path()), QStringList{});
        if (r.title.isEmpty()) {
            EXPECT_TRUE(result.report.isEmpty());
        } else {
            ASSERT_EQ(result.report.messages.size(), 1);
            EXPECT_EQ(result.report.messages.first().icon, r.icon);
            EXPECT_EQ(result.report.messages.first().title, r.title);
        }
        if (r.verdict == RenameVerdict::Renamed) {
            EXPECT_EQ(contents(folder + r.newName), QByteArray(r.current));
        }
    }
}

TEST(RenameOne, MessageTexts) {
    QTemporaryDir dir;
    makeFiles(dir, {"a.jpg", "b.jpg"});
    // The text quotes the name that was asked for, B.jpg, not the b.jpg that holds it.
    const SingleRename taken = FileName_RenameOne(slashed(dir), {"a.jpg", "b.jpg"}, "a.jpg", "B.jpg");
    ASSERT_EQ(taken.report.messages.size(), 1);
    EXPECT_EQ(taken.report.messages.first().text,
              "The filename: B.jpg is already in use.\r\n\r\nPlease choose a different new filename.");
    const SingleRename invalid = FileName_RenameOne(slashed(dir), {"a.jpg", "b.jpg"}, "a.jpg", " ... ");
    ASSERT_EQ(invalid.report.messages.size(), 1);
    EXPECT_TRUE(invalid.report.messages.first().text.contains("..."))
        << invalid.report.messages.first().text.toStdString();
    const SingleRename failed = FileName_RenameOne(slashed(dir), {"a.jpg", "b.jpg"}, "gone.jpg", "x.jpg");
    ASSERT_EQ(failed.report.messages.size(), 1);
    for (const char* part : {"gone.jpg", "x.jpg", "No such file"})
        EXPECT_TRUE(failed.report.messages.first().text.contains(QString::fromLatin1(part)))
            << failed.report.messages.first().text.toStdString();
}
