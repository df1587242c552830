#include "varnel/RecentFiles.h"
#include "varnel/VarnelSettings.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace varnel;

namespace {

// The recent-files list against a set of files that exist, no disk needed.
class RecentFilesTest : public ::testing::Test {
protected:
    QSet<QString> existing;
    std::function<bool(const QString&)> exists = [this](const QString& p) { return existing.contains(p); };

    QStringList files(std::initializer_list<const char*> names) {
        QStringList paths;
        for (const char* name : names) {
            paths.append(QStringLiteral("/home/ann/schemes/") + QLatin1String(name) + QStringLiteral(".csc"));
            existing.insert(paths.last());
        }
        return paths;
    }
};

} // namespace

TEST_F(RecentFilesTest, OpenedPathGoesOnTopAndTheOthersKeepTheirOrder) {
    const QStringList abc = files({"a", "b", "c"});
    const QString d = files({"d"}).first();
    const QStringList afterB = addToLastOpened(abc, abc[1], exists);
    EXPECT_EQ(afterB, (QStringList{abc[1], abc[0], abc[2]}));
    EXPECT_EQ(addToLastOpened(afterB, d, exists), (QStringList{d, abc[1], abc[0], abc[2]}));
    // the first entry opened again: nothing moves
    EXPECT_EQ(addToLastOpened(afterB, abc[1], exists), afterB);
    // a first file on an empty list
    EXPECT_EQ(addToLastOpened({}, d, exists), QStringList{d});
}

TEST_F(RecentFilesTest, NineEntriesAtMost) {
    const QStringList nine = files({"1", "2", "3", "4", "5", "6", "7", "8", "9"});
    const QString fresh = files({"new"}).first();

    // a new file pushes the ninth out
    QStringList expected = nine.mid(0, 8);
    expected.prepend(fresh);
    EXPECT_EQ(addToLastOpened(nine, fresh, exists), expected);

    // re-opening one of the nine keeps all nine, that one on top
    const QStringList reopened = addToLastOpened(nine, nine[4], exists);
    EXPECT_EQ(reopened,
              (QStringList{nine[4], nine[0], nine[1], nine[2], nine[3], nine[5], nine[6], nine[7], nine[8]}));
    // and so does re-opening the last of them
    EXPECT_EQ(addToLastOpened(nine, nine[8], exists).size(), RecentFilesMax);

    // a longer stored list is cut to nine
    QStringList eleven = nine + files({"10", "11"});
    EXPECT_EQ(addToLastOpened(eleven, QString(), exists), nine);
}

TEST_F(RecentFilesTest, CleaningDropsMissingEmptyRepeatedAndRelativeEntries) {
    const QStringList abc = files({"a", "b", "c"});
    existing.remove(abc[1]); // deleted since the last run
    const QStringList stored = {
        abc[0], QString(), abc[1], abc[0], QStringLiteral("schemes/x.csc"), QStringLiteral("x.csc"), abc[2]};
    existing.insert(QStringLiteral("schemes/x.csc"));
    existing.insert(QStringLiteral("x.csc"));
    const QStringList cleaned = {abc[0], abc[2]};
    EXPECT_EQ(addToLastOpened(stored, QString(), exists), cleaned);

    // a path that is not added only cleans the list
    const QString notAdded[] = {QStringLiteral("/home/ann/schemes/gone.csc"), QStringLiteral("x.csc"),
                                QStringLiteral("schemes/x.csc")};
    for (const QString& path : notAdded)
        EXPECT_EQ(addToLastOpened(stored, path, exists), cleaned) << path.toStdString();
}

TEST_F(RecentFilesTest, PathsKeepTheirLetterCase) {
    // two files on a case-sensitive disk, not one
    const QString upper = QStringLiteral("/home/Ann/Schemes/Red.CSC");
    const QString lower = QStringLiteral("/home/ann/schemes/red.csc");
    existing = {upper, lower};
    const QStringList list = addToLastOpened({lower}, upper, exists);
    EXPECT_EQ(list, (QStringList{upper, lower}));
    EXPECT_EQ(addToLastOpened(list, lower, exists), (QStringList{lower, upper}));
}

TEST(RecentFilesOnDisk, DeletedFileDropsOutAndFoldersAreNoFiles) {
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("Kept.csc"));
    const QString deleted = dir.filePath(QStringLiteral("Deleted.csc"));
    testing_support::writeFile(kept, "x");
    testing_support::writeFile(deleted, "x");
    const QStringList list = addToLastOpened({kept}, deleted);
    ASSERT_EQ(list, (QStringList{deleted, kept}));
    ASSERT_TRUE(QFile::remove(deleted));
    EXPECT_EQ(addToLastOpened(list, QString()), QStringList{kept});
    // a folder is not a scheme file
    EXPECT_EQ(addToLastOpened(list, dir.path()), QStringList{kept});
}

TEST(PathParts, FolderAndFileTitle) {
    testing_support::UserFolders folders;
    const QString byDefault = defaultFolder();
    struct Case {
        QString path;
        QString folder;
        QString title;
    };
    const Case cases[] = {
        {"/home/Ann/Schemes/Red.csc", "/home/Ann/Schemes/", "Red.csc"},
        {"/home/Ann/Schemes/", "/home/Ann/Schemes/", ""},
        {"/Red.csc", "/", "Red.csc"},
        {"/home/ann/ spaced name .csc", "/home/ann/", " spaced name .csc"},
        {"/home/ann/.csc", "/home/ann/", ".csc"},
        // no folder part: the default folder
        {"", byDefault, ""},
        {"Red.csc", byDefault, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(folderPart(c.path), c.folder) << c.path.toStdString();
        EXPECT_EQ(fileTitle(c.path), c.title) << c.path.toStdString();
    }
}
