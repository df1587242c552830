#include "tests/support/SlideshowMaker.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

// A program killed while it saves leaves the old file or the new one on
// disk, whole, never a mixture or a part of either.
namespace {

struct Target {
    const char* kind;
    QString target; // what the writer is given
    QString file;   // the file it writes
};

class KillDuringWrite : public ::testing::Test {
protected:
    testing_support::UserFolders folders;

    static QString writer() { return testing_support::binFolder() + QStringLiteral("/durable_writer"); }

    static QByteArray writeOnce(const Target& t, int version) {
        QProcess p;
        p.start(writer(),
                {QString::fromLatin1(t.kind), t.target, QStringLiteral("once"), QString::number(version)});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return testing_support::UserFolders::readAll(t.file);
    }

    // Kills the writer `rounds` times, each at a random moment after its
    // first save, and checks the file each time.
    static void killRepeatedly(const Target& t, int rounds) {
        const QByteArray oldBytes = writeOnce(t, 1);
        const QByteArray newBytes = writeOnce(t, 0);
        ASSERT_NE(oldBytes, newBytes);
        ASSERT_GT(newBytes.size(), 4000);
        const QDir folder = QFileInfo(t.file).absoluteDir();
        const QStringList entries = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        int mixed = 0;
        for (int round = 0; round < rounds; ++round) {
            QProcess p;
            p.start(writer(), {QString::fromLatin1(t.kind), t.target, QStringLiteral("loop")});
            ASSERT_TRUE(p.waitForReadyRead(60000)) << p.readAllStandardError().toStdString();
            // somewhere in the next saves, at a different point of one each time
            QTest::qWait(int(random.bounded(25)));
            p.kill();
            ASSERT_TRUE(p.waitForFinished(10000));
            const QByteArray now = testing_support::UserFolders::readAll(t.file);
            if (now != oldBytes && now != newBytes)
                ++mixed;
        }
        EXPECT_EQ(mixed, 0) << t.kind << ": files neither old nor new after " << rounds
                            << " kills (random seed " << seed << ")";
        // Nothing else appears beside it but, rarely, a temporary file of the
        // save (a kill between its two last steps leaves one, hidden and named
        // ".<file>.XXXXXX" or ".<file>.<process>-<n>"); the file itself is whole
        // either way.
        const QRegularExpression temporary(QRegularExpression::anchoredPattern(
            QStringLiteral("\\.") + QRegularExpression::escape(QFileInfo(t.file).fileName()) +
            QStringLiteral("\\.([A-Za-z0-9]{6}|[0-9]+-[0-9]+)")));
        for (const QString& name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            EXPECT_TRUE(entries.contains(name) || temporary.match(name).hasMatch()) << name.toStdString();
    }
};

} // namespace

TEST_F(KillDuringWrite, ALargeSlideshowScriptIsOldOrNew) {
    QStringList images;
    QStringList entries;
    for (int i = 0; i < 3000; ++i) {
        const QString name = QStringLiteral("picture_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        images.append(name);
        entries.append(testing_support::entryLine(name, QStringLiteral("legend %1").arg(i), i == 2999));
    }
    const QString folder =
        testing_support::makeSlideshow(folders.root() + QStringLiteral("/show"), images, entries);
    killRepeatedly({"jas", folder, folder + QStringLiteral("_jas.js")}, 40);
}

TEST_F(KillDuringWrite, ASchemeFileIsOldOrNew) {
    const QString path = folders.home() + QStringLiteral("/scheme.csc");
    killRepeatedly({"csc", path, path}, 60);
}
