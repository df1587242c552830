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
    QString error;
    EXPECT_FALSE(writeTextFile(path, QStringLiteral("new"), &error));
    EXPECT_FALSE(error.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST(TextFile, MissingFileIsAnErrorNotAnEmptyText) {
    const TextFileRead r = readTextFile(QStringLiteral("/nonexistent/folder/file.txt"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
}
