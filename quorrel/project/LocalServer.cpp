/*
 * Checks whether something accepts connections at the configured address and, if not, runs PHP's
 * built-in server there as a child process held in m_php. The address is split first, and only a
 * loopback host gets a server started for it. The waits block the calling thread. The outcome is a
 * Result, which explain turns into a message for the user.
 */
#include "quorrel/project/LocalServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QThread>

namespace quorrel {

LocalServer::LocalServer(QObject* parent) : QObject(parent) {
    m_php.setProcessChannelMode(QProcess::MergedChannels);
}

LocalServer::~LocalServer() {
    stop();
}

// Can block for about four seconds: two for an orderly exit, then two more after the kill.
void LocalServer::stop() {
    if (m_php.state() == QProcess::NotRunning)
        return;
    m_php.terminate();
    if (!m_php.waitForFinished(2000)) {
        m_php.kill();
        m_php.waitForFinished(2000);
    }
}

bool LocalServer::splitAddress(const QString& hostAndPort, QString* host, quint16* port) {
    QString a = hostAndPort.trimmed();
    if (a.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive))
        a = a.mid(7);
    while (a.endsWith(u'/'))
        a.chop(1);
    if (a.isEmpty() || a.contains(u'/'))
        return false;
    const qsizetype colon = a.lastIndexOf(u':');
    bool ok = true;
    const uint p = colon < 0 ? 80 : a.mid(colon + 1).toUInt(&ok);
    if (!ok || p == 0 || p > 65535)
        return false;
    *host = colon < 0 ? a : a.left(colon);
    *port = quint16(p);
    return !host->isEmpty();
}

bool LocalServer::isLoopback(const QString& host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // QHostAddress parses numeric addresses and looks no name up, so a host name other than
    // "localhost" ends as null and is not loopback.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Only a connection is made and no request sent, so any listener on the port counts.
bool LocalServer::answers(const QString& host, quint16 port, int timeoutMs) {
    QTcpSocket socket;
    socket.connectToHost(host, port);
    const bool ok = socket.waitForConnected(timeoutMs);
    socket.abort();
    return ok;
}

LocalServer::Result LocalServer::ensureRunning(const QString& hostAndPort, const QString& documentRoot) {
    QString host;
    quint16 port = 0;
    if (!splitAddress(hostAndPort, &host, &port))
        return Result::BadAddress;
    // Asked before the loopback test, so a server already running on another machine is accepted.
    if (answers(host, port))
        return Result::AlreadyRunning;
    // the preview server serves the user's files: never beyond this machine
    if (!isLoopback(host))
        return Result::NotLoopback;
    const QString php = QStandardPaths::findExecutable(QStringLiteral("php"));
    if (php.isEmpty())
        return Result::PhpMissing;
    // QProcess refuses to start while its program is running, so an earlier child has to go first.
    stop();
    // "localhost" may also resolve to an IPv6 address; the number fixes where php listens.
    const QString listen =
        (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 ? QStringLiteral("127.0.0.1")
                                                                             : host) +
        u':' + QString::number(port);
    m_php.setProgram(php);
    m_php.setArguments(
        {QStringLiteral("-S"), listen, QStringLiteral("-t"), QDir(documentRoot).absolutePath()});
    m_php.setWorkingDirectory(QDir(documentRoot).absolutePath());
    m_php.start();
    if (!m_php.waitForStarted(3000))
        return Result::FailedToStart;
    QElapsedTimer t;
    t.start();
    // A started php may not be listening yet, so it is tried repeatedly, each time for up to 200
    // ms with a 50 ms pause between tries.
    while (t.elapsed() < 5000) {
        if (answers(host, port, 200))
            return Result::Started;
        if (m_php.state() == QProcess::NotRunning)
            break;
        QThread::msleep(50);
    }
    // A child that never answered would otherwise keep running and ownsServer would report it.
    stop();
    return Result::FailedToStart;
}

QString LocalServer::explain(Result result, const QString& hostAndPort) {
    switch (result) {
    case Result::AlreadyRunning:
    case Result::Started:
        return {};
    case Result::BadAddress:
        return QStringLiteral("The local web server address \"%1\" is not a host name with a port.     \n\n"
                              "Please correct it under Preferences.")
            .arg(hostAndPort);
    case Result::NotLoopback:
        return QStringLiteral("No web server answers at %1.     \n\n"
                              "Quorrel starts its own preview server only on this computer (localhost). "
                              "Please start that server or change the address under Preferences.")
            .arg(hostAndPort);
    case Result::PhpMissing:
        return QStringLiteral("No web server answers at %1, and PHP is not installed to start one.     \n\n"
                              "Please install the package php-cli (sudo apt-get install php-cli).")
            .arg(hostAndPort);
    case Result::FailedToStart:
        return QStringLiteral("The PHP preview server could not be started at %1.     \n\n"
                              "Another program may use that port; choose another one under Preferences.")
            .arg(hostAndPort);
    }
    return {};
}

} // namespace quorrel
