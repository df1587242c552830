#include "quorrel/upload/FtpClient.h"

#include <QFile>
#include <QUrl>
#include <curl/curl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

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

namespace {

// libcurl wants curl_global_init once before any handle, and it is not thread safe itself.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A file or folder name as a URL path part: UTF-8, percent-encoded.
QByteArray encodedPart(const QString& part) {
    return QUrl::toPercentEncoding(part);
}

// "a/b/" as "a/b/" with each part encoded; empty parts (doubled or leading slashes) dropped.
QByteArray encodedFolder(const QString& folder) {
    QByteArray out;
    for (const QString& part : folder.split('/', Qt::SkipEmptyParts))
        out += encodedPart(part) + '/';
    return out;
}

QString normalFolder(const QString& folder) {
    const QStringList parts = folder.split('/', Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.join('/') + '/';
}

// A name that goes into an FTP command line must not hold a line end or a slash.
bool plainName(const QString& name) {
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\r') &&
           !name.contains('\n');
}

const char* const kCancelled = "cancelled";

} // namespace

struct FtpClient::Impl {
    FtpEndpoint endpoint;
    QByteArray base;        // "ftp://host[:port]/"
    CURLM* multi = nullptr; // holds the kept connection between requests
    CURL* curl = nullptr;
    std::atomic<bool> cancelled{false};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    QByteArray lastReply; // the server's last reply line
    QByteArray body;      // what a listing returns
    CURLcode lastCode = CURLE_OK;

    explicit Impl(FtpEndpoint e) : endpoint(std::move(e)) {
        initCurlOnce();
        multi = curl_multi_init();
        curl = curl_easy_init();
        QString host = endpoint.host.trimmed();
        if (host.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive))
            host = host.mid(6);
        while (host.endsWith('/'))
            host.chop(1);
        QString name = host;
        QString port;
        if (host.startsWith('[')) { // [IPv6]:port
            name = host.section(']', 0, 0) + ']';
            port = host.section(']', 1).section(':', 1);
        } else if (host.count(':') == 1) {
            name = host.section(':', 0, 0);
            port = host.section(':', 1);
        } else if (host.count(':') > 1) { // a bare IPv6 address needs its brackets in a URL
            name = '[' + host + ']';
        }
        QByteArray ace = name.startsWith('[') ? name.toUtf8() : QUrl::toAce(name);
        if (ace.isEmpty())
            ace = name.toUtf8();
        base = "ftp://" + ace + (port.isEmpty() ? QByteArray() : ':' + port.toUtf8()) + '/';
    }

    ~Impl() {
        if (curl)
            curl_easy_cleanup(curl);
        if (multi)
            curl_multi_cleanup(multi); // says goodbye to the server
    }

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
            m = curl_multi_perform(multi, &running);
            if (m != CURLM_OK || running == 0)
                break;
            m = curl_multi_poll(multi, nullptr, 0, 20, nullptr);
        }
        CURLcode code = m == CURLM_OK ? CURLE_OK : CURLE_FAILED_INIT;
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == curl)
                code = msg->data.result;
        }
        curl_multi_remove_handle(multi, curl);
        return code;
    }

    static size_t collect(char* data, size_t size, size_t count, void* user) {
        static_cast<QByteArray*>(user)->append(data, qsizetype(size * count));
        return size * count;
    }

    // For FTP the header callback sees every reply line of the control connection.
    static size_t reply(char* data, size_t size, size_t count, void* user) {
        QByteArray line(data, qsizetype(size * count));
        line = line.trimmed();
        if (!line.isEmpty())
            static_cast<Impl*>(user)->lastReply = line;
        return size * count;
    }

    static int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<Impl*>(user)->cancelled.load() ? 1 : 0;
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
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        const QByteArray user = endpoint.user.toUtf8();
        const QByteArray password = endpoint.password.toUtf8();
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData()); // libcurl copies strings
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Impl::reply);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Impl::progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        const long timeout = endpoint.timeoutSeconds > 0 ? endpoint.timeoutSeconds : 30;
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeout);
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
        // a stalled transfer (under one byte a second for the timeout) fails instead of hanging
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, timeout);
        curl_easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 1L);
        switch (endpoint.security) {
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
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!endpoint.caFile.isEmpty()) {
            const QByteArray ca = QFile::encodeName(endpoint.caFile);
            curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
        }
    }

    // Runs the prepared request; on failure the reason in `error`.
    bool perform(QString* error, curl_slist* postquote = nullptr) {
        if (postquote)
            curl_easy_setopt(curl, CURLOPT_POSTQUOTE, postquote);
        lastCode = run();
        // the list must outlive the request only
        curl_easy_setopt(curl, CURLOPT_POSTQUOTE, nullptr);
        if (lastCode == CURLE_OK)
            return true;
        if (error)
            *error = describe(lastCode);
        return false;
    }

    QString describe(CURLcode code) const {
        if (code == CURLE_ABORTED_BY_CALLBACK && cancelled.load())
            return QString::fromLatin1(kCancelled);
        QString text = QString::fromUtf8(errorBuffer).trimmed();
        if (text.isEmpty())
            text = QString::fromUtf8(curl_easy_strerror(code));
        // the server's own words help when it refused something (4xx, 5xx)
        const QString said = QString::fromUtf8(lastReply);
        if (!said.isEmpty() && (said.startsWith('4') || said.startsWith('5')) && !text.contains(said))
            text += QStringLiteral(" (server: ") + said + ')';
        if (!endpoint.password.isEmpty())
            text.replace(endpoint.password, QStringLiteral("***"));
        return text;
    }

    bool refuse(QString* error) const {
        if (!cancelled.load())
            return false;
        if (error)
            *error = QString::fromLatin1(kCancelled);
        return true;
    }

    // Commands run in `folder` after entering it; a leading "*" lets one fail quietly.
    bool commandsIn(const QString& folder, const QList<QByteArray>& commands, QString* error) {
        prepare(base + encodedFolder(folder));
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        curl_slist* list = nullptr;
        for (const QByteArray& c : commands)
            list = curl_slist_append(list, c.constData());
        const bool ok = perform(error, list);
        curl_slist_free_all(list);
        return ok;
    }
};

