/*
 * Talks to an FTP, FTPS or SFTP server through libcurl, one blocking request at a time. The typed
 * address is parsed into kind, host and port; a request then passes refuse(), gets its options
 * from prepare() and is driven by run(), mostly by way of perform(). The reply line, body and
 * result code stay in Impl until the next request overwrites them. Clients can share TLS sessions,
 * name lookups and the decisions on host keys, which are guarded by mutexes. cancel() and
 * bytesSent() work on atomics, so another thread can call them during a request.
 */
#include "quorrel/upload/FtpClient.h"

#include "common/TextFile.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <curl/curl.h>

#include <array>

namespace quorrel {

FtpSecurity ftpSecurityFromSetting(const QString& text) {
    // letter case forgiven: a user's "Required" must never quietly mean "when offered"
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("off"))
        return FtpSecurity::Off;
    if (t == QLatin1String("required"))
        return FtpSecurity::Required;
    return FtpSecurity::WhenOffered;
}

// ---------------------------------------------------------------- addresses

int ServerAddress::effectivePort() const {
    // A port of 0 means that none was written. Ftps shares 21 with Ftp because its TLS starts on
    // the ordinary control connection.
    if (port > 0)
        return port;
    switch (kind) {
    case Kind::Sftp:
        return 22;
    case Kind::FtpsImplicit:
        return 990;
    default:
        return 21;
    }
}

// Gives the name under which known_hosts lists the server: "host" on port 22, "[host]:2222" on
// port 2222. The brackets of an IPv6 address come off first, so that they are not doubled.
QString ServerAddress::knownHostsName() const {
    const int p = effectivePort();
    QString name = host;
    if (name.startsWith(u'[')) // known_hosts writes IPv6 addresses bare off port 22 too
        name = name.mid(1, name.size() - 2);
    return p == 22 ? name : QStringLiteral("[%1]:%2").arg(name).arg(p);
}

ServerAddress parseServerAddress(const QString& text) {
    ServerAddress a;
    QString rest = text.trimmed();
    const struct {
        const char* scheme;
        ServerAddress::Kind kind;
    } schemes[] = {{"ftp://", ServerAddress::Kind::Ftp},
                   {"ftps://", ServerAddress::Kind::Ftps},
                   {"sftp://", ServerAddress::Kind::Sftp}};
    for (const auto& s : schemes) {
        if (rest.startsWith(QLatin1String(s.scheme), Qt::CaseInsensitive)) {
            a.kind = s.kind;
            rest = rest.mid(int(qstrlen(s.scheme)));
            break;
        }
    }
    // A known scheme is already cut off here, so a "://" that is left belongs to an unknown scheme
    // or to a second one.
    if (rest.contains(QLatin1String("://"))) {
        a.error =
            QStringLiteral("\"%1\" is no server address this program knows (ftp://, ftps:// or sftp://)")
                .arg(text.trimmed());
        return a;
    }
    // Slashes at the end are forgiven. One further in would mean a path and an "@" a user name,
    // and both are refused below.
    while (rest.endsWith(u'/'))
        rest.chop(1);
    if (rest.contains(u'/') || rest.contains(u'@') || rest.isEmpty()) {
        a.error = QStringLiteral("\"%1\" is no server address: write the server's name or address, "
                                 "optionally with :port")
                      .arg(text.trimmed());
        return a;
    }
    QString name = rest;
    QString port;
    if (rest.startsWith(u'[')) { // [IPv6]:port
        // "[v6]:2121" is cut at the bracket into "[v6", which gets its bracket back, and ":2121",
        // of which the part after the colon is the port. Without a port the second part is empty.
        name = rest.section(u']', 0, 0) + u']';
        port = rest.section(u']', 1).section(u':', 1);
    } else if (rest.count(u':') == 1) {
        name = rest.section(u':', 0, 0);
        port = rest.section(u':', 1);
    } else if (rest.count(u':') > 1) { // a bare IPv6 address needs its brackets in a URL
        name = u'[' + rest + u']';
    }
    // "host:" with nothing after the colon counts as an address without a port.
    if (!port.isEmpty()) {
        bool ok = false;
        a.port = port.toInt(&ok);
        if (!ok || a.port <= 0 || a.port > 65535) {
            a.error = QStringLiteral("\"%1\" is no port number").arg(port);
            return a;
        }
    }
    // A name with non-ASCII letters is turned into the ASCII form that name servers know. toAce()
    // returns nothing for a name it cannot convert, which is then kept as typed. Bracketed
    // addresses are no names and skip this.
    const QByteArray ace = name.startsWith(u'[') ? name.toUtf8() : QUrl::toAce(name);
    a.host = ace.isEmpty() ? name : QString::fromLatin1(ace);
    // On port 990 TLS begins with the first byte instead of after a command, which needs another
    // URL scheme in Impl.
    if (a.kind == ServerAddress::Kind::Ftps && a.port == 990)
        a.kind = ServerAddress::Kind::FtpsImplicit;
    return a;
}

// ---------------------------------------------------------------- host keys

