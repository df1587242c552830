#pragma once
#include "quorrel/upload/RemoteListing.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// A small client for a web site's files on libcurl: FTP (passive mode, binary
// transfers, TLS when offered or required) and SFTP (SSH keys from the agent
// or a key file, the password as a fallback, the host key checked against
// known_hosts). One connection, kept for every call of one client. Paths on
// the server are relative to the folder the login starts in, folders written
// "a/b/". The password is never logged.
namespace quorrel {

enum class FtpSecurity {
    Off,         // plain FTP
    WhenOffered, // TLS when the server offers it (the default)
    Required,    // TLS or nothing
};
// "off", "auto", "required" (anything else is WhenOffered).
FtpSecurity ftpSecurityFromSetting(const QString& text);

// The "Web Server IP" of a site as written: "host", "host:port", "ftp://host",
// "ftps://host" (TLS required; on port 990 TLS from the first byte) or
// "sftp://host[:port]" (SSH). IPv6 addresses go in brackets with a port.
struct ServerAddress {
    enum class Kind { Ftp, Ftps, FtpsImplicit, Sftp } kind = Kind::Ftp;
    QString host;  // as a URL takes it: ACE, or [IPv6]
    int port = 0;  // 0: the protocol's own
    QString error; // why the text is no server address; empty when it is one

    bool sftp() const { return kind == Kind::Sftp; }
    int effectivePort() const;
    // The host as known_hosts writes it: "host", or "[host]:port" off port 22.
    QString knownHostsName() const;
};
ServerAddress parseServerAddress(const QString& text);

// A host key that known_hosts does not hold yet (SSH).
struct HostKey {
    QString host;        // as known_hosts names it
    QString type;        // "ssh-ed25519", "ecdsa-sha2-nistp256", ...
    QString fingerprint; // "SHA256:..." as ssh-keygen -l prints it
    QByteArray blob;     // the key as the server sent it
};
// "SHA256:" and the unpadded base64 of the SHA-256 of a key.
QString hostKeyFingerprint(const QByteArray& blob);

// Decides on host keys for every connection of one upload: keys in the
// known_hosts file pass, a changed key never does, and an unknown key only
// when `acceptUnknown` says yes. A key accepted is added to the file (so the
// question comes once) and holds for the other connections of the run.
class HostKeyPolicy {
public:
    HostKeyPolicy(QString knownHostsFile, std::function<bool(const HostKey&)> acceptUnknown);
    QString knownHostsFile() const { return m_file; }
    enum class Verdict { Accept, Reject };
    // libcurl's finding for the key: it matches the file, differs from it, or the file lacks it.
    enum class Match { Known, Changed, Unknown };
    Verdict decide(const HostKey& key, Match match, QString* why);

private:
    QString m_file;
    std::function<bool(const HostKey&)> m_ask;
    std::mutex m_mutex;     // connections ask from their own threads, one at a time
    QStringList m_accepted; // fingerprints accepted in this run
    QStringList m_refused;  // and refused: the user is asked once
};
// The user's known_hosts file: ~/.ssh/known_hosts.
QString userKnownHostsFile();

struct FtpEndpoint {
    QString host; // the "Web Server IP" as written (see ServerAddress)
    QString user;
    QString password; // SFTP: may be empty when a key logs in; also a key file's passphrase
    FtpSecurity security = FtpSecurity::WhenOffered; // for plain "host" and "ftp://host"
    QString caFile;                                  // an extra CA bundle to trust, when set
    QString keyFile; // SFTP: a private key file; empty: the agent and the usual keys of ~/.ssh
    std::shared_ptr<HostKeyPolicy> hostKeys; // SFTP: required
    // Shared by the connections of one upload: TLS sessions and name lookups
    // are made once (see makeSharedSessions).
    std::shared_ptr<struct SharedSessions> sessions;
    int timeoutSeconds = 30;
};

// TLS sessions and name lookups for several connections to one server.
std::shared_ptr<SharedSessions> makeSharedSessions();

class FtpClient {
public:
    explicit FtpClient(FtpEndpoint endpoint);
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    bool sftp() const;

    // Logs in (and nothing else); the reason when it fails.
    bool checkConnection(QString* error = nullptr);
    // Whether the last failure was that the server could not be reached at
    // all (nobody answers on its port), rather than a refusal of one request.
    bool unreachable() const;
    // Whether the last failure lost the connection itself (the server hung
    // up or went away), not just the one request.
    bool connectionLost() const;

    // The entries of a folder with their sizes (MLSD where the server has it,
    // else LIST; SFTP's own listing), "." and ".." left out. An empty listing
    // with `missing` set when the folder is not there; nothing on failure.
    std::optional<RemoteListing> listDetailed(const QString& folder, bool* missing, QString* error = nullptr);
    // The names in a folder (NLST), "." and ".." left out; nothing on failure.
    std::optional<QStringList> list(const QString& folder, QString* error = nullptr);
    // A small file's bytes; nothing, with `missing` set, when there is no such file.
    std::optional<QByteArray> fetch(const QString& folder, const QString& name, bool* missing,
                                    QString* error = nullptr);

    // Makes one folder whose parent exists; true when it exists afterwards.
    bool makeFolder(const QString& folder, QString* error = nullptr);
    // Makes the folder and every missing parent, one by one; true when it exists then.
    bool makeFolders(const QString& folder, QString* error = nullptr);
    // Whether the folder can be entered.
    bool folderExists(const QString& folder, QString* error = nullptr);

    // The prefix of the temporary names files are sent under.
    static QString temporaryPrefix();
    // Sends a local file (or bytes) as `folder` + `name`: under a temporary
    // name in the folder first, renamed into place when whole, so that nobody
    // ever reads half a file. A server that refuses to rename over a file
    // gets the old one removed first.
    // `replacing` says whether the server's listing showed a file of that
    // name (an SFTP server never renames over one, so it is removed first).
    bool put(const QString& localFile, const QString& folder, const QString& name, bool replacing,
             QString* error = nullptr);
    bool putBytes(const QByteArray& bytes, const QString& folder, const QString& name, bool replacing,
                  QString* error = nullptr);
    bool remove(const QString& folder, const QString& name, QString* error = nullptr);
    // Removes files, each allowed to fail (already gone), in one request.
    bool removeQuietly(const QString& folder, const QStringList& names, QString* error = nullptr);

    // Bytes sent so far by this client (read from any thread).
    qint64 bytesSent() const;

    // From any thread: the transfer under way stops, and every later call fails at once.
    void cancel();
    bool cancelled() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace quorrel
