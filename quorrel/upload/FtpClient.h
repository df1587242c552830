#pragma once
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <optional>

// A small FTP client on libcurl: passive mode, binary transfers, one
// connection reused for every call. Paths on the server are relative to the
// FTP start folder, folders written "a/b/". The password is never logged.
namespace quorrel {

enum class FtpSecurity {
    Off,         // plain FTP
    WhenOffered, // TLS when the server offers it (the default)
    Required,    // TLS or nothing
};
// "off", "auto", "required" (anything else is WhenOffered).
FtpSecurity ftpSecurityFromSetting(const QString& text);

struct FtpEndpoint {
    QString host; // name or address, optionally ":port"
    QString user;
    QString password;
    FtpSecurity security = FtpSecurity::WhenOffered;
    QString caFile; // an extra CA bundle to trust, when set
    int timeoutSeconds = 30;
};

class FtpClient {
public:
    explicit FtpClient(FtpEndpoint endpoint);
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Logs in and lists the start folder; the reason when it fails.
    bool checkConnection(QString* error = nullptr);
    // The names in a folder (NLST), "." and ".." left out; nothing on failure.
    std::optional<QStringList> list(const QString& folder, QString* error = nullptr);
    // Makes the folder and every missing parent, one by one; true when it exists then.
    bool makeFolders(const QString& folder, QString* error = nullptr);
    // Whether the folder can be entered.
    bool folderExists(const QString& folder, QString* error = nullptr);
    // Sends a local file as `folder` + `name`. With `throughTemporary` it is
    // sent under a temporary name and renamed into place, so that nobody
    // reads half a file.
    bool put(const QString& localFile, const QString& folder, const QString& name, bool throughTemporary,
             QString* error = nullptr);
    bool remove(const QString& folder, const QString& name, QString* error = nullptr);

    // From any thread: the transfer under way stops, and every later call fails at once.
    void cancel();
    bool cancelled() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace quorrel
