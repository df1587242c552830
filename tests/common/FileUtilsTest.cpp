/*
 * Runs the file helpers on real files in temporary folders and checks what they return and, where
 * files are changed, what is left on disk. The path and listing tests share a fixture with a small
 * photo folder; the rename, copy, discard and watch tests build their own folder, so no test
 * depends on another. Folder contents are compared as whole lists with hidden files included, so a
 * stray or lost file fails the test. The listing test takes QDir as its reference instead of a
 * fixed list.
 */
#include "common/FileUtils.h"
#include "common/FolderChanges.h"
#include "common/Platform.h"
#include "tests/support/TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace common;
using testing_support::writeFile;

// GoogleTest builds a new fixture for each test, so every one starts with its own folder, and
// QTemporaryDir removes it afterwards. root has no final slash, which is why the paths below add
// one.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = tmp.path();
        // mkpath makes Photos on the way to Sub, so it has to come before the two writes. Sub is
        // what the "Su*" patterns match.
        QDir().mkpath(root + "/Photos/Sub");
        writeFile(root + "/Photos/a.JPG");
        writeFile(root + "/Photos/notes.txt");
    }
    QTemporaryDir tmp;
    QString root;
};

TEST_F(FileUtilsTest, PathExists) {
    const struct {
        QString path;
        bool expected;
    } rows[] = {
        {"", false},
        {root + "/Photos/", true},        // folder with final slash
        {root + "/Photos/a.JPG/", false}, // a file is no folder
        {root + "/Photos", true},
        {root + "/Photos/a.JPG", true},
        {root + "/Photos/*.jpg", true}, // wildcards ignore case
        {root + "/Photos/*.gif", false},
        {root + "/Photos/Su*", false}, // with "*" only files count
        {root + "/Missing/*.jpg", false},
        {root + "/Photos/missing.jpg", false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Path_Exists(r.path), r.expected) << r.path.toStdString();
}

TEST_F(FileUtilsTest, FileOrFolderExists) {
    EXPECT_TRUE(FileOrFolder_Exists(root + "/Photos"));
    EXPECT_TRUE(FileOrFolder_Exists(root + "/Photos/Su*")); // folders match wildcards too
    EXPECT_TRUE(FileOrFolder_Exists(root + "/Photos/*.*"));
    // "?" stands for the single letter of a.JPG, and the extension matches although its case
    // differs.
    EXPECT_TRUE(FileOrFolder_Exists(root + "/Photos/?.jpg"));
    EXPECT_FALSE(FileOrFolder_Exists(root + "/Photos/*.png"));
    EXPECT_FALSE(FileOrFolder_Exists(""));
}

// The folder listing reads the directory itself; it must list exactly what
// QDir lists as files, in the same order, for every kind of entry and pattern.
TEST_F(FileUtilsTest, ListFilesListsWhatQDirLists) {
    // The final slash is needed: file names are appended to dir directly.
    const QString dir = root + "/Mixed/";
    // A folder with a picture's name: it matches "*.jpg" but must stay out of a list of files.
    QDir().mkpath(dir + "folder.jpg");
    // The names cover a hidden file, one without a dot, brackets that are also pattern characters,
    // a decomposed accent, and pairs that differ only in case. Those pairs need a file system that
    // tells case apart.
    for (const char* name : {"b.jpg", "B2.JPG", "a.Jpg", "c.jpeg", ".hidden.jpg", "x.jpg.txt", "noext",
                             "e\u0301t\u00e9.gif", "Zeta.bmp", "zeta.BMP", "ab", "aB", "[x].png", "y.j-g"})
        writeFile(dir + QString::fromUtf8(name));
    // Link targets are relative to the folder of the link. QDir judges a link by what it points
    // to, so link.jpg counts as a file, while broken.jpg and dirlink.jpg do not.
    ASSERT_EQ(::symlink("b.jpg", QFile::encodeName(dir + "link.jpg").constData()), 0);
    ASSERT_EQ(::symlink("gone.jpg", QFile::encodeName(dir + "broken.jpg").constData()), 0);
    ASSERT_EQ(::symlink("folder.jpg", QFile::encodeName(dir + "dirlink.jpg").constData()), 0);
    // A pipe is neither a regular file nor a folder, and QDir leaves it out unless system entries
    // are asked for.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "pipe.jpg").constData(), 0600), 0);
    for (const QString& patterns :
         {QString(), QStringLiteral("*.*"), QStringLiteral("*.jpg;*.gif;*.bmp"),
          QStringLiteral(" *.JPG ; *.jpeg"), QStringLiteral("?.jpg"), QStringLiteral("[a-b]*"),
          QStringLiteral("*.j?g"), QStringLiteral("a*;*"), QStringLiteral("*.png")}) {
        QDir qdir(dir);
        qdir.setFilter(QDir::Files);
        QStringList filters;
        // An empty pattern text gives no filters, which QDir takes as everything. "*.*" becomes
        // "*" because QDir would insist on a dot and drop "noext". " *.JPG ; *.jpeg" becomes
        // "*.JPG" and "*.jpeg".
        for (const QString& p : patterns.split(u';', Qt::SkipEmptyParts))
            filters << (p.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : p.trimmed());
        qdir.setNameFilters(filters);
        qdir.setSorting(QDir::Name | QDir::IgnoreCase);
        QStringList expected = qdir.entryList();
        // names equal but for case may come in either order from QDir
        std::stable_sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
            // Lower-case order comes first and the exact spelling settles ties: b.jpg precedes
            // B2.JPG because "." sorts before "2", and Zeta.bmp precedes zeta.BMP because capitals
            // sort before small letters.
            const int byKey = a.toLower().compare(b.toLower());
            return byKey != 0 ? byKey < 0 : a < b;
        });
        EXPECT_EQ(listFiles(dir, patterns), expected) << patterns.toStdString();
    }
    EXPECT_TRUE(listFiles(root + "/Missing", "*").isEmpty());
    // QDir reads an empty path as the current directory; listFiles must give nothing for it.
    EXPECT_TRUE(listFiles(QString(), "*").isEmpty());
}

