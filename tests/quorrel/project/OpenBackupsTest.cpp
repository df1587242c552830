// The copies an open keeps (the backups of the script, the page and the style
// files, the templates put in place of outdated style files): what they hold,
// and that a copy which already holds those bytes is not written again.
#include "tests/quorrel/project/SlideshowFixture.h"

#include "common/FileCache.h"
#include "common/TextFile.h"
#include "quorrel/project/ProjectOpen.h"
#include "quorrel/project/Templates.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QThread>
#include <sys/stat.h>

using namespace quorrel;

namespace {

struct Held {
    QByteArray bytes;
    quint64 inode = 0; // a write through a temporary file gives the name a new one
    bool operator==(const Held&) const = default;
};

// every file under the folder (names relative to it), with its bytes and inode
QMap<QString, Held> snapshot(const QString& folder) {
    QMap<QString, Held> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        struct stat st {};
        if (!f.open(QIODevice::ReadOnly) || ::stat(QFile::encodeName(path).constData(), &st) != 0)
            ADD_FAILURE() << "cannot read " << path.toStdString();
        out.insert(path.mid(folder.size()), {f.readAll(), quint64(st.st_ino)});
    }
    return out;
}

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace

class OpenBackupsTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        folder = makeSlideshow("Backups", {"a.jpg", "b.jpg"},
                               {entryLine("a.jpg", "Sk&aelig;r"), entryLine("b.jpg", "Hill", true)});
        showFolder(folder);
    }
    OpenReport open() {
        const OpenReport r = openProject(state, folder);
        EXPECT_TRUE(r.opened());
        EXPECT_TRUE(r.failed.isEmpty()) << r.failed.explain().join("\n").toStdString();
        return r;
    }
    QString folder;
};

TEST_F(OpenBackupsTest, AnOpenAgainLeavesEveryFileAsItWas) {
    open();
    const QMap<QString, Held> before = snapshot(folder);
    ASSERT_EQ(before.value("_jas.js_old").bytes, before.value("_jas.js").bytes);
    ASSERT_EQ(before.value("_jas.php_old").bytes, before.value("_jas.php").bytes);

    open();
    // the same files, byte for byte, none of them written again, no temporary file left
    EXPECT_EQ(snapshot(folder), before);
}

// A backup that no longer holds its file's bytes is written again, whether its
// size differs or only a byte; a missing one is made.
TEST_F(OpenBackupsTest, ABackupThatDiffersIsRewritten) {
    open();
    const struct {
        const char* backup;
        const char* file;
        QByteArray (*tamper)(QByteArray);
    } rows[] = {
        {"_jas.js_old", "_jas.js", [](QByteArray b) { return b + "x"; }},
        {"_jas.js_old", "_jas.js", [](QByteArray b) { return b.replace(b.size() / 2, 1, "#"); }},
        {"_jas.php_old", "_jas.php", [](QByteArray b) { return b.left(b.size() - 1); }},
        {"_jas.php_old", "_jas.php", [](QByteArray b) { return b.replace(0, 1, "?"); }},
        {"_jas.js_old", "_jas.js", [](QByteArray) { return QByteArray(); }},
    };
    for (const auto& row : rows) {
        const QByteArray kept = bytes(folder + row.file);
        put(folder + row.backup, row.tamper(kept));
        ASSERT_NE(bytes(folder + row.backup), kept);
        open();
        EXPECT_EQ(bytes(folder + row.backup), kept) << row.backup;
    }
    ASSERT_TRUE(QFile::remove(folder + "_jas.php_old"));
    open();
    EXPECT_EQ(bytes(folder + "_jas.php_old"), bytes(folder + "_jas.php"));
}