QString hostKeyFingerprint(const QByteArray& blob) {
    // The form that ssh shows, so a user can compare the two. The 32 bytes of the hash make 44
    // base64 characters, 43 without the padding.
    QByteArray b64 = QCryptographicHash::hash(blob, QCryptographicHash::Sha256).toBase64();
    while (b64.endsWith('='))
        b64.chop(1);
    return QStringLiteral("SHA256:") + QString::fromLatin1(b64);
}

QString userKnownHostsFile() {
    return QDir::homePath() + QStringLiteral("/.ssh/known_hosts");
}

// acceptUnknown may be empty; decide() then rejects each unknown key instead of asking.
HostKeyPolicy::HostKeyPolicy(QString knownHostsFile, std::function<bool(const HostKey&)> acceptUnknown)
    : m_file(std::move(knownHostsFile)), m_ask(std::move(acceptUnknown)) {}

namespace {

// Adds a line to known_hosts, making ~/.ssh as ssh would; the file is written whole.
bool rememberHostKey(const QString& file, const HostKey& key, QString* why) {
    const QFileInfo info(file);
    if (!info.dir().exists() && !QDir().mkdir(info.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                               QFileDevice::ExeOwner)) {
        *why = QStringLiteral("cannot make %1").arg(info.path());
        return false;
    }
    QByteArray bytes;
    if (info.exists()) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            *why = QStringLiteral("cannot read %1").arg(file);
            return false;
        }
        bytes = f.readAll();
        // Without this a last line that lacks its newline would run into the new entry and spoil
        // both.
        if (!bytes.isEmpty() && !bytes.endsWith('\n'))
            bytes += '\n';
    }
    // key.host has to be in the form of knownHostsName(), or a later lookup will not find the
    // line.
    bytes += key.host.toUtf8() + ' ' + key.type.toUtf8() + ' ' + key.blob.toBase64() + '\n';
    return common::writeFileAtomically(file, bytes, why);
}

} // namespace

HostKeyPolicy::Verdict HostKeyPolicy::decide(const HostKey& key, Match match, QString* why) {
    // Held while m_ask waits for the user: a second connection that meets the same key waits here
    // and then finds the answer in the lists, instead of asking again.
    std::lock_guard lock(m_mutex);
    if (match == Match::Known || m_accepted.contains(key.fingerprint))
        return Verdict::Accept;
    // A changed key is refused without a question; the way out is to remove the old line by hand.
    if (match == Match::Changed) {
        *why =
            QStringLiteral("the host key of %1 has CHANGED: the server now shows %2 %3, which is not the "
                           "key %4 holds for it. Someone may be posing as your server. If the host "
                           "really changed its key, remove the old line (ssh-keygen -R \"%1\") and connect "
                           "again.")
                .arg(key.host, key.type, key.fingerprint, m_file);
        return Verdict::Reject;
    }
    // The order counts: a key refused earlier is not asked about again, and a missing callback
    // means no. Only then is the question put.
    if (m_refused.contains(key.fingerprint) || !m_ask || !m_ask(key)) {
        m_refused.append(key.fingerprint);
        *why = QStringLiteral("the host key of %1 is unknown (%2 %3) and was not accepted")
                   .arg(key.host, key.type, key.fingerprint);
        return Verdict::Reject;
    }
    m_accepted.append(key.fingerprint);
    QString notKept;
    // A failed write is only a warning. m_accepted still lets the key through for the life of this
    // policy.
    if (!rememberHostKey(m_file, key, &notKept))
        qWarning("the accepted host key is not kept in known_hosts: %s", qPrintable(notKept));
    return Verdict::Accept;
}

// ---------------------------------------------------------------- shared sessions

struct SharedSessions {
    CURLSH* share = nullptr;
    // One mutex for each kind of data, indexed by curl_lock_data: libcurl may take the lock of one
    // kind while it holds another, which a single mutex would turn into a deadlock.
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;

    SharedSessions() {
        share = curl_share_init();
        curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &SharedSessions::lock);
        curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &SharedSessions::unlock);
        // libcurl keeps this pointer for the lock callbacks, so the object must stay where it is;
        // the mutexes rule out copying and moving anyway.
        curl_share_setopt(share, CURLSHOPT_USERDATA, this);
        // A further connection can resume a TLS session and reuse a looked-up address. The
        // connections themselves are not shared: each client keeps its own.
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    }
    // libcurl refuses to free a share that a handle still uses, so the clients have to be gone
    // first.
    ~SharedSessions() { curl_share_cleanup(share); }
    // The kind of access is ignored: readers take the mutex exclusively, just as writers do.
    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
        static_cast<SharedSessions*>(user)->locks[size_t(data)].lock();
    }
    static void unlock(CURL*, curl_lock_data data, void* user) {
        static_cast<SharedSessions*>(user)->locks[size_t(data)].unlock();
    }
};

