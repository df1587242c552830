#pragma once
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testing_support {

// A pyftpdlib server on 127.0.0.1 for the upload tests: one user, one served
// folder, a port of its own choosing. Stopped when it goes.
class FtpTestServer {
public:
    struct Options {
        bool tls = false;        // FTPS with a certificate made for this server
        bool noReplace = false;  // refuses to rename over an existing file
        int readLimit = 0;       // bytes a second it takes in (0: no limit)
        double delay = 0;        // seconds every reply comes late
        bool noMlsd = false;     // answers MLSD with 500
        int maxConnections = 0;  // refuses more at once (421); 0: any number
        QStringList cut = {};    // "NAME:BYTES": the first upload of a file ending in NAME is cut after BYTES
        QStringList refuse = {}; // uploads of files ending in these names get 550
        int stopAfter = 0;       // the whole server ends once this many uploads completed
    };
    static const QString user;
    static const QString password;

    // Whether the system Python has pyftpdlib (and openssl is there for TLS); the reason when not.
    static bool available(bool tls, QString* why);

    FtpTestServer(const QString& servedFolder, Options options);
    ~FtpTestServer();
    // Starts and waits until the port accepts connections; the reason when it cannot.
    bool start(QString* why);
    // Ends the server at once, as a crash or a dropped link would.
    void kill();
    // Whether it still runs (a server told to stop after some uploads ends itself).
    bool running() const;

    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    // The server's self-signed certificate, to trust as a CA (TLS only).
    QString certificate() const { return m_keys.path() + QStringLiteral("/cert.pem"); }

private:
    QString m_served;
    Options m_options;
    QTemporaryDir m_keys;
    QProcess m_process;
    int m_port = 0;
};

} // namespace testing_support
