#include "common/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <unistd.h>

namespace common {
namespace {

constexpr int kAnswerMs = 2000; // a running copy answers at once; a long wait only when it is busy
constexpr int kLockMs = 5000;
const QByteArray kComeForward = QByteArrayLiteral("come-forward\n");

// The user's own runtime folder when the desktop gives one, else the temporary folder
// (where the user's id in the name keeps users apart).
QString runtimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime;
    return QDir::tempPath();
}

} // namespace

SingleInstance::SingleInstance(const QString& program, QObject* parent)
    : QObject(parent), m_program(program) {
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::takeConnections);
}

SingleInstance::~SingleInstance() {
    // only a copy that listens removes the name: the one that holds it
    if (m_server.isListening())
        m_server.close();
}

QString SingleInstance::socketName(const QString& program) {
    return QStringLiteral("%1/%2-instance-%3").arg(runtimeFolder(), program.toLower()).arg(::getuid());
}

bool SingleInstance::isRunning(const QString& program) {
    QLocalSocket socket;
    socket.connectToServer(socketName(program));
    if (!socket.waitForConnected(kAnswerMs))
        return false;
    socket.disconnectFromServer();
    return true;
}

SingleInstance::Claim SingleInstance::tryClaim(WhenHeld whenHeld) {
    if (m_server.isListening())
        return Claim::Taken;
    const QString name = socketName(m_program);
    // two starts at the same moment must not both find the name free and take it
    QLockFile lock(name + QStringLiteral(".lock"));
    lock.tryLock(kLockMs);

    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(kAnswerMs)) {
        if (whenHeld == WhenHeld::CallForward) {
            probe.write(kComeForward);
            probe.waitForBytesWritten(kAnswerMs);
        }
        probe.disconnectFromServer();
        return Claim::HeldByAnother;
    }
    switch (probe.error()) {
    case QLocalSocket::ServerNotFoundError:
        break; // nobody has it
    case QLocalSocket::ConnectionRefusedError:
        // a socket nobody listens on: left by a copy that died
        QLocalServer::removeServer(name);
        break;
    default:
        // somebody may hold it and be too busy to answer: never take it from them
        m_error = probe.errorString();
        return Claim::HeldByAnother;
    }
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(name)) {
        m_error = m_server.errorString();
        return Claim::Failed;
    }
    return Claim::Taken;
}

void SingleInstance::takeConnections() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        readRequest(socket); // what came before the connection was taken
    }
}

void SingleInstance::readRequest(QLocalSocket* socket) {
    // one request a connection; a look by isRunning() sends none
    if (!socket->canReadLine())
        return;
    if (socket->readLine() == kComeForward)
        Q_EMIT comeForwardRequested();
    socket->disconnectFromServer();
}

} // namespace common