namespace {

// libcurl wants curl_global_init once before any handle, and it is not thread safe itself.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// "a/b/" as "a/b/" with each part percent-encoded for a URL; empty parts dropped.
QByteArray encodedFolder(const QString& folder) {
    // "/my pics//a#1" becomes "my%20pics/a%231/". The leading slash goes too, so the path counts
    // from the start folder.
    QByteArray out;
    for (const QString& part : folder.split(u'/', Qt::SkipEmptyParts))
        out += QUrl::toPercentEncoding(part) + '/';
    return out;
}

QString normalFolder(const QString& folder) {
    // "/a//b" becomes "a/b/", while "" and "/" become "", which stands for the start folder.
    const QStringList parts = folder.split(u'/', Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.join(u'/') + u'/';
}

// A name that goes into a command line must not hold a line end or a slash.
bool plainName(const QString& name) {
    // "." and ".." name folders, not entries, and a zero character would cut the command short
    // because libcurl takes it as a C string.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(u'/') && !name.contains(u'\r') && !name.contains(u'\n') && !name.contains(QChar(0));
}

const char* const kCancelled = "cancelled";
// "a.jpg" travels as ".quorrel-upload-a.jpg". temporaryPrefix() hands the prefix out, so that
// leftovers can be told from other files.
const QString kTemporaryPrefix = QStringLiteral(".quorrel-upload-");

QString cannotSend(const QString& name) {
    return QStringLiteral("the name \"%1\" cannot be sent").arg(name);
}

} // namespace

std::shared_ptr<SharedSessions> makeSharedSessions() {
    // Has to come before curl_share_init() in the constructor below, which may be the first use of
    // libcurl.
    initCurlOnce();
    return std::make_shared<SharedSessions>();
}

// ---------------------------------------------------------------- the client

struct FtpClient::Impl {
    FtpEndpoint endpoint;
    ServerAddress address;
    QByteArray base;        // "ftp://host[:port]/", "sftp://host[:port]/~/"
    CURLM* multi = nullptr; // holds the kept connection between requests
    CURL* curl = nullptr;
    std::atomic<bool> cancelled{false};
    std::atomic<qint64> sentBefore{0}; // bytes of the finished transfers
    std::atomic<qint64> sentNow{0};    // of the one under way
    char errorBuffer[CURL_ERROR_SIZE] = {};
    QByteArray lastReply; // the server's last reply line (FTP)
    QByteArray body;      // what a listing or a fetch returns
    // Written by run() alone, so unreachable() and connectionLost() speak of the latest request.
    CURLcode lastCode = CURLE_OK;
    QString hostKeyProblem; // why the host key was refused
    bool noMlsd = false;    // the server does not know MLSD
    bool noReplace = false; // the server will not rename over a file

    // A bad address does not stop the construction: its error stays in address and refuse()
    // reports it at the next call. Should libcurl give no handle, run() fails with
    // CURLE_FAILED_INIT.
    explicit Impl(FtpEndpoint e) : endpoint(std::move(e)) {
        initCurlOnce();
        address = parseServerAddress(endpoint.host);
        multi = curl_multi_init();
        curl = curl_easy_init();
        const char* scheme = address.sftp()                                      ? "sftp://"
                             : address.kind == ServerAddress::Kind::FtpsImplicit ? "ftps://"
                                                                                 : "ftp://";
        base = scheme + address.host.toUtf8() +
               (address.port > 0 ? ':' + QByteArray::number(address.port) : "") +
               (address.sftp() ? "/~/" : "/");
    }

    ~Impl() {
        if (curl && multi) {
            // The goodbye (QUIT) waits for the server's answer with the
            // settings the last request left on the connection cache: a
            // server that never answers it (or a line a router dropped
            // while the connection sat idle) must not hold the upload.
            curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, 2L);
            // Adding the handle is what carries the short timeout over to the connection cache. It
            // is taken out again at once, so no request runs.
            curl_multi_add_handle(multi, curl);
            curl_multi_remove_handle(multi, curl);
        }
        if (curl)
            curl_easy_cleanup(curl);
        if (multi)
            curl_multi_cleanup(multi); // says goodbye to the server
    }

    bool sftp() const { return address.sftp(); }

