#pragma once
#include <QObject>
#include <QTimer>

class QSocketNotifier;

namespace common {

// Tells when a process ends, any process of the user, not only a child: the
// companion programs are started detached so that they outlive Quorrel, which
// must still notice when one is gone (closed, crashed or killed) while its own
// window goes on answering. Nothing waits: the event loop brings the news.
//
// On Linux a pidfd (pidfd_open) is watched: it becomes readable once the
// process has ended, a zombie included, and it cannot be fooled by a process
// id used again. Where no pidfd can be had (ENOSYS: an older kernel) the process is polled
// instead (kill(pid, 0), every 200 ms): an id used again by a new process in
// between goes unnoticed there. A zombie (ended, not yet waited for: a direct
// child of the watching program, or an orphan the init process has not reaped
// yet) still answers kill(); the polling reads its state from /proc as well so
// that it counts as ended there too. The watching program never reaps it.
class ProcessWatch : public QObject {
    Q_OBJECT
public:
    enum class Means {
        Best,    // the pidfd where the kernel has it, else polling
        Polling, // always polling (where no pidfd can be had, and for tests)
    };

    explicit ProcessWatch(QObject* parent = nullptr) : ProcessWatch(Means::Best, parent) {}
    explicit ProcessWatch(Means means, QObject* parent = nullptr);
    ~ProcessWatch() override;

    // Starts watching `pid` (ending any earlier watch); false when no such process runs.
    bool watch(qint64 pid);
    bool watching() const { return m_pid > 0; }
    qint64 pid() const { return m_pid; }
    // Watches no more; ended() does not come for the process that was watched.
    void stop();

Q_SIGNALS:
    // once per watch, when the process is gone; watching() is false by then
    void ended();

private:
    void finish();
    void poll();

    Means m_means;
    qint64 m_pid = 0;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QTimer m_poll;
};

} // namespace common
