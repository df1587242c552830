#include "common/ProcessWatch.h"
#include "common/Services.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

using common::ProcessWatch;
using Means = common::ProcessWatch::Means;

namespace {

int openFiles() {
    return int(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

const char* meansName(Means m) {
    return m == Means::Best ? "pidfd where there is one" : "polling";
}

} // namespace

// However the watched program ends, killed, by itself or as a child of ours
// that nobody waits for (a zombie), ended() comes once, and the watch lets go
// of what it held.
TEST(ProcessWatch, TellsOnceWhenTheProgramEnds) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    common::Services services;
    enum class End { Killed, ByItself, ChildZombie };
    const struct {
        const char* name;
        End end;
    } rows[] = {
        {"killed", End::Killed},
        {"ends by itself", End::ByItself},
        {"a child of ours, not waited for", End::ChildZombie},
    };
    int gates = 0;
    for (Means means : {Means::Best, Means::Polling}) {
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(meansName(means)) + ", " + r.name);
            const int filesBefore = openFiles();
            qint64 pid = 0;
            int pipeFds[2] = {-1, -1};
            // `true` could be gone before the watch starts; this one ends when told
            // to (or after 30 s, should the test stop early)
            const QString gate = dir.filePath(QStringLiteral("gate-%1").arg(++gates));
            switch (r.end) {
            case End::Killed:
                ASSERT_TRUE(services.startProgram(QStringLiteral("sleep"), {QStringLiteral("30")}, &pid));
                break;
            case End::ByItself:
                ASSERT_TRUE(services.startProgram(
                    QStringLiteral("sh"),
                    {QStringLiteral("-c"),
                     QStringLiteral(
                         "i=0; while [ ! -e \"$0\" ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done"),
                     gate},
                    &pid));
                break;
            case End::ChildZombie: {
                ASSERT_EQ(::pipe(pipeFds), 0);
                const pid_t child = ::fork();
                ASSERT_GE(child, 0);
                if (child == 0) { // only what is safe after fork: wait for the pipe to close, then go
                    char c;
                    ::close(pipeFds[1]);
                    while (::read(pipeFds[0], &c, 1) > 0) {
                    }
                    ::_exit(0);
                }
                ::close(pipeFds[0]);
                pid = child;
                break;
            }
            }
            ASSERT_GT(pid, 0);

            ProcessWatch watch(means);
            QSignalSpy ended(&watch, &ProcessWatch::ended);
            ASSERT_TRUE(watch.watch(pid));
            EXPECT_TRUE(watch.watching());
            EXPECT_EQ(watch.pid(), pid);

            switch (r.end) {
            case End::Killed:
                ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
                break;
            case End::ByItself:
                testing_support::writeFile(gate);
                break;
            case End::ChildZombie:
                ::close(pipeFds[1]);
                break;
            }
            EXPECT_TRUE(ended.wait(10000));
            EXPECT_FALSE(watch.watching());
            EXPECT_FALSE(ended.wait(300)); // no second word for the same end
            EXPECT_EQ(ended.count(), 1);
            if (r.end == End::ChildZombie) {
                int status = 0;
                EXPECT_EQ(::waitpid(pid_t(pid), &status, 0), pid_t(pid));
            }
            EXPECT_EQ(openFiles(), filesBefore);
        }
    }
}

// Watching nothing: no such process, or an id that kill() reads as a whole group.
TEST(ProcessWatch, NoSuchProcessIsNotWatched) {
    // ids are always below the kernel's pid_max
    QFile pidMax(QStringLiteral("/proc/sys/kernel/pid_max"));
    ASSERT_TRUE(pidMax.open(QIODevice::ReadOnly));
    const qint64 never = pidMax.readAll().trimmed().toLongLong();
    ASSERT_GT(never, 0);
    for (Means means : {Means::Best, Means::Polling}) {
        for (qint64 pid : {never, qint64(0), qint64(-1)}) {
            SCOPED_TRACE(std::string(meansName(means)) + ", pid " + std::to_string(pid));
            ProcessWatch watch(means);
            EXPECT_FALSE(watch.watch(pid));
            EXPECT_FALSE(watch.watching());
        }
    }
}

// After stop() the end of the program that was watched goes unreported.
TEST(ProcessWatch, StoppedWatchSaysNothing) {
    common::Services services;
    for (Means means : {Means::Best, Means::Polling}) {
        SCOPED_TRACE(meansName(means));
        qint64 pid = 0;
        ASSERT_TRUE(services.startProgram(QStringLiteral("sleep"), {QStringLiteral("30")}, &pid));
        ProcessWatch watch(means);
        QSignalSpy ended(&watch, &ProcessWatch::ended);
        ASSERT_TRUE(watch.watch(pid));
        watch.stop();
        EXPECT_FALSE(watch.watching());
        ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
        EXPECT_FALSE(ended.wait(500));
    }
}