    // One request to its end. libcurl's own loop (curl_easy_perform) now and
    // then sleeps its whole poll interval, a second, before it opens a data
    // connection; over many small files those seconds add up. Polling with a
    // short cap wakes it soon, and a cancel wakes it at once.
    CURLcode run() {
        if (!multi || !curl)
            return CURLE_FAILED_INIT;
        curl_multi_add_handle(multi, curl);
        int running = 1;
        CURLMcode m = CURLM_OK;
        while (m == CURLM_OK) {
            // The progress callback runs in here, so this is where a cancel takes effect. The wait
            // below lasts 20 ms at most and ends early on network activity or on the wakeup from
            // cancel().
            m = curl_multi_perform(multi, &running);
            if (m != CURLM_OK || running == 0)
                break;
            m = curl_multi_poll(multi, nullptr, 0, 20, nullptr);
        }
        // A failure of the multi handle has no CURLcode of its own and is reported as
        // CURLE_FAILED_INIT. Otherwise the finished message below supplies the real result.
        CURLcode code = m == CURLM_OK ? CURLE_OK : CURLE_FAILED_INIT;
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == curl)
                code = msg->data.result;
        }
        // Only after the messages were read, since removing the handle drops them. The connection
        // stays in the multi handle for the next request.
        curl_multi_remove_handle(multi, curl);
        lastCode = code;
        return code;
    }

    long responseCode() const {
        long code = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
        return code;
    }

    static size_t collect(char* data, size_t size, size_t count, void* user) {
        static_cast<QByteArray*>(user)->append(data, qsizetype(size * count));
        // Anything but the full count would make libcurl abort the transfer.
        return size * count;
    }

    static size_t readDevice(char* buffer, size_t size, size_t count, void* user) {
        const qint64 got = static_cast<QIODevice*>(user)->read(buffer, qint64(size * count));
        // 0 is the end of the file. A read error has to abort instead, or a file cut short would
        // pass as complete.
        return got < 0 ? CURL_READFUNC_ABORT : size_t(got);
    }

    // For FTP the header callback sees every reply line of the control connection.
    static size_t reply(char* data, size_t size, size_t count, void* user) {
        QByteArray line(data, qsizetype(size * count));
        line = line.trimmed();
        // Blank lines are skipped so that the last real reply stays; describe() quotes it and
        // list() looks in it for 550.
        if (!line.isEmpty())
            static_cast<Impl*>(user)->lastReply = line;
        return size * count;
    }

    static int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulnow) {
        auto* self = static_cast<Impl*>(user);
        // libcurl passes the running total of this transfer, so the value is set and not added.
        self->sentNow = qint64(ulnow);
        // Anything but 0 makes libcurl stop with CURLE_ABORTED_BY_CALLBACK; this is how cancel()
        // reaches a running transfer.
        return self->cancelled.load() ? 1 : 0;
    }

    // libcurl calls this while it connects, on the thread that runs the request. An accepted key
    // is answered with "fine" and not with "fine, add to file", because decide() writes
    // known_hosts itself.
    static int hostKey(CURL*, const curl_khkey*, const curl_khkey* found, curl_khmatch match, void* user) {
        auto* self = static_cast<Impl*>(user);
        if (!found || !self->endpoint.hostKeys)
            return CURLKHSTAT_REJECT;
        HostKey key;
        key.host = self->address.knownHostsName();
        // A length of 0 is libcurl's sign that the key is a base64 text ending in a zero byte, not
        // raw bytes.
        key.blob = found->len ? QByteArray(found->key, qsizetype(found->len))
                              : QByteArray::fromBase64(QByteArray(found->key));
        // the key names its own type first: a string with a 32-bit length
        if (key.blob.size() > 4) {
            // The length is big-endian: 0, 0, 0, 11 gives n = 11, and the next 11 bytes read
            // "ssh-ed25519". The range test below keeps a broken length from reaching past the
            // blob; the type then stays empty.
            const quint32 n = (quint32(uchar(key.blob[0])) << 24) | (quint32(uchar(key.blob[1])) << 16) |
                              (quint32(uchar(key.blob[2])) << 8) | quint32(uchar(key.blob[3]));
            if (n > 0 && n < 64 && qsizetype(4 + n) <= key.blob.size())
                key.type = QString::fromLatin1(key.blob.mid(4, qsizetype(n)));
        }
        key.fingerprint = hostKeyFingerprint(key.blob);
        const HostKeyPolicy::Match m = match == CURLKHMATCH_OK         ? HostKeyPolicy::Match::Known
                                       : match == CURLKHMATCH_MISMATCH ? HostKeyPolicy::Match::Changed
                                                                       : HostKeyPolicy::Match::Unknown;
        QString why;
        if (self->endpoint.hostKeys->decide(key, m, &why) == HostKeyPolicy::Verdict::Accept)
            return CURLKHSTAT_FINE;
        // Kept for describe(), as libcurl's own code says no more than that the key was refused.
        self->hostKeyProblem = why;
        return CURLKHSTAT_REJECT;
    }

    // Every request starts from the defaults (the connection itself is kept
    // by the handle), so no option of an earlier call leaks into the next.
    void prepare(const QByteArray& url) {
        if (!curl)
            return; // run() then fails
        curl_easy_reset(curl);
        errorBuffer[0] = '\0';
        lastReply.clear();
        body.clear();
        sentNow = 0;
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        const QByteArray user = endpoint.user.toUtf8();
        const QByteArray password = endpoint.password.toUtf8();
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData()); // libcurl copies strings
        if (!(sftp() && password.isEmpty()))
            curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
        // Keeps libcurl from using signals for its timeouts, which do not go together with several
        // threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Impl::reply);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
        // Progress calls are off by default; without them neither cancel() nor the byte count
        // would work during a transfer.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Impl::progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        if (endpoint.sessions)
            curl_easy_setopt(curl, CURLOPT_SHARE, endpoint.sessions->share);
        // Zero or less means 30 seconds. The limit applies to connecting, to each wait for a reply
        // and to a stall, not to the whole transfer, so a large file may take as long as it needs.
        const long timeout = endpoint.timeoutSeconds > 0 ? endpoint.timeoutSeconds : 30;
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeout);
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
        // a stalled transfer (under one byte a second for the timeout) fails instead of hanging
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, timeout);
        curl_easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 1L);
        if (sftp()) {
            const QByteArray known = QFile::encodeName(endpoint.hostKeys ? endpoint.hostKeys->knownHostsFile()
                                                                         : userKnownHostsFile());
            curl_easy_setopt(curl, CURLOPT_SSH_KNOWNHOSTS, known.constData());
            curl_easy_setopt(curl, CURLOPT_SSH_KEYFUNCTION, &Impl::hostKey);
            curl_easy_setopt(curl, CURLOPT_SSH_KEYDATA, this);
            long auth = CURLSSH_AUTH_PUBLICKEY | CURLSSH_AUTH_AGENT;
            if (!password.isEmpty()) // an empty password would only cost a refused try
                auth |= CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD;
            curl_easy_setopt(curl, CURLOPT_SSH_AUTH_TYPES, auth);
            const QString keyFile = sshKeyFile();
            if (!keyFile.isEmpty()) {
                const QByteArray k = QFile::encodeName(keyFile);
                curl_easy_setopt(curl, CURLOPT_SSH_PRIVATE_KEYFILE, k.constData());
                // The one password serves the login and also as the passphrase of the key file.
                if (!password.isEmpty())
                    curl_easy_setopt(curl, CURLOPT_KEYPASSWD, password.constData());
            }
            return;
        }
        // full paths in every command: no CWD, so no round trips to change folders
        curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
        curl_easy_setopt(curl, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
        FtpSecurity security = endpoint.security;
        if (address.kind == ServerAddress::Kind::Ftps || address.kind == ServerAddress::Kind::FtpsImplicit)
            security = FtpSecurity::Required;
        // TRY goes on unencrypted when the server has no TLS, whereas ALL fails unless both the
        // control and the data connections are encrypted.
        switch (security) {
        case FtpSecurity::Off:
            curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_NONE));
            break;
        case FtpSecurity::WhenOffered:
            curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
            break;
        case FtpSecurity::Required:
            curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
            break;
        }
        // The certificate has to come from a known issuer, and 2 means that it also has to carry
        // the server's name. This holds for WhenOffered too, once TLS is in use.
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        // Takes the place of libcurl's default list of issuers, so the file has to cover this
        // server's certificate.
        if (!endpoint.caFile.isEmpty()) {
            const QByteArray ca = QFile::encodeName(endpoint.caFile);
            curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
        }
    }

    // The key file to offer: the setting, else the first of the usual ones
    // that exists (libcurl itself would look for an RSA key only).
    QString sshKeyFile() const {
        if (!endpoint.keyFile.isEmpty())
            return endpoint.keyFile;
        for (const char* name : {"id_ed25519", "id_ecdsa", "id_rsa"}) {
            const QString path = QDir::homePath() + QStringLiteral("/.ssh/") + QLatin1String(name);
            if (QFileInfo(path).isFile())
                return path;
        }
        return {};
    }

    // Runs the prepared request with commands before and after it; on
    // failure the reason in `error`.
    bool perform(QString* error, const QList<QByteArray>& before = {}, const QList<QByteArray>& after = {}) {
        curl_slist* pre = nullptr;
        curl_slist* post = nullptr;
        for (const QByteArray& c : before)
            pre = curl_slist_append(pre, c.constData());
        for (const QByteArray& c : after)
            post = curl_slist_append(post, c.constData());
        curl_easy_setopt(curl, CURLOPT_QUOTE, pre);
        // libcurl sends these only after the transfer has succeeded. upload() builds on this: its
        // rename never runs for a file that broke off.
        curl_easy_setopt(curl, CURLOPT_POSTQUOTE, post);
        hostKeyProblem.clear();
        run();
        // the lists must outlive the request only
        curl_easy_setopt(curl, CURLOPT_QUOTE, nullptr);
        curl_easy_setopt(curl, CURLOPT_POSTQUOTE, nullptr);
        curl_slist_free_all(pre);
        curl_slist_free_all(post);
        // Moves the count of this request to the finished ones: 500 before and 200 now become 700
        // and 0. A failed transfer is added as well, so the sum can exceed the size of the files.
        sentBefore += sentNow.exchange(0);
        if (lastCode == CURLE_OK)
            return true;
        if (error)
            *error = describe(lastCode);
        return false;
    }

    // The most telling reason wins: a cancel, then the refused host key, then libcurl's detailed
    // text and, if that is empty, its general one for the code.
    QString describe(CURLcode code) const {
        if (code == CURLE_ABORTED_BY_CALLBACK && cancelled.load())
            return QString::fromLatin1(kCancelled);
        if (!hostKeyProblem.isEmpty())
            return hostKeyProblem;
        QString text = QString::fromUtf8(errorBuffer).trimmed();
        if (text.isEmpty())
            text = QString::fromUtf8(curl_easy_strerror(code));
        // the server's own words help when it refused something (4xx, 5xx)
        const QString said = QString::fromUtf8(lastReply);
        // A last reply such as "550 Denied" is added as " (server: 550 Denied)", unless the text
        // has it already. SFTP has no such reply lines.
        if (!sftp() && !said.isEmpty() && (said.startsWith(u'4') || said.startsWith(u'5')) &&
            !text.contains(said))
            text += QStringLiteral(" (server: ") + said + u')';
        // Messages may be shown or logged, so the password is starred out if the text repeats it.
        // An empty one is left out because replacing an empty string would put stars between all
        // the letters.
        if (!endpoint.password.isEmpty())
            text.replace(endpoint.password, QStringLiteral("***"));
        return text;
    }

    // True means that the caller must stop, with the reason in error. Nothing sets cancelled back,
    // so a cancelled client refuses further requests for good.
    bool refuse(QString* error) const {
        if (!address.error.isEmpty()) {
            if (error)
                *error = address.error;
            return true;
        }
        if (!cancelled.load())
            return false;
        if (error)
            *error = QString::fromLatin1(kCancelled);
        return true;
    }

    QByteArray url(const QString& folder, const QString& name = QString()) const {
        // Encoding keeps "#", "?" and "%" in a name from being read as URL syntax: "a%b" goes out
        // as "a%25b". Without a name the URL ends in a slash, which libcurl takes as a folder to
        // list.
        return base + encodedFolder(folder) + (name.isEmpty() ? QByteArray() : QUrl::toPercentEncoding(name));
    }

    // A path as a command takes it: relative to the start folder; quoted for SFTP.
    QByteArray commandPath(const QString& folder, const QString& name) const {
        // Plain UTF-8 without percent signs, since commands do not pass through URL decoding. For
        // SFTP the file b"c in folder a becomes "a/b\"c", quotes included.
        const QByteArray path = (normalFolder(folder) + name).toUtf8();
        if (!sftp())
            return path;
        QByteArray quoted = "\"";
        for (const char c : path) {
            if (c == '"' || c == '\\')
                quoted += '\\';
            quoted += c;
        }
        return quoted + '"';
    }

    QByteArray renameCommand(const QByteArray& from, const QByteArray& to, QList<QByteArray>* out) const {
        // The result goes to out. SFTP renames with one command; FTP needs two, which must follow
        // each other directly.
        if (sftp())
            out->append("rename " + from + ' ' + to);
        else
            out->append({"RNFR " + from, "RNTO " + to});
        return {};
    }
    QByteArray deleteCommand(const QByteArray& path, bool quiet) const {
        // The leading "*" is libcurl's mark for a command that may fail, such as deleting a file
        // that is not there.
        return (quiet ? "*" : "") + QByteArray(sftp() ? "rm " : "DELE ") + path;
    }

    // Missing is an answer about the folder and Unsupported one about the command, which
    // listDetailed() meets with LIST. Failed leaves both open.
    enum class Listed { Yes, Missing, Unsupported, Failed };
    // One listing of a folder: MLSD, else LIST (or SFTP's own).
    Listed listOnce(const QString& folder, bool mlsd, RemoteListing* out, QString* why) {
        prepare(url(folder));
        // Sent in place of LIST. The two answers differ in format, so parseListing() is told which
        // one it gets.
        if (mlsd)
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "MLSD");
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Impl::collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        if (perform(why)) {
            *out = parseListing(body, mlsd);
            return Listed::Yes;
        }
        // Tested before the codes, so that an aborted request is not taken for a missing folder.
        if (cancelled.load())
            return Listed::Failed;
        if (sftp())
            return lastCode == CURLE_REMOTE_FILE_NOT_FOUND ? Listed::Missing : Listed::Failed;
        const long code = responseCode();
        // 501 appears in both tests: after MLSD it means that LIST should be tried, after LIST it
        // means that the folder is missing.
        if (mlsd && (code == 500 || code == 501 || code == 502 || code == 504))
            return Listed::Unsupported;
        if (code == 550 || code == 450 || code == 501 || lastCode == CURLE_REMOTE_FILE_NOT_FOUND)
            return Listed::Missing;
        return Listed::Failed;
    }

    // Commands alone, after logging in.
    bool commands(const QList<QByteArray>& list, QString* error) {
        prepare(base);
        // No transfer follows the login; only the commands are sent. The first one that fails ends
        // the request, unless it carries the "*".
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        return perform(error, list);
    }

    // Sends the device under a temporary name and renames it into place.
    bool upload(QIODevice& device, qint64 size, const QString& folder, const QString& name, bool replacing,
                QString* error) {
        // The file under its real name stays untouched while the bytes travel; a transfer that
        // breaks off spoils only the temporary one.
        const QString temporary = kTemporaryPrefix + name;
        // The commands take plain paths and the transfer takes a URL, but both name the same
        // place.
        const QByteArray to = commandPath(folder, name);
        const QByteArray from = commandPath(folder, temporary);
        // an SFTP server (version 3) never renames over a file: the old one goes first
        const bool removeFirst = replacing && (sftp() || noReplace);
        QList<QByteArray> after;
        if (removeFirst)
            after.append(deleteCommand(to, true));
        renameCommand(from, to, &after);
        prepare(url(folder, temporary));
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &Impl::readDevice);
        curl_easy_setopt(curl, CURLOPT_READDATA, &device);
        if (size >= 0)
            curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(size));
        QString why;
        if (perform(&why, {}, after))
            return true;
        // No commands ran before the transfer, so a quote error can only come from those after it.
        // When the old file was already removed first, a second try would change nothing, hence
        // the test of removeFirst.
        if (lastCode == CURLE_QUOTE_ERROR && !cancelled.load() && !removeFirst) {
            // The file arrived but the rename was refused: a server that
            // will not rename over an existing file. Remove the old one and
            // rename again. Should that fail too, the temporary file stays:
            // the next upload removes it.
            QList<QByteArray> retry{deleteCommand(to, true)};
            renameCommand(from, to, &retry);
            if (commands(retry, &why)) {
                // Remembered for this client: later replacements delete first and spare themselves
                // the refused rename.
                noReplace = true;
                return true;
            }
        }
        if (error)
            *error = why;
        return false;
    }
};

