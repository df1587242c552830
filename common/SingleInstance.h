#pragma once
#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;

namespace common {

// One running copy of a program per user, announced by a local socket whose
// name carries the program and the user (in the user's runtime folder where
// there is one). Other programs ask isRunning() to know whether it is there; a
// second start asks the running copy to come forward. Only the copy that holds
// the name ever removes it, or a later start when nobody answers on it any more.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class WhenHeld {
        LeaveAlone,  // the running copy is not disturbed
        CallForward, // the running copy is asked to bring its window forward
    };
    enum class Claim {
        Taken,         // this process holds the name now
        HeldByAnother, // a running copy answered on it
        Failed,        // the name could not be taken (the reason is in errorString())
    };

    explicit SingleInstance(const QString& program, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket's full name for a program of this user.
    static QString socketName(const QString& program);
    // True when a copy of the program answers on its socket.
    static bool isRunning(const QString& program);

    // Takes the name for this process. A name left by a copy that died is
    // taken over; a name a running copy holds is not.
    Claim tryClaim(WhenHeld whenHeld = WhenHeld::LeaveAlone);
    bool claim() { return tryClaim() == Claim::Taken; }
    bool claimed() const { return m_server.isListening(); }
    QString errorString() const { return m_error; }

Q_SIGNALS:
    // a second start of the program asked this copy to bring its window forward
    void comeForwardRequested();

private:
    void takeConnections();
    void readRequest(QLocalSocket* socket);

    QString m_program;
    QLocalServer m_server;
    QString m_error;
};

} // namespace common
