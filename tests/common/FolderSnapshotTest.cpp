/*
 * Builds a small tree of folders and files, takes a snapshot of it, changes one thing and checks
 * whether the snapshot still holds. The fixture's take() covers the latest tree that make() built,
 * and it gives a moment well in the future so that fresh files count as settled. The tests also
 * give moments earlier than a change, where no snapshot may be taken, and feed shortened or
 * altered bytes to fromBytes(). Changes have to wait for letFileClockTick(), or they could carry
 * the same time as the files made before them.
 */
#include "common/FolderSnapshot.h"
#include "common/FolderChanges.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using common::FolderSnapshot;
using testing_support::writeFile;

namespace {

// The cast comes before the multiplication, so the sum is done in 64 bits: 2 s and 5 ns give
// 2000000005.
qint64 nowNs() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Waits until the clock that stamps files has moved past every file made so
// far (a few milliseconds), so that the next change gets a later time.
void letFileClockTick() {
    // The coarse clock stands still between kernel ticks, so two files written shortly after each
    // other can get the same time.
    const auto coarse = [] {
        timespec t{};
        clock_gettime(CLOCK_REALTIME_COARSE, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    };
    const qint64 made = coarse();
    while (coarse() == made)
        usleep(500);
}

class FolderSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP() returns from SetUp() at once, so no tree is built and the test body does
        // not run.
        if (!common::seesEveryChange(QFile::encodeName(tmp.path())))
            GTEST_SKIP() << "the temporary folder is on a file system whose times are not trusted";
        make(tmp.path());
    }
    // Points root at the given folder, so a later take() looks at this tree and no longer at the
    // one before.
    void make(const QString& at) {
        root = at;
        QDir().mkpath(root + "/show/_thumbs");
        QDir().mkpath(root + "/elsewhere");
        writeFile(root + "/show/a.jpg", "picture a");
        writeFile(root + "/show/b.jpg", "picture b");
        writeFile(root + "/show/_thumbs/a.jpg", "thumb a");
        writeFile(root + "/elsewhere/target.jpg", "linked picture");
        writeFile(root + "/settings.conf", "[x]");
        // The link's target lies in a folder that take() does not list, so a change to it can be
        // noticed only by following the link.
        ASSERT_EQ(::symlink(qPrintable(root + "/elsewhere/target.jpg"), qPrintable(root + "/show/link.jpg")),
                  0);
        letFileClockTick();
    }
    // everything made so far counts as settled
    std::optional<FolderSnapshot> take() const {
        // _missing and none.conf do not exist in a new tree; they are listed so that making them
        // later counts as a change. The moment is one hour ahead.
        return FolderSnapshot::take({root + "/show", root + "/show/_thumbs", root + "/show/_missing"},
                                    {root + "/settings.conf", root + "/none.conf"},
                                    nowNs() + 3600'000'000'000);
    }
    QTemporaryDir tmp;
    QString root;
};

TEST_F(FolderSnapshotTest, HoldsUntilAnythingInItChanges) {
    // Puts back the access and modification times to the nanosecond. The inode's change time
    // cannot be set this way and moves on with the call.
    const auto restoreTime = [](const QString& path, const struct stat& before) {
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, qPrintable(path), times, 0), 0);
    };
    const struct {
        const char* what;
        std::function<void(const QString& root)> change;
    } rows[] = {
        {"nothing", [](const QString&) {}},
        {"bytes appended", [](const QString& r) { writeFile(r + "/show/a.jpg", "picture a, longer"); }},
        {"same size, time of change set back",
         [&](const QString& r) {
             struct stat before {};
             ::stat(qPrintable(r + "/show/a.jpg"), &before);
             // "picture a" and "picture A" are both 9 bytes, so with the time restored neither
             // size nor modification time tells them apart.
             writeFile(r + "/show/a.jpg", "picture A");
             restoreTime(r + "/show/a.jpg", before);
         }},
        {"mode changed", [](const QString& r) { ::chmod(qPrintable(r + "/show/a.jpg"), 0600); }},
        {"entry made", [](const QString& r) { writeFile(r + "/show/c.jpg", "picture c"); }},
        {"entry removed", [](const QString& r) { QFile::remove(r + "/show/b.jpg"); }},
        {"entry renamed", [](const QString& r) { QFile::rename(r + "/show/b.jpg", r + "/show/c.jpg"); }},
        {"replaced by a same copy",
         [](const QString& r) {
             // The copy has the same bytes as b.jpg and takes over its name, but it is another
             // inode.
             writeFile(r + "/show/copy", "picture b");
             ::rename(qPrintable(r + "/show/copy"), qPrintable(r + "/show/b.jpg"));
         }},
        {"linked file changed where it is",
         [](const QString& r) { writeFile(r + "/elsewhere/target.jpg", "other"); }},
        {"entry of a second folder changed",
         [](const QString& r) { writeFile(r + "/show/_thumbs/a.jpg", "x"); }},
        {"missing folder made", [](const QString& r) { QDir().mkpath(r + "/show/_missing"); }},
        {"single file changed", [](const QString& r) { writeFile(r + "/settings.conf", "[y]"); }},
        {"missing single file made", [](const QString& r) { writeFile(r + "/none.conf", ""); }},
    };
    for (const auto& row : rows) {
        // A new tree for each row keeps the change of one row from showing up in the next.
        QTemporaryDir fresh;
        make(fresh.path());
        const auto snapshot = take();
        ASSERT_TRUE(snapshot) << row.what;
        // toBytes() is called after this change, so the bytes must carry the state seen by take(),
        // not the present one.
        row.change(root);
        const bool unchanged = std::string(row.what) == "nothing";
        EXPECT_EQ(snapshot->holds(), unchanged) << row.what;
        // the same answer from the snapshot kept as bytes
        const auto kept = FolderSnapshot::fromBytes(snapshot->toBytes());
        ASSERT_TRUE(kept) << row.what;
        EXPECT_EQ(kept->holds(), unchanged) << row.what;
    }
}

