#include "common/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace common;

TEST(TextFile, WritesCrLfAndWindows1252AndReadsItBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    ASSERT_TRUE(writeTextFile(path, QStringLiteral("caf\u00E9\nline two\r\nthree\rend")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("caf\xE9\r\nline two\r\nthree\r\nend"));
    const TextFileRead r = readTextFile(path);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(splitLines(r.text), (QStringList{QStringLiteral("caf\u00E9"), QStringLiteral("line two"),
                                               QStringLiteral("three"), QStringLiteral("end")}));
}

TEST(TextFile, SplitLinesHandlesEveryLineEnd) {
    EXPECT_EQ(splitLines(QStringLiteral("a\r\nb\nc\rd\r\n")), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(splitLines(QStringLiteral("a\r\n\r\nb")), (QStringList{"a", "", "b"}));
    EXPECT_TRUE(splitLines(QString()).isEmpty());
}

TEST(TextFile, FailedWriteLeavesTheOldFileWhole) {
    // /proc takes no new files, not even from root: the replacement cannot be made
    const QString path = QStringLiteral("/proc/version");
    const QByteArray before = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(before.isEmpty());
    // the synced write and the one for derived files alike
    for (const auto write :
         {+[](const QString&p, QString*e) { return writeTextFile(p, QStringLiteral("new"), e); },
          +[](const QString&p, QString*e) { return writeDerivedFile(p, "new", e); }}) {
        QString error;
        EXPECT_FALSE(write(path, &error));
        EXPECT_FALSE(error.isEmpty());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
    }
}

// A derived file replaces the old one whole and leaves no temporary file beside it.
TEST(TextFile, DerivedFileReplacesTheOldOneWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.jpg"));
    for (const QByteArray& bytes : {QByteArray("first, and longer"), QByteArray("second"), QByteArray()}) {
        ASSERT_TRUE(writeDerivedFile(path, bytes));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("t.jpg")});
}

TEST(TextFile, MissingFileIsAnErrorNotAnEmptyText) {
    const TextFileRead r = readTextFile(QStringLiteral("/nonexistent/folder/file.txt"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST(TextFile, FilesWrittenTogetherChangeAllOrNone) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.txt")), b = dir.filePath(QStringLiteral("b.txt"));
    ASSERT_TRUE(writeFileAtomically(a, "old a"));
    QFile::setPermissions(a, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);

    // the last target cannot be replaced (it is a folder): neither file changes, nothing is left behind
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("c.txt")));
    const auto failed =
        writeFilesTogether({{a, "new a"}, {b, "new b"}, {dir.filePath(QStringLiteral("c.txt")), "new c"}});
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(failed->path, dir.filePath(QStringLiteral("c.txt")));
    EXPECT_FALSE(failed->error.isEmpty());
    EXPECT_EQ(readTextFile(a).text, QStringLiteral("old a"));
    EXPECT_FALSE(QFile::exists(b));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.txt")});

    // all writable: all replaced, the old file's permissions kept
    EXPECT_FALSE(writeFilesTogether({{a, "new a"}, {b, "new b"}}).has_value());
    EXPECT_EQ(readTextFile(a).text, QStringLiteral("new a"));
    EXPECT_EQ(readTextFile(b).text, QStringLiteral("new b"));
    EXPECT_TRUE(QFile::permissions(a) & QFileDevice::ReadOther);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.txt", "b.txt"}));
}

TEST(TextFile, Utf8IsTakenOnlyWhenTheBytesSaySo) {
    const struct {
        const char* name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "Caf\xC3\xA9",
         QStringLiteral("Caf\u00E9")},
        {"valid multi-byte", "Caf\xC3\xA9", QStringLiteral("Caf\u00E9")},
        {"windows-1252", "Caf\xE9", QStringLiteral("Caf\u00E9")},
        {"windows-1252 that is almost utf-8", "\xC3\xA9\xE9", QStringLiteral("\u00C3\u00A9\u00E9")},
        {"ascii", "plain", QStringLiteral("plain")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeDetectingUtf8(c.bytes), c.text);
    }
}
