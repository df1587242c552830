// The files kept between reads: a read, a comparison and a text read always
// answer what the file holds now, whatever happened to it since it was kept.
#include "common/FileCache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace common;

namespace {

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A short margin for the test's files to count as settled, and every file forgotten.
class FileCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        filecache::clear();
        previous = filecache::setSettledMargin(kMarginMs);
    }
    void TearDown() override {
        filecache::setSettledMargin(previous);
        filecache::clear();
    }
    // waits until the files written so far are older than the margin
    static void settle() { QThread::msleep(3 * kMarginMs); }

    static constexpr qint64 kMarginMs = 30;
    qint64 previous = 0;
    QTemporaryDir dir;
};

} // namespace

TEST_F(FileCacheTest, AKeptFileThatChangesIsReadAgain) {
    struct Case {
        const char* what;
        std::function<void(const QString&)> change;
        std::optional<QByteArray> now; // none: the file cannot be read
    };
    const Case cases[] = {
        // the same size, so that only the times and the bytes tell
        {"rewritten in place", [](const QString& p) { put(p, "caf\xE9 two"); }, QByteArray("caf\xE9 two")},
        {"replaced by a rename",
         [](const QString& p) {
             put(p + ".new", "replaced");
             ASSERT_TRUE(QFile::remove(p));
             ASSERT_TRUE(QFile::rename(p + ".new", p));
         },
         QByteArray("replaced")},
        {"grown", [](const QString& p) { put(p, "caf\xE9 one and more"); },
         QByteArray("caf\xE9 one and more")},
        {"removed", [](const QString& p) { ASSERT_TRUE(QFile::remove(p)); }, std::nullopt},
        {"made a folder",
         [](const QString& p) {
             ASSERT_TRUE(QFile::remove(p));
             ASSERT_TRUE(QDir().mkdir(p));
         },
         std::nullopt},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("f%1.txt").arg(++n));
        put(path, "caf\xE9 one");
        settle();
        QByteArray bytes;
        ASSERT_TRUE(filecache::readBytes(path, bytes));
        EXPECT_EQ(bytes, QByteArray("caf\xE9 one"));
        ASSERT_TRUE(filecache::isKept(path));
        EXPECT_EQ(filecache::readText(path).text, QStringLiteral("caf\u00E9 one"));

        c.change(path);
        EXPECT_FALSE(filecache::isKept(path));
        EXPECT_EQ(filecache::readBytes(path, bytes), c.now.has_value());
        const TextFileRead text = filecache::readText(path);
        EXPECT_EQ(text.ok, c.now.has_value());
        EXPECT_FALSE(filecache::holds(path, "caf\xE9 one"));
        // (here every file that cannot be read is no file: missing or a folder)
        QByteArray got;
        bool isFile = !c.now;
        EXPECT_EQ(filecache::readFile(path, got, isFile), c.now.has_value());
        EXPECT_EQ(isFile, c.now.has_value());
        EXPECT_EQ(got, c.now.value_or(QByteArray()));
        if (c.now) {
            EXPECT_EQ(bytes, *c.now);
            EXPECT_EQ(text.text, QString::fromLatin1(*c.now));
            EXPECT_TRUE(filecache::holds(path, *c.now));
        } else {
            EXPECT_FALSE(text.error.isEmpty());
        }
    }
}

TEST_F(FileCacheTest, AFileJustWrittenIsNotKept) {
    // a change within the file system's clock tick would not show in its times
    filecache::setSettledMargin(60'000);
    const QString path = dir.filePath(QStringLiteral("fresh.txt"));
    put(path, "fresh");
    QByteArray bytes;
    ASSERT_TRUE(filecache::readBytes(path, bytes));
    EXPECT_EQ(bytes, QByteArray("fresh"));
    EXPECT_FALSE(filecache::isKept(path));
}

TEST_F(FileCacheTest, WriteUnlessSameWritesOnlyWhatDiffers) {
    const QString path = dir.filePath(QStringLiteral("w.txt"));
    put(path, "same");
    settle();
    ASSERT_TRUE(filecache::holds(path, "same"));
    ASSERT_TRUE(filecache::isKept(path));
    // a write of any kind would change the time of change
    const auto changed = [&] { return QFileInfo(path).fileTime(QFileDevice::FileMetadataChangeTime); };
    const QDateTime before = changed();
    ASSERT_TRUE(filecache::writeUnlessSame(path, "same"));
    EXPECT_EQ(changed(), before);
    ASSERT_TRUE(filecache::writeUnlessSame(path, "else"));
    QByteArray bytes;
    ASSERT_TRUE(filecache::readBytes(path, bytes));
    EXPECT_EQ(bytes, QByteArray("else"));
    // a folder of that name holds nothing, and a write over it fails
    const QString folder = dir.filePath(QStringLiteral("sub"));
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_FALSE(filecache::holds(folder, QByteArray()));
    QString error;
    EXPECT_FALSE(filecache::writeUnlessSame(folder, "x", &error));
    EXPECT_FALSE(error.isEmpty());
}