TEST_F(FileUtilsTest, FolderOfPath) {
    // The test does not create this folder, so the fallback is expected back, with a slash added,
    // even though it is not there.
    const QString program = root + "/program";
    EXPECT_EQ(Folder_OfPath(root + "/Photos/a.JPG", program), root + "/Photos/");
    EXPECT_EQ(Folder_OfPath(root + "/Photos/", program), root + "/Photos/");
    EXPECT_EQ(Folder_OfPath(root + "/Gone/a.jpg", program), root + "/program/");
    EXPECT_EQ(Folder_OfPath("", program), root + "/program/");
    EXPECT_EQ(Folder_OfPath("no-folder-at-all", program), root + "/program/");
}

TEST(Wait, WaitsTheElapsedTime) {
    QElapsedTimer t;
    t.start();
    // Declared before services because the callback holds a reference to it.
    int yields = 0;
    Services services;
    services.setYield([&] { ++yields; });
    Wait(services, 0.2);
    EXPECT_GT(yields, 0); // the window keeps repainting while it waits
    EXPECT_GE(t.elapsed(), 200);
    // The wide upper limit leaves room for a slow machine yet still catches a wait in the wrong
    // unit.
    EXPECT_LT(t.elapsed(), 2000);
}

TEST(DriveTypes, TextsAndCodes) {
    const struct {
        int code;
        const char* text;
    } rows[] = {{0, "Unknown drive type"}, {1, "Drive does not exist"}, {2, "Removeable drive"},
                {3, "Fixed drive"},        {4, "Remote drive"},         {5, "CD rom drive"},
                {6, "Ram disk"},           {99, "Unknown drive type"}};
    for (const auto& r : rows)
        EXPECT_EQ(Drive_TypeText(r.code), QString::fromLatin1(r.text));
    EXPECT_EQ(Drive_GetType("/no/such/place", platform::systemVolumes()), platform::DriveNoRoot);
}

namespace {

// Every file of the folder, hidden ones (temporaries) included.
QStringList allFiles(const QString& folder) {
    // Sorting by name gives a fixed order to compare with, capitals first: b.JPG comes before
    // b.jpg.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QByteArray contents(const QString& path) {
    return testing_support::UserFolders::readAll(path);
}

} // namespace

