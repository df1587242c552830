#pragma once
#include <QLocalServer>
#include <QObject>
#include <QString>

namespace common {

// One running copy of a program per user, announced by a local socket whose
// name carries the program and the user. Other programs ask isRunning() to
// know whether it is there.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& program, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket name of a program for this user.
    static QString socketName(const QString& program);
    // True when a copy of the program answers on its socket.
    static bool isRunning(const QString& program);

    // Takes the name for this process. A name left by a copy that died is taken
    // over; a name another live copy holds is not (false).
    bool claim();
    bool claimed() const { return m_server.isListening(); }

private:
    QString m_program;
    QLocalServer m_server;
};

} // namespace common
