#include "common/SingleInstance.h"

#include <QLocalSocket>
#include <unistd.h>

namespace common {
namespace {
constexpr char kComeForward[] = "forward\n";
constexpr int kAnswerMs = 200;
} // namespace

SingleInstance::SingleInstance(const QString& program, QObject* parent)
    : QObject(parent), m_program(program) {
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = m_server.nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (peer->readAll().contains(kComeForward))
                    Q_EMIT comeForwardRequested();
            });
        }
    });
}

SingleInstance::~SingleInstance() {
    // closing removes the name, but only the owner ever listens on it
    m_server.close();
}

QString SingleInstance::socketName(const QString& program) {
    return QStringLiteral("%1-instance-%2").arg(program.toLower()).arg(::getuid());
}

bool SingleInstance::isRunning(const QString& program) {
    QLocalSocket socket;
    socket.connectToServer(socketName(program));
    return socket.waitForConnected(kAnswerMs);
}

bool SingleInstance::askToComeForward(const QString& program) {
    QLocalSocket socket;
    socket.connectToServer(socketName(program));
    if (!socket.waitForConnected(kAnswerMs))
        return false;
    socket.write(kComeForward);
    socket.waitForBytesWritten(kAnswerMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::claim() {
    if (m_server.isListening())
        return true;
    const QString name = socketName(m_program);
    if (isRunning(m_program))
        return false;
    // nobody answers: what is there was left by a copy that died
    QLocalServer::removeServer(name);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    return m_server.listen(name);
}

} // namespace common
