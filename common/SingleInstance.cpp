#include "common/SingleInstance.h"

#include <QLocalSocket>
#include <unistd.h>

namespace common {
namespace {
constexpr int kAnswerMs = 200;
} // namespace

SingleInstance::SingleInstance(const QString& program, QObject* parent)
    : QObject(parent), m_program(program) {}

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