FtpClient::FtpClient(FtpEndpoint endpoint) : d(std::make_unique<Impl>(std::move(endpoint))) {}

FtpClient::~FtpClient() = default;

void FtpClient::cancel() {
    d->cancelled = true;
    curl_multi_wakeup(d->multi); // thread-safe: the request under way sees the flag now
}

bool FtpClient::cancelled() const {
    return d->cancelled.load();
}

bool FtpClient::checkConnection(QString* error) {
    return list(QString(), error).has_value();
}

std::optional<QStringList> FtpClient::list(const QString& folder, QString* error) {
    if (d->refuse(error))
        return std::nullopt;
    d->prepare(d->base + encodedFolder(folder));
    curl_easy_setopt(d->curl, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(d->curl, CURLOPT_WRITEFUNCTION, &Impl::collect);
    curl_easy_setopt(d->curl, CURLOPT_WRITEDATA, &d->body);
    const CURLcode code = d->run();
    // some servers answer NLST of an empty folder with 550; the folder was entered, so it is empty
    const bool emptyFolder = code == CURLE_REMOTE_FILE_NOT_FOUND && d->lastReply.startsWith("550");
    if (code != CURLE_OK && !emptyFolder) {
        if (error)
            *error = d->describe(code);
        return std::nullopt;
    }
    QStringList names;
    for (QByteArray line : d->body.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        QString name = QString::fromUtf8(line);
        // a few servers answer with paths
        name = name.section('/', -1);
        if (name.isEmpty() || name == "." || name == "..")
            continue;
        names.append(name);
    }
    return names;
}

bool FtpClient::folderExists(const QString& folder, QString* error) {
    if (d->refuse(error))
        return false;
    // a request without a transfer only logs in and enters the folder
    d->prepare(d->base + encodedFolder(folder));
    curl_easy_setopt(d->curl, CURLOPT_NOBODY, 1L);
    return d->perform(error);
}

bool FtpClient::makeFolders(const QString& folder, QString* error) {
    const QStringList parts = normalFolder(folder).split('/', Qt::SkipEmptyParts);
    QString made;
    for (const QString& part : parts) {
        if (d->refuse(error))
            return false;
        const QString parent = made;
        made += part + '/';
        if (folderExists(made))
            continue;
        if (!plainName(part)) {
            if (error)
                *error = QStringLiteral("the folder name \"%1\" cannot be sent").arg(part);
            return false;
        }
        QString why;
        if (!d->commandsIn(parent, {"MKD " + part.toUtf8()}, &why)) {
            // someone else may have made it in the meantime
            if (folderExists(made))
                continue;
            if (error)
                *error = why;
            return false;
        }
    }
    return folderExists(folder, error);
}

bool FtpClient::put(const QString& localFile, const QString& folder, const QString& name,
                    bool throughTemporary, QString* error) {
    if (d->refuse(error))
        return false;
    if (!plainName(name)) {
        if (error)
            *error = QStringLiteral("the name \"%1\" cannot be sent").arg(name);
        return false;
    }
    FILE* file = std::fopen(QFile::encodeName(localFile).constData(), "rb");
    if (!file) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2")
                         .arg(localFile, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    curl_off_t size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        size = curl_off_t(std::ftell(file));
        std::rewind(file);
    }
    const QString sentName = throughTemporary ? QStringLiteral(".quorrel-upload-") + name : name;
    d->prepare(d->base + encodedFolder(folder) + encodedPart(sentName));
    curl_easy_setopt(d->curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(d->curl, CURLOPT_READDATA, file);
    if (size >= 0)
        curl_easy_setopt(d->curl, CURLOPT_INFILESIZE_LARGE, size);
    curl_slist* rename = nullptr;
    if (throughTemporary) {
        rename = curl_slist_append(rename, ("RNFR " + sentName.toUtf8()).constData());
        rename = curl_slist_append(rename, ("RNTO " + name.toUtf8()).constData());
    }
    QString why;
    const bool sent = d->perform(&why, rename);
    curl_slist_free_all(rename);
    std::fclose(file);
    if (sent)
        return true;
    if (throughTemporary && d->lastCode == CURLE_QUOTE_ERROR && !d->cancelled.load()) {
        // The file arrived but the rename was refused: a server that will
        // not rename over an existing file. Remove the old one and rename
        // again. Should that fail too, the temporary file stays: it holds
        // the new bytes, and the next upload replaces it.
        const QByteArray from = "RNFR " + sentName.toUtf8();
        const QByteArray to = "RNTO " + name.toUtf8();
        if (d->commandsIn(folder, {"*DELE " + name.toUtf8(), from, to}, &why))
            return true;
    }
    if (error)
        *error = why;
    return false;
}

bool FtpClient::remove(const QString& folder, const QString& name, QString* error) {
    if (d->refuse(error))
        return false;
    if (!plainName(name)) {
        if (error)
            *error = QStringLiteral("the name \"%1\" cannot be sent").arg(name);
        return false;
    }
    return d->commandsIn(folder, {"DELE " + name.toUtf8()}, error);
}

} // namespace quorrel