FtpClient::FtpClient(FtpEndpoint endpoint) : d(std::make_unique<Impl>(std::move(endpoint))) {}

FtpClient::~FtpClient() = default;

bool FtpClient::sftp() const {
    return d->sftp();
}

QString FtpClient::temporaryPrefix() {
    return kTemporaryPrefix;
}

void FtpClient::cancel() {
    // The flag is set before the wakeup, so the woken loop already finds it.
    d->cancelled = true;
    curl_multi_wakeup(d->multi); // thread-safe: the request under way sees the flag now
}

bool FtpClient::cancelled() const {
    return d->cancelled.load();
}

qint64 FtpClient::bytesSent() const {
    return d->sentBefore.load() + d->sentNow.load();
}

// True when no connection came about at all, which makes it a part of connectionLost().
bool FtpClient::unreachable() const {
    switch (d->lastCode) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
        return true;
    default:
        return false;
    }
}

// Covers a connection that broke or fell silent during the request as well as one that never came
// about. A refusal by the server, such as a wrong login, is not among these codes.
bool FtpClient::connectionLost() const {
    switch (d->lastCode) {
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SSH:
        return true;
    default:
        return unreachable();
    }
}

bool FtpClient::checkConnection(QString* error) {
    // Connecting and logging in are the whole test; no folder is listed.
    if (d->refuse(error))
        return false;
    d->prepare(d->base);
    curl_easy_setopt(d->curl, CURLOPT_NOBODY, 1L);
    return d->perform(error);
}