TEST(RenameNoReplace, RenamesOnlyToAFreeName) {
    QTemporaryDir dir;
    const QString a = dir.filePath("a.jpg"), b = dir.filePath("b.jpg"), c = dir.filePath("c.jpg");
    writeFile(a, "A");
    writeFile(b, "B");

    QString error;
    // A refusal has to leave both files as they were, so the contents are checked along with the
    // message.
    EXPECT_FALSE(File_RenameNoReplace(a, b, &error));
    EXPECT_EQ(error, "a file of that name exists already");
    EXPECT_EQ(contents(a), "A");
    EXPECT_EQ(contents(b), "B");

    EXPECT_TRUE(File_RenameNoReplace(a, c, &error));
    EXPECT_EQ(allFiles(dir.path()), (QStringList{"b.jpg", "c.jpg"}));
    EXPECT_EQ(contents(c), "A");

    // c.jpg exists, so a bare check for a free name would refuse this; equal names have to be
    // accepted before that.
    EXPECT_TRUE(File_RenameNoReplace(c, c)); // the same name: nothing to do

    // Emptied first, so that a text found afterwards can only come from this call.
    error.clear();
    EXPECT_FALSE(File_RenameNoReplace(dir.filePath("gone.jpg"), dir.filePath("d.jpg"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("d.jpg")));
}

TEST(RenameNoReplace, ChangesOnlyTheLetterCase) {
    QTemporaryDir dir;
    writeFile(dir.filePath("a.JPG"), "A");
    ASSERT_TRUE(File_RenameNoReplace(dir.filePath("a.JPG"), dir.filePath("a.jpg")));
    // The listing shows the spelling actually stored; an existence check would accept either one
    // where case is ignored.
    EXPECT_EQ(allFiles(dir.path()), QStringList{"a.jpg"});
    EXPECT_EQ(contents(dir.filePath("a.jpg")), "A");
}

TEST(RenameNoReplace, AnotherFileInAnotherCaseIsNotReplaced) {
    // Another file, or another hard link of the same file, under the other
    // spelling is a name that is taken; only a file system that ignores case
    // makes the two spellings one name.
    QTemporaryDir dir;
    writeFile(dir.filePath("b.JPG"), "upper");
    writeFile(dir.filePath("b.jpg"), "lower");
    writeFile(dir.filePath("c.JPG"), "linked");
    // Both names now lead to the same inode, so comparing file identity alone would take this for
    // a mere change of case. POSIX rename also reports success for two links to one file while
    // leaving both in place.
    ASSERT_EQ(::link(QFile::encodeName(dir.filePath("c.JPG")).constData(),
                     QFile::encodeName(dir.filePath("c.jpg")).constData()),
              0);

    QString error;
    EXPECT_FALSE(File_RenameNoReplace(dir.filePath("b.JPG"), dir.filePath("b.jpg"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(File_RenameNoReplace(dir.filePath("c.JPG"), dir.filePath("c.jpg"), &error));
    EXPECT_EQ(allFiles(dir.path()), (QStringList{"b.JPG", "b.jpg", "c.JPG", "c.jpg"}));
    EXPECT_EQ(contents(dir.filePath("b.JPG")), "upper");
    EXPECT_EQ(contents(dir.filePath("b.jpg")), "lower");
}

TEST(CopyNoReplace, CopiesToAFreeNameOnly) {
    QTemporaryDir dir;
    const QString source = dir.filePath("source.jpg");
    // 3,145,745 bytes: the odd 17 make the last block a partial one for block sizes such as 64 KiB
    // or 1 MiB. The single "y" would reveal content shifted at the start.
    QByteArray big(3 * 1024 * 1024 + 17, 'x'); // more than one read
    big[5] = 'y';
    writeFile(source, big);
    writeFile(dir.filePath("taken.jpg"), "old");

    QString error;
    EXPECT_TRUE(File_CopyNoReplace(source, dir.filePath("copy.jpg"), &error)) << error.toStdString();
    EXPECT_EQ(contents(dir.filePath("copy.jpg")), big);
    EXPECT_EQ(contents(source), big);

    EXPECT_FALSE(File_CopyNoReplace(source, dir.filePath("taken.jpg"), &error));
    EXPECT_EQ(error, "a file of that name exists already");
    EXPECT_EQ(contents(dir.filePath("taken.jpg")), "old");

    error.clear();
    EXPECT_FALSE(File_CopyNoReplace(dir.filePath("missing.jpg"), dir.filePath("new.jpg"), &error));
    EXPECT_FALSE(error.isEmpty());

    error.clear();
    EXPECT_FALSE(File_CopyNoReplace(source, dir.filePath("no-folder/new.jpg"), &error));
    EXPECT_FALSE(error.isEmpty());

    // no temporary is left behind by any of them
    EXPECT_EQ(allFiles(dir.path()), (QStringList{"copy.jpg", "source.jpg", "taken.jpg"}));
}

TEST(Discard, TheFileLeavesItsFolder) {
    testing_support::UserFolders folders; // the trash, if any, is a temporary one
    QTemporaryDir dir;
    writeFile(dir.filePath("a.jpg"), "A");
    writeFile(dir.filePath("b.jpg"), "B");
    QString error;
    EXPECT_TRUE(File_Discard(dir.filePath("a.jpg"), &error)) << error.toStdString();
    EXPECT_EQ(allFiles(dir.path()), QStringList{"b.jpg"});

    // The file has already gone, so a second discard must report failure rather than pass as done.
    EXPECT_FALSE(File_Discard(dir.filePath("a.jpg"), &error));
    EXPECT_FALSE(error.isEmpty());
}

// Every way a file changes in a watched folder is told by its name; a watch
// that can no longer tell (the folder moved) says so.
TEST(FolderChanges, NamesWhatChanged) {
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/Watched/";
    QDir().mkpath(dir);
    writeFile(dir + "kept.jpg", "kept");
    writeFile(dir + "written.jpg", "a");
    writeFile(dir + "stamped.jpg", "a");
    writeFile(dir + "removed.jpg", "a");
    writeFile(dir + "moved.jpg", "a");
    // The watch starts after the files above are written, so the first take below must come back
    // empty.
    FolderChanges changes(dir);
    if (!changes.reliable())
        GTEST_SKIP() << "the temporary folder is on a file system whose changes are not seen";
    QSet<QString> names;
    ASSERT_TRUE(changes.take(names));
    EXPECT_TRUE(names.isEmpty());

    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"written.jpg",
         [&] {
             // The write is buffered; f closes at the end of the lambda, which puts the byte on
             // disk before the changes are taken.
             QFile f(dir + "written.jpg");
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write("b");
         }},
        {"stamped.jpg",
         [&] {
             // Only the time changes, and it moves back to 2020, so neither the size nor a search
             // for newer files would show it.
             QFile f(dir + "stamped.jpg");
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(
                 f.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0)), QFileDevice::FileModificationTime));
         }},
        {"removed.jpg", [&] { ASSERT_TRUE(QFile::remove(dir + "removed.jpg")); }},
        {"made.jpg", [&] { writeFile(dir + "made.jpg", "new"); }},
        {"moved.jpg", [&] { ASSERT_TRUE(QFile::rename(dir + "moved.jpg", tmp.path() + "/moved.jpg")); }},
        {"arrived.jpg",
         [&] {
             // Written outside the watched folder first, so that the folder sees only a rename
             // coming in, not a file being created and filled.
             writeFile(tmp.path() + "/arrived.jpg", "x");
             ASSERT_TRUE(QFile::rename(tmp.path() + "/arrived.jpg", dir + "arrived.jpg"));
         }},
    };
    for (const auto& c : cases) {
        c.change();
        // Cleared for each case, so a name found below cannot be left over from the case before.
        names.clear();
        ASSERT_TRUE(changes.take(names)) << c.name;
        // Asks only that the name is among those told, so extra names are tolerated, except
        // kept.jpg, which nothing touches.
        EXPECT_TRUE(names.contains(QString::fromLatin1(c.name))) << c.name;
        EXPECT_FALSE(names.contains("kept.jpg")) << c.name;
    }
    ASSERT_TRUE(QDir().rename(dir, tmp.path() + "/Elsewhere"));
    // False here means the names cannot be relied on, which differs from true with an empty set,
    // meaning nothing changed. The watch stays unreliable afterwards.
    EXPECT_FALSE(changes.take(names));
    EXPECT_FALSE(changes.reliable());
}
