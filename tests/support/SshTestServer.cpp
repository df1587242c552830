/*
 * Runs a real sshd as a child process and hands a test what it needs to log in. start makes the
 * keys, allows the user key, writes a config with a free port and waits until the log says that
 * the server listens. The port is kept in m_port, so address, port and knownHostsLine describe the
 * server only after start has succeeded, and they can change with a restart. Keys, config and pid
 * file share one temporary folder that goes with the object.
 */
#include "tests/support/SshTestServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

namespace {

const QString kSshd = QStringLiteral("/usr/sbin/sshd");

bool run(const QString& program, const QStringList& args, QString* why, QByteArray* out = nullptr) {
    // Success means a normal exit with code 0 within 30 seconds. Otherwise why, which may be null,
    // receives the command line, standard error and Qt's error text, and out is left alone.
    QProcess p;
    p.start(program, args);
    if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) {
        if (out)
            *out = p.readAllStandardOutput();
        return true;
    }
    if (why)
        *why = program + ' ' + args.join(' ') + ": " + QString::fromLocal8Bit(p.readAllStandardError()) +
               p.errorString();
    return false;
}

// A port nobody listens on now.
int freePort() {
    // Binding to port 0 lets the kernel pick a free port, which getsockname reads back. The socket
    // is closed before sshd binds, so another process can take the port in between; start
    // therefore tries again with a new one. Failure gives 0.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// why must not be null here or in start, since the reason is written without a check.
bool SshTestServer::available(QString* why) {
    if (!QFileInfo(kSshd).isExecutable()) {
        *why = "no " + kSshd + " (Debian openssh-server)";
        return false;
    }
    if (::geteuid() != 0) {
        *why = "sshd runs only as root here";
        return false;
    }
    if (!QFileInfo(QStringLiteral("/usr/bin/ssh-keygen")).isExecutable()) {
        *why = "no ssh-keygen (Debian openssh-client)";
        return false;
    }
    return true;
}

QString SshTestServer::user() {
    const passwd* pw = ::getpwuid(::geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QStringLiteral("root");
}

SshTestServer::SshTestServer(const QString& servedFolder) : m_served(servedFolder) {}

SshTestServer::~SshTestServer() {
    kill();
}

bool SshTestServer::start(QString* why) {
    const QString keys = m_keys.path();
    // Existing keys are kept, so a second start on the same object has the same host key and
    // fingerprint.
    for (const char* name : {"host_key", "user_key"})
        if (!QFileInfo::exists(keys + '/' + name) &&
            !run(QStringLiteral("ssh-keygen"), {"-q", "-t", "ed25519", "-N", "", "-f", keys + '/' + name},
                 why))
            return false;
    // QFile::copy refuses to overwrite, so the copy of an earlier start goes first.
    QFile::remove(keys + "/authorized_keys");
    if (!QFile::copy(keys + "/user_key.pub", keys + "/authorized_keys")) {
        *why = "cannot write authorized_keys";
        return false;
    }
    QDir().mkpath(QStringLiteral("/run/sshd")); // its privilege separation folder
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_port = freePort();
        QFile config(keys + "/sshd_config");
        if (!config.open(QIODevice::WriteOnly)) {
            *why = "cannot write sshd_config";
            return false;
        }
        config.write(
            QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2/host_key\nPidFile %2/sshd.pid\n"
                           "AuthorizedKeysFile %2/authorized_keys\nPasswordAuthentication no\n"
                           "KbdInteractiveAuthentication no\nPermitRootLogin yes\nStrictModes no\n"
                           "UsePAM no\nLogLevel INFO\n"
                           "Subsystem sftp internal-sftp -d \"%3\"\n")
                .arg(m_port)
                .arg(keys, m_served)
                .toUtf8());
        config.close();
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        // waitForReadyRead reacts to the current read channel; without this the log would not wake
        // the loop below.
        m_process.setReadChannel(QProcess::StandardError); // where it logs
        // -D keeps sshd in the foreground, so that m_process is the server itself and kill reaches
        // it; -e sends the log to standard error.
        m_process.start(kSshd, {"-D", "-e", "-f", keys + "/sshd_config"});
        // it says so on standard error once it listens
        QByteArray said;
        const QDeadlineTimer deadline(20000);
        // The text is gathered across reads because the phrase may arrive in pieces. The loop also
        // ends when sshd exits, for example on a taken port, or after 20 seconds.
        while (!said.contains("Server listening") && m_process.state() != QProcess::NotRunning &&
               !deadline.hasExpired()) {
            m_process.waitForReadyRead(int(deadline.remainingTime()));
            said += m_process.readAllStandardError();
        }
        if (said.contains("Server listening"))
            return true;
        *why = "sshd did not start: " + QString::fromLocal8Bit(said + m_process.readAllStandardError());
        kill();
    }
    return false;
}

void SshTestServer::kill() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(10000);
}

QString SshTestServer::knownHostsLine() const {
    // The public key file reads "type key comment", of which the first two parts go into the line.
    const QList<QByteArray> parts = readFile(m_keys.path() + "/host_key.pub").trimmed().split(' ');
    if (parts.size() < 2)
        return {};
    return QStringLiteral("[127.0.0.1]:%1 %2 %3")
        .arg(m_port)
        .arg(QString::fromLatin1(parts[0]), QString::fromLatin1(parts[1]));
}

QString SshTestServer::fingerprint() const {
    QByteArray out;
    if (!run(QStringLiteral("ssh-keygen"), {"-l", "-E", "sha256", "-f", m_keys.path() + "/host_key.pub"},
             nullptr, &out))
        return {};
    // The output reads "bits fingerprint comment (type)", so the second word is wanted.
    const QList<QByteArray> parts = out.split(' ');
    return parts.size() > 1 ? QString::fromLatin1(parts[1]) : QString();
}

} // namespace testing_support