// Three outcomes: a listing, an empty listing with missing set, or nothing with the reason in
// error. An empty listing alone thus does not prove that the folder exists. missing must point to
// a bool, while error may be null.
std::optional<RemoteListing> FtpClient::listDetailed(const QString& folder, bool* missing, QString* error) {
    *missing = false;
    if (d->refuse(error))
        return std::nullopt;
    RemoteListing listing;
    QString why;
    // Starting with Unsupported sends SFTP, and servers known to lack MLSD, straight to the second
    // call.
    Impl::Listed outcome = Impl::Listed::Unsupported;
    if (!d->sftp() && !d->noMlsd) {
        outcome = d->listOnce(folder, true, &listing, &why);
        // 500, 502, 504: no MLSD here; 501: no MLSD with a path, or (on some
        // servers) no such folder: LIST tells which
        if (outcome == Impl::Listed::Unsupported && d->responseCode() != 501)
            d->noMlsd = true;
    }
    if (outcome == Impl::Listed::Unsupported)
        outcome = d->listOnce(folder, false, &listing, &why);
    switch (outcome) {
    case Impl::Listed::Yes:
        return listing;
    case Impl::Listed::Missing:
        *missing = true;
        return RemoteListing();
    default:
        if (error)
            *error = why;
        return std::nullopt;
    }
}

