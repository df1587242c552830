// A listing kept while the folder's watch shows no change a pattern could
// take: after any change to the folder it is what a fresh listing gives.
#include "common/WatchedListing.h"
#include "common/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace common;

namespace {

// A failed ASSERT here leaves only this helper; the calling test is marked as failed but runs on.
void put(const QString& path, const QByteArray& bytes = "x") {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace

TEST(WatchedListing, AfterEveryChangeItIsAFreshListing) {
    const QString patterns = QStringLiteral("*.jpg;*.gif;*.bmp");
    struct Case {
        const char* what;
        std::function<void(const QString& folder, const QString& outside)> change;
    };
    const Case cases[] = {
        {"nothing", [](const QString&, const QString&) {}},
        {"a picture added", [](const QString& f, const QString&) { put(f + "/c.gif"); }},
        {"a picture removed",
         [](const QString& f, const QString&) { ASSERT_TRUE(QFile::remove(f + "/a.jpg")); }},
        {"a note renamed to a picture",
         [](const QString& f, const QString&) { ASSERT_TRUE(QFile::rename(f + "/note.txt", f + "/d.JPG")); }},
        {"a picture written again", [](const QString& f, const QString&) { put(f + "/a.jpg", "new"); }},
        {"other files written, a backup replaced",
         [](const QString& f, const QString&) {
             // The backup is removed before the rename because QFile::rename does not overwrite.
             // No name touched here matches the patterns.
             put(f + "/_jas.php_old");
             put(f + "/tmp.new");
             ASSERT_TRUE(QFile::remove(f + "/_jas.php_old"));
             ASSERT_TRUE(QFile::rename(f + "/tmp.new", f + "/_jas.php_old"));
         }},
        {"a hidden picture added", [](const QString& f, const QString&) { put(f + "/.e.jpg"); }},
        {"a folder named as a picture",
         [](const QString& f, const QString&) { ASSERT_TRUE(QDir().mkdir(f + "/f.jpg")); }},
        {"a link whose target then goes",
         [](const QString& f, const QString& outside) {
             put(outside + "/g.jpg");
             ASSERT_TRUE(QFile::link(outside + "/g.jpg", f + "/g.jpg"));
             // Listed while the link still works, so that a kept listing would hold g.jpg when its
             // target goes.
             ASSERT_EQ(listFilesWatched(f, QStringLiteral("*.jpg;*.gif;*.bmp")),
                       listFiles(f, QStringLiteral("*.jpg;*.gif;*.bmp")));
             ASSERT_TRUE(QFile::remove(outside + "/g.jpg")); // unseen by a watch on the folder
         }},
        {"the folder moved away and another made in its place",
         [](const QString& f, const QString& outside) {
             // The path stays the same but leads to another folder; a watch that stayed with the
             // moved one would not tell of other.bmp.
             ASSERT_TRUE(QDir().rename(f, outside + "/moved"));
             ASSERT_TRUE(QDir().mkpath(f));
             put(f + "/other.bmp");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir, outside;
        // A folder inside the temporary one, so that a case can move it away. "outside" holds what
        // must change without touching it.
        const QString folder = dir.filePath(QStringLiteral("pictures"));
        ASSERT_TRUE(QDir().mkpath(folder));
        put(folder + "/a.jpg");
        put(folder + "/B.bmp");
        put(folder + "/note.txt");
        // Case is ignored in the order, which puts a.jpg before B.bmp. The second, equal call asks
        // again with nothing changed, when a kept listing may answer.
        ASSERT_EQ(listFilesWatched(folder, patterns), (QStringList{"a.jpg", "B.bmp"}));
        ASSERT_EQ(listFilesWatched(folder, patterns), (QStringList{"a.jpg", "B.bmp"}));
        c.change(folder, outside.path());
        // The expected value is a fresh listing taken after the change, so the cases need not say
        // how hidden files, folders or broken links are treated.
        EXPECT_EQ(listFilesWatched(folder, patterns), listFiles(folder, patterns));
        // other patterns are their own listing
        EXPECT_EQ(listFilesWatched(folder, QStringLiteral("*.txt")),
                  listFiles(folder, QStringLiteral("*.txt")));
    }
}