// The style files reset to the templates: the file that differed is kept and
// replaced; the backups and templates already in place are not written again.
TEST_F(OpenBackupsTest, OnlyTheStyleFileThatDiffersIsKeptAndReplaced) {
    const QString layout = folder + "_layout/";
    const auto customise = [&](int n, const QByteArray& comment) {
        const QString path = layout + QString("jas_%1-col.css").arg(n);
        put(path, bytes(path) + comment);
        return bytes(path);
    };
    customise(3, "/* a first change, long enough to count */\r\n");
    open();
    const QMap<QString, Held> before = snapshot(folder);
    for (int n = 1; n <= 7; ++n)
        ASSERT_EQ(before.value(QString("_layout/jas_%1-col.css").arg(n)).bytes,
                  bytes(templatePath(state.services(), QString("jas_%1-col.css").arg(n))));

    const QByteArray second = customise(5, "/* a second change, as long as the first one */\r\n");
    open();
    const QMap<QString, Held> after = snapshot(folder);
    EXPECT_EQ(after.value("_layout/jas_5-col.css_old").bytes, second);
    EXPECT_EQ(after.value("_layout/jas_5-col.css").bytes, before.value("_layout/jas_5-col.css").bytes);
    // each backup holds its file as it was before this reset: the first change's
    // backup now holds the template that replaced it
    EXPECT_EQ(after.value("_layout/jas_3-col.css_old").bytes, before.value("_layout/jas_3-col.css").bytes);
    for (const QString& name : before.keys()) {
        if (name.startsWith("_layout/jas_5-col.css") || name == "_layout/jas_3-col.css_old")
            continue;
        EXPECT_EQ(after.value(name), before.value(name)) << name.toStdString();
    }
    EXPECT_EQ(after.keys(), before.keys());
}

// The templates an open reads are kept between opens: one edited meanwhile,
// in place with the same size or replaced, is read again.
TEST_F(OpenBackupsTest, ATemplateEditedBetweenTwoOpensGivesTheNewText) {
    // files count as settled after 30 ms instead of seconds
    struct Margin {
        qint64 was = common::filecache::setSettledMargin(30);
        ~Margin() { common::filecache::setSettledMargin(was); }
    } margin;
    QTemporaryDir program;
    const QString shipped = templateFolder(dialogs.services());
    ASSERT_TRUE(QDir().mkpath(program.path() + "/css"));
    for (const QString& name : QDir(shipped).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(shipped + '/' + name, program.path() + "/css/" + name));
    dialogs.services().setProgramFolder(program.path());
    const QString left = templatePath(dialogs.services(), "js_left.txt");
    const QString right = templatePath(dialogs.services(), "js_right.txt");
    QThread::msleep(100); // older than the margin: kept at the first open
    open();
    ASSERT_TRUE(common::filecache::isKept(left));
    ASSERT_TRUE(common::filecache::isKept(right));
    EXPECT_TRUE(state.ss.jsLeftBlock.startsWith("/*\r\n * Slideshow player"));

    QByteArray edited = bytes(left);
    edited.replace("Slideshow player", "SLIDESHOW PLAYER");
    put(left, edited);
    put(right + ".new", bytes(right) + "\r\n// edited\r\n");
    ASSERT_TRUE(QFile::remove(right));
    ASSERT_TRUE(QFile::rename(right + ".new", right));
    open();
    EXPECT_TRUE(state.ss.jsLeftBlock.startsWith("/*\r\n * SLIDESHOW PLAYER"));
    EXPECT_TRUE(state.ss.RightBlock.endsWith("// edited\r\n"));
    EXPECT_TRUE(state.ss.jsText.startsWith("/*\r\n * SLIDESHOW PLAYER"));
}

TEST(FileUnlessSame, WritesOnlyWhatDiffers) {
    testing_support::UserFolders folders;
    const QString path = folders.root() + "/unless-same.txt";
    QString error;
    ASSERT_TRUE(common::writeFileUnlessSame(path, "one", &error)) << error.toStdString();
    EXPECT_TRUE(common::fileHolds(path, "one"));
    EXPECT_FALSE(common::fileHolds(path, "one!"));
    EXPECT_FALSE(common::fileHolds(path, "onf"));
    EXPECT_FALSE(common::fileHolds(path, ""));
    EXPECT_FALSE(common::fileHolds(path + "-missing", ""));
    // a folder holds no bytes, not even none
    EXPECT_FALSE(common::fileHolds(folders.root(), ""));
    ASSERT_TRUE(common::writeFileUnlessSame(path, "two", &error));
    EXPECT_TRUE(common::fileHolds(path, "two"));
    // a copy from a file that cannot be read fails with the reason, and the target stays
    EXPECT_FALSE(common::copyFileUnlessSame(path + "-missing", path, &error));
    EXPECT_TRUE(error.startsWith("Cannot read ")) << error.toStdString();
    EXPECT_TRUE(common::fileHolds(path, "two"));
}