std::optional<QStringList> FtpClient::list(const QString& folder, QString* error) {
    if (d->refuse(error))
        return std::nullopt;
    d->prepare(d->url(folder));
    // Asks for bare names, with NLST on FTP, so there is no format to parse.
    curl_easy_setopt(d->curl, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(d->curl, CURLOPT_WRITEFUNCTION, &Impl::collect);
    curl_easy_setopt(d->curl, CURLOPT_WRITEDATA, &d->body);
    const CURLcode code = d->run();
    // some servers answer NLST of an empty folder with 550; the folder was entered, so it is empty
    const bool emptyFolder =
        !d->sftp() && code == CURLE_REMOTE_FILE_NOT_FOUND && d->lastReply.startsWith("550");
    if (code != CURLE_OK && !emptyFolder) {
        if (error)
            *error = d->describe(code);
        return std::nullopt;
    }
    QStringList names;
    for (QByteArray line : d->body.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        // a few servers answer with paths
        const QString name = QString::fromUtf8(line).section(u'/', -1);
        // The split also leaves an empty piece after the last newline, which is dropped here.
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        names.append(name);
    }
    return names;
}

// A file that is not there gives no value, sets missing and leaves error alone; other failures
// fill error. An empty file is a value with no bytes.
std::optional<QByteArray> FtpClient::fetch(const QString& folder, const QString& name, bool* missing,
                                           QString* error) {
    *missing = false;
    if (d->refuse(error))
        return std::nullopt;
    d->prepare(d->url(folder, name));
    curl_easy_setopt(d->curl, CURLOPT_WRITEFUNCTION, &Impl::collect);
    curl_easy_setopt(d->curl, CURLOPT_WRITEDATA, &d->body);
    curl_easy_setopt(d->curl, CURLOPT_IGNORE_CONTENT_LENGTH, 1L); // no SIZE first: a round trip less
    QString why;
    if (d->perform(&why))
        return d->body;
    if (d->lastCode == CURLE_REMOTE_FILE_NOT_FOUND && !d->cancelled.load()) {
        *missing = true;
        return std::nullopt;
    }
    if (error)
        *error = why;
    return std::nullopt;
}

// False also when the question could not be answered, as after a cancel or a lost connection; only
// the text in error tells these apart.
bool FtpClient::folderExists(const QString& folder, QString* error) {
    bool missing = false;
    QString why;
    const std::optional<RemoteListing> listing = listDetailed(folder, &missing, &why);
    if (listing && !missing)
        return true;
    if (error)
        *error = missing ? QStringLiteral("%1 is not there").arg(folder) : why;
    return false;
}

// Makes one level, so the parent has to exist. A folder that is already there counts as success,
// and so does the start folder.
bool FtpClient::makeFolder(const QString& folder, QString* error) {
    if (d->refuse(error))
        return false;
    const QString normal = normalFolder(folder);
    if (normal.isEmpty())
        return true;
    // "a/b/c/" loses its last slash and splits into the name "c" and the parent "a/b".
    const QString name = normal.chopped(1).section(u'/', -1);
    const QString parent = normal.chopped(1).section(u'/', 0, -2);
    if (!plainName(name)) {
        if (error)
            *error = QStringLiteral("the folder name \"%1\" cannot be sent").arg(name);
        return false;
    }
    const QByteArray path = d->commandPath(parent, name);
    QString why;
    if (d->commands({(d->sftp() ? "mkdir " : "MKD ") + path}, &why))
        return true;
    // someone else may have made it in the meantime
    if (!d->cancelled.load() && folderExists(normal))
        return true;
    if (error)
        *error = why;
    return false;
}

bool FtpClient::makeFolders(const QString& folder, QString* error) {
    const QStringList parts = normalFolder(folder).split(u'/', Qt::SkipEmptyParts);
    // For the start folder, or one that is already there, only a bad address or a cancel makes the
    // answer false.
    if (parts.isEmpty() || folderExists(normalFolder(folder)))
        return !d->refuse(error);
    // find the deepest folder that is there, then make the rest in turn
    qsizetype have = parts.size() - 1;
    // For "a/b/c" with only "a" on the server, have goes from 2 to 1, and the loop below makes
    // "a/b/" and "a/b/c/". At 0 the start folder is taken as present.
    while (have > 0 && !folderExists(parts.mid(0, have).join(u'/') + u'/')) {
        // A cancel makes folderExists() say no as well; without this test the walk would go on to
        // the top.
        if (d->refuse(error))
            return false;
        --have;
    }
    for (qsizetype i = have; i < parts.size(); ++i)
        if (!makeFolder(parts.mid(0, i + 1).join(u'/') + u'/', error))
            return false;
    return true;
}

// replacing says that a file of this name is already there. It decides whether the old one is
// deleted before the rename, which matters for SFTP and for servers with noReplace set.
bool FtpClient::put(const QString& localFile, const QString& folder, const QString& name, bool replacing,
                    QString* error) {
    if (d->refuse(error))
        return false;
    if (!plainName(name)) {
        if (error)
            *error = cannotSend(name);
        return false;
    }
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(localFile, file.errorString());
        return false;
    }
    return d->upload(file, file.size(), folder, name, replacing, error);
}

