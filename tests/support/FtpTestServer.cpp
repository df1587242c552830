/*
 * Runs a Python FTP server as a child process for tests. A test first asks whether the needed
 * tools are there, then constructs the server with its options and starts it. Starting makes a
 * certificate when TLS is wanted, turns the options into arguments and waits for the script to
 * report its port, which host() then hands out. Before a successful start that port is 0 and the
 * address is of no use.
 */
#include "tests/support/FtpTestServer.h"

#include <QDeadlineTimer>

namespace testing_support {

namespace {
const QString kPython = QStringLiteral("/usr/bin/python3");

// Runs a short command to its end; its output when it fails.
bool run(const QString& program, const QStringList& args, QString* why) {
    QProcess p;
    // Merged so that readAll() below also holds what the program wrote to its error output.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // Also false when the program could not be started at all; errorString() then gives the
    // reason, as there is no output.
    if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return true;
    if (why)
        *why = program + ' ' + args.join(' ') + ": " + QString::fromLocal8Bit(p.readAll()) + p.errorString();
    return false;
}
} // namespace

const QString FtpTestServer::user = QStringLiteral("photographer");
const QString FtpTestServer::password = QStringLiteral("s3cret-Pass");

// Imports the modules with the same interpreter that start() uses, so the answer holds for that
// Python. With TLS the openssl command is tried too, because start() makes the certificate with
// it.
bool FtpTestServer::available(bool tls, QString* why) {
    if (!run(kPython, {"-c", tls ? "import pyftpdlib, OpenSSL" : "import pyftpdlib"}, why))
        return false;
    return !tls || run(QStringLiteral("openssl"), {"version"}, why);
}

FtpTestServer::FtpTestServer(const QString& servedFolder, Options options)
    : m_served(servedFolder), m_options(options) {}

FtpTestServer::~FtpTestServer() {
    kill();
}

bool FtpTestServer::start(QString* why) {
    QStringList args = {FTP_TEST_SERVER, "--root", m_served, "--user", user, "--password", password};
    if (m_options.tls) {
        // made for 127.0.0.1 as well as localhost, since that is the address the client uses
        const QString key = m_keys.path() + "/key.pem";
        // "-nodes" leaves the key without a passphrase, so nobody has to type one. Both files lie
        // in m_keys and vanish with this object.
        if (!run(QStringLiteral("openssl"),
                 {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=localhost", "-addext",
                  "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout", key, "-out", certificate(), "-days",
                  "1"},
                 why))
            return false;
        args << "--tls" << certificate() << key;
    }
    // From here on an option is passed only when it differs from its default; 0, false and an
    // empty list add no argument.
    if (m_options.noReplace)
        args << "--no-replace";
    if (m_options.readLimit > 0)
        args << "--read-limit" << QString::number(m_options.readLimit);
    if (m_options.delay > 0)
        args << "--delay" << QString::number(m_options.delay);
    if (m_options.noMlsd)
        args << "--no-mlsd";
    if (m_options.maxConnections > 0)
        args << "--max-connections" << QString::number(m_options.maxConnections);
    for (const QString& c : m_options.cut)
        args << "--cut" << c;
    for (const QString& r : m_options.refuse)
        args << "--refuse" << r;
    if (m_options.stopAfter > 0)
        args << "--stop-after" << QString::number(m_options.stopAfter);
    // Keeps the log on the error channel out of standard output, where the first line must be the
    // port.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // the server's log, where a test's failure needs it
    const QString log = qEnvironmentVariable("QUORREL_FTP_TEST_LOG");
    if (!log.isEmpty())
        m_process.setStandardErrorFile(log, QIODevice::Append);
    m_process.start(kPython, args);
    // the script prints its port once it listens
    const QDeadlineTimer deadline(20000);
    // A loop, because one read may bring only part of a line. The deadline covers all rounds
    // together, so 20 seconds is the limit for the whole wait.
    while (!m_process.canReadLine()) {
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired() ||
            !m_process.waitForReadyRead(int(deadline.remainingTime()))) {
            if (why)
                *why = "the FTP server did not start: " +
                       QString::fromLocal8Bit(m_process.readAllStandardError());
            kill();
            return false;
        }
    }
    const QByteArray line = m_process.readLine().trimmed();
    // "PORT 2121" gives 2121. Any other line, or a port that is no number, gives 0 and counts as a
    // failed start.
    m_port = line.startsWith("PORT ") ? line.mid(5).toInt() : 0;
    if (m_port <= 0 && why)
        *why = "the FTP server said " + QString::fromUtf8(line);
    return m_port > 0;
}

bool FtpTestServer::running() const {
    return m_process.state() != QProcess::NotRunning;
}

void FtpTestServer::kill() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    // Waits for the process to be gone, so that running() is false and the port is closed when a
    // test goes on.
    m_process.waitForFinished(10000);
}

} // namespace testing_support
