#include "common/ProcessWatch.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace common {
namespace {

#if defined(Q_OS_LINUX) && defined(SYS_pidfd_open)
constexpr bool kHasPidFd = true;
int openPidFd(qint64 pid) {
    return int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
}
#else
constexpr bool kHasPidFd = false;
int openPidFd(qint64) {
    errno = ENOSYS;
    return -1;
}
#endif

// Ended and not yet reaped: the state letter after the name in /proc/<pid>/stat.
bool isZombie(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.read(512);
    // the name stands in parentheses and may hold any character, ')' too
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0 || close + 2 >= line.size())
        return false;
    const char state = line.at(close + 2);
    return state == 'Z' || state == 'X';
}

bool isRunning(qint64 pid) {
    // EPERM: it runs, under another user
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return false;
    return !isZombie(pid);
}

} // namespace

ProcessWatch::ProcessWatch(Means means, QObject* parent) : QObject(parent), m_means(means) {
    m_poll.setInterval(200);
    connect(&m_poll, &QTimer::timeout, this, &ProcessWatch::poll);
}

ProcessWatch::~ProcessWatch() {
    stop();
}

bool ProcessWatch::watch(qint64 pid) {
    stop();
    // 0 and negative ids name process groups for kill(): never a single process
    if (pid <= 0 || pid != qint64(pid_t(pid)))
        return false;
    if (kHasPidFd && m_means == Means::Best) {
        const int fd = openPidFd(pid);
        if (fd >= 0) {
            m_pid = pid;
            m_fd = fd;
            m_notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
            connect(m_notifier, &QSocketNotifier::activated, this, &ProcessWatch::finish);
            return true;
        }
        if (errno == ESRCH)
            return false;
        // ENOSYS (an older kernel), a sandbox that forbids it, no file descriptor left: poll
    }
    if (!isRunning(pid))
        return false;
    m_pid = pid;
    m_poll.start();
    return true;
}

void ProcessWatch::stop() {
    m_poll.stop();
    if (m_notifier) {
        // it may be the one whose signal is running now: let it go afterwards
        m_notifier->setEnabled(false);
        m_notifier->disconnect(this);
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_pid = 0;
}

void ProcessWatch::poll() {
    if (m_pid > 0 && !isRunning(m_pid))
        finish();
}

void ProcessWatch::finish() {
    if (!watching())
        return;
    // all cleared before the signal, so that a receiver may watch again at once
    stop();
    Q_EMIT ended();
}

} // namespace common