bool FtpClient::putBytes(const QByteArray& bytes, const QString& folder, const QString& name, bool replacing,
                         QString* error) {
    if (d->refuse(error))
        return false;
    if (!plainName(name)) {
        if (error)
            *error = cannotSend(name);
        return false;
    }
    // Wraps the bytes in a device so that they take the same way as a file, temporary name and
    // rename included.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return d->upload(buffer, bytes.size(), folder, name, replacing, error);
}

bool FtpClient::remove(const QString& folder, const QString& name, QString* error) {
    if (d->refuse(error))
        return false;
    if (!plainName(name)) {
        if (error)
            *error = cannotSend(name);
        return false;
    }
    // Not quiet: a file that is not there is a failure here, unlike in removeQuietly().
    return d->commands({d->deleteCommand(d->commandPath(folder, name), false)}, error);
}

// Sends the deletions in one request. Names that cannot be sent are passed over, and files that
// are missing or kept by the server do not count as errors. False therefore means that the request
// itself failed.
bool FtpClient::removeQuietly(const QString& folder, const QStringList& names, QString* error) {
    if (d->refuse(error))
        return false;
    QList<QByteArray> list;
    for (const QString& name : names)
        if (plainName(name))
            list.append(d->deleteCommand(d->commandPath(folder, name), true));
    // With nothing to delete the server is not contacted at all.
    return list.isEmpty() || d->commands(list, error);
}

} // namespace quorrel