TEST_F(FolderSnapshotTest, NotTakenOfWhatChangedTooRecently) {
    // a file of the folder, the folder itself, a single file: each changed after the moment given
    for (const QString& changed :
         {root + "/show/_thumbs/a.jpg", root + "/show/new.jpg", root + "/settings.conf"}) {
        // The moment is read from the fine clock, which runs ahead of the coarse one. Without the
        // tick after it, the file written next could be stamped earlier than the moment and be
        // accepted.
        const qint64 moment = nowNs();
        letFileClockTick();
        writeFile(changed, "changed now");
        EXPECT_FALSE(
            FolderSnapshot::take({root + "/show", root + "/show/_thumbs"}, {root + "/settings.conf"}, moment))
            << qPrintable(changed);
    }
    // With a moment one second ahead the same three changes are accepted, so the refusals above
    // came from the time alone.
    EXPECT_TRUE(FolderSnapshot::take({root + "/show", root + "/show/_thumbs"}, {root + "/settings.conf"},
                                     nowNs() + 1'000'000'000));
}

TEST_F(FolderSnapshotTest, DamagedBytesAreNoSnapshot) {
    const QByteArray bytes = take()->toBytes();
    // The whole bytes must be readable first, otherwise the refusals below would prove nothing.
    ASSERT_TRUE(FolderSnapshot::fromBytes(bytes));
    // Starts with empty bytes and goes on with the first 7, 14 and so on, each shorter than the
    // whole.
    for (qsizetype cut = 0; cut < bytes.size(); cut += 7)
        EXPECT_FALSE(FolderSnapshot::fromBytes(bytes.left(cut))) << cut;
    EXPECT_FALSE(FolderSnapshot::fromBytes(bytes + "x"));
    // every byte in turn set to all ones: refused or read, never a crash or a huge allocation
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        QByteArray damaged = bytes;
        // The result is dropped because a changed byte, say in a stored time, may still leave
        // something readable.
        damaged[at] = char(0xFF);
        (void)FolderSnapshot::fromBytes(damaged);
    }
}

} // namespace
