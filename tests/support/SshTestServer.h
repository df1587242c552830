#pragma once
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testing_support {

// OpenSSH's sshd on 127.0.0.1 for the SFTP tests: a host key and a user key
// made for it, key login only, the SFTP start folder set to the served
// folder. sshd wants root (its privilege separation), so without root, or
// without sshd, the tests that need it are skipped.
class SshTestServer {
public:
    // Whether sshd can run here; the reason when not.
    static bool available(QString* why);

    explicit SshTestServer(const QString& servedFolder);
    ~SshTestServer();
    bool start(QString* why);
    void kill();

    QString address() const { return QStringLiteral("sftp://127.0.0.1:%1").arg(m_port); }
    int port() const { return m_port; }
    static QString user(); // the user this test runs as
    QString userKey() const { return m_keys.path() + QStringLiteral("/user_key"); }
    // "[127.0.0.1]:PORT ssh-ed25519 AAAA...", as known_hosts holds it
    QString knownHostsLine() const;
    // the fingerprint of the host key, "SHA256:..."
    QString fingerprint() const;

private:
    QString m_served;
    QTemporaryDir m_keys;
    QProcess m_process;
    int m_port = 0;
};

} // namespace testing_support
