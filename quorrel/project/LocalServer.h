#pragma once
#include <QObject>
#include <QProcess>
#include <QString>

namespace quorrel {

// The local web server the preview goes through. When nothing answers at the
// configured address, a PHP built-in server is started there (loopback only)
// with the document root, and stopped when this object goes.
class LocalServer : public QObject {
    Q_OBJECT
public:
    enum class Result { AlreadyRunning, Started, NotLoopback, PhpMissing, BadAddress, FailedToStart };

    explicit LocalServer(QObject* parent = nullptr);
    ~LocalServer() override;

    // Makes sure something serves `hostAndPort` ("localhost:8080"); starts php when needed.
    Result ensureRunning(const QString& hostAndPort, const QString& documentRoot);
    void stop();
    bool ownsServer() const { return m_php.state() != QProcess::NotRunning; }

    // True when a TCP connection to host:port succeeds within the time given.
    static bool answers(const QString& host, quint16 port, int timeoutMs = 300);
    // "localhost:8080" -> host and port (80 without one); false when malformed.
    static bool splitAddress(const QString& hostAndPort, QString* host, quint16* port);
    static bool isLoopback(const QString& host);
    // The message for a failed start, empty when there is none to show.
    static QString explain(Result result, const QString& hostAndPort);

private:
    QProcess m_php;
};

} // namespace quorrel
