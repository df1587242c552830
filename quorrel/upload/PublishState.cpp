/*
 * Keeps the records that let an upload skip files already sent, in three kinds of text file with
 * one line per file: the server's state, the local journal and the cache of local hashes. State
 * and journal share the line format of parseEntry and entryLine. The state's text also ties the
 * journal to it: baseId hashes it into the journal's header, and a journal whose header does not
 * fit counts as empty. The journal needs begin before record, and a mutex guards its open file.
 * hashLocalFiles works apart from both and spreads its reading over several threads.
 */
#include "quorrel/upload/PublishState.h"

#include "common/TextFile.h"
#include "quorrel/project/Templates.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quorrel {

namespace {

const QByteArray kStateHeader = "# quorrel publish state 1";
const QByteArray kJournalHeader = "# quorrel upload journal 1 on ";
const QByteArray kCacheHeader = "# quorrel file hashes 1";

// Lower case only, as toHex writes it: 32 bytes make 64 digits. Another spelling is refused, so
// hashes can be compared byte by byte.
bool isHexHash(const QByteArray& text) {
    if (text.size() != 64)
        return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// "hash<TAB>size<TAB>path": the path last, so that it may hold anything but a line end.
bool parseEntry(const QByteArray& line, QString* path, SentFile* file) {
    const qsizetype a = line.indexOf('\t');
    const qsizetype b = a < 0 ? -1 : line.indexOf('\t', a + 1);
    if (b < 0)
        return false;
    const QByteArray hash = line.left(a);
    bool ok = false;
    const qint64 size = line.mid(a + 1, b - a - 1).toLongLong(&ok);
    *path = QString::fromUtf8(line.mid(b + 1));
    // `path` is already set when a check fails, so it counts only when the result is true.
    if (!ok || size < 0 || !isHexHash(hash) || path->isEmpty())
        return false;
    file->size = size;
    file->hash = hash;
    return true;
}

QByteArray entryLine(const QString& path, const SentFile& file) {
    return file.hash + '\t' + QByteArray::number(file.size) + '\t' + path.toUtf8() + '\n';
}

// "-" marks an empty state text and cannot be confused with a hash of 64 digits.
QByteArray baseId(const QByteArray& stateText) {
    return stateText.isEmpty() ? QByteArray("-")
                               : QCryptographicHash::hash(stateText, QCryptographicHash::Sha256).toHex();
}

QString uploadCacheFolder() {
    return cacheFolder() + QStringLiteral("/upload");
}

QString keyOf(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

} // namespace

PublishState PublishState::parse(const QByteArray& text, bool* valid) {
    PublishState state;
    const QList<QByteArray> lines = text.split('\n');
    const bool ours = !lines.isEmpty() && lines.first().trimmed() == kStateHeader;
    if (valid)
        *valid = ours;
    if (!ours)
        return state;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QString path;
        SentFile file;
        // Lines that do not parse are passed over, among them the empty piece after the last line
        // end. A path named twice keeps its last entry.
        if (parseEntry(lines[i], &path, &file))
            state.files.insert(path, file);
    }
    return state;
}

QByteArray PublishState::text() const {
    QStringList paths = files.keys();
    // QHash has no fixed order; unsorted, the same files could give another text and so another
    // baseId, and the journal would no longer fit.
    std::sort(paths.begin(), paths.end());
    QByteArray out = kStateHeader + '\n';
    for (const QString& path : paths)
        out += entryLine(path, files.value(path));
    return out;
}

QString uploadJournalPath(const QString& server, const QString& user, const QString& serverFolder) {
    // The line ends between the parts keep "ab" + "c" and "a" + "bc" from giving the same key.
    return uploadCacheFolder() + u'/' + keyOf(server + u'\n' + user + u'\n' + serverFolder) +
           QStringLiteral(".journal");
}

UploadJournal::UploadJournal(QString path) : m_path(std::move(path)) {}

QHash<QString, SentFile> UploadJournal::recorded(const QByteArray& base) const {
    QHash<QString, SentFile> files;
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return files;
    const QList<QByteArray> lines = f.readAll().split('\n');
    if (lines.isEmpty() || lines.first() != kJournalHeader + baseId(base))
        return files;
    // the last piece has no line end: a line a killed run did not finish
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        QString path;
        SentFile file;
        if (parseEntry(lines[i], &path, &file)) // a line cut short by a kill is no entry
            files.insert(path, file);
    }
    return files;
}

bool UploadJournal::begin(const QByteArray& base, QString* error) {
    std::lock_guard lock(m_mutex);
    QDir().mkpath(QFileInfo(m_path).path());
    const QByteArray header = kJournalHeader + baseId(base);
    m_file = std::make_unique<QFile>(m_path);
    // Its header must be read before m_file opens, since Truncate would wipe the line to compare
    // with.
    QFile existing(m_path);
    bool same = false;
    if (existing.open(QIODevice::ReadOnly))
        same = existing.readLine().trimmed() == header;
    if (!m_file->open(same ? QIODevice::Append : (QIODevice::WriteOnly | QIODevice::Truncate))) {
        if (error)
            *error = m_file->errorString();
        // record takes a null m_file as not recording, so calls after a failed begin write
        // nothing.
        m_file.reset();
        return false;
    }
    if (!same) {
        m_file->write(header + '\n');
        m_file->flush();
    } else {
        // a run killed mid-line left half an entry: it goes
        existing.seek(0);
        const QByteArray bytes = existing.readAll();
        // With the last line end at index 89 the file is cut to 90 bytes. Without the cut the next
        // entry, appended at the file's end, would run on from the half line, and the two together
        // would not give the right entry.
        if (!bytes.endsWith('\n'))
            m_file->resize(bytes.lastIndexOf('\n') + 1);
    }
    return true;
}

void UploadJournal::record(const QString& path, const SentFile& file) {
    // One lock over write and flush keeps lines from several threads whole.
    std::lock_guard lock(m_mutex);
    if (!m_file)
        return;
    m_file->write(entryLine(path, file));
    m_file->flush(); // in the kernel's hands: a killed program loses nothing
}

void UploadJournal::discard() {
    std::lock_guard lock(m_mutex);
    m_file.reset();
    QFile::remove(m_path);
}

QByteArray fileSha256(const QString& path, QString* error) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = QString::fromLocal8Bit(strerror(errno));
        return {};
    }
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr);
    std::vector<char> buffer(1 << 20);
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            if (error)
                *error = QString::fromLocal8Bit(strerror(errno));
            break;
        }
        EVP_DigestUpdate(ctx, buffer.data(), size_t(n));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(ctx, digest, &length);
    EVP_MD_CTX_free(ctx);
    ::close(fd);
    // After a read error the digest covers only part of the file and must not get out. An empty
    // file still gets a hash, that of no bytes, so an empty result means failure.
    if (!ok)
        return {};
    return QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex();
}

QString localHashCachePath(const QString& slideshowFolder) {
    return uploadCacheFolder() + u'/' +
           keyOf(QDir::cleanPath(QFileInfo(slideshowFolder).absoluteFilePath())) + QStringLiteral(".hashes");
}

namespace {

// What identifies a file's content without reading it: its size, both of its
// times to the nanosecond, and its inode. Any write changes the change time,
// which no program can set back.
struct Identity {
    qint64 size = -1;
    qint64 modified = 0;
    qint64 changed = 0;
    quint64 inode = 0;
    bool operator==(const Identity&) const = default;
    // Also the form in which the cache holds an identity: hashLocalFiles compares the two as text,
    // so the order of the numbers must match its columns.
    QByteArray text() const {
        return QByteArray::number(size) + '\t' + QByteArray::number(modified) + '\t' +
               QByteArray::number(changed) + '\t' + QByteArray::number(inode);
    }
};

std::optional<Identity> identityOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    Identity id;
    id.size = qint64(st.st_size);
    id.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    id.changed = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    id.inode = quint64(st.st_ino);
    return id;
}

} // namespace

QList<LocalFileHash> hashLocalFiles(const QStringList& paths, const QString& cacheFile) {
    // the cache: "hash<TAB>size<TAB>modified<TAB>changed<TAB>inode<TAB>path"
    QHash<QString, QPair<QByteArray, QByteArray>> cached; // path -> identity text, hash
    if (!cacheFile.isEmpty()) {
        QFile f(cacheFile);
        if (f.open(QIODevice::ReadOnly) && f.readLine().trimmed() == kCacheHeader) {
            while (!f.atEnd()) {
                QByteArray line = f.readLine();
                if (line.endsWith('\n'))
                    line.chop(1);
                const QList<QByteArray> parts = line.split('\t');
                if (parts.size() < 6 || !isHexHash(parts[0]))
                    continue;
                // The path may hold tabs of its own, so it is cut by position: hash 64, size 4,
                // times 19 each, inode 7 and the 5 tabs put its start at 118.
                const qsizetype pathStart = parts[0].size() + parts[1].size() + parts[2].size() +
                                            parts[3].size() + parts[4].size() + 5;
                cached.insert(QString::fromUtf8(line.mid(pathStart)),
                              {parts[1] + '\t' + parts[2] + '\t' + parts[3] + '\t' + parts[4], parts[0]});
            }
        }
    }
    QList<LocalFileHash> out(paths.size());
    // An empty slot means the file gets no line in the new cache: it is no regular file that can
    // be found, or it changed while it was read.
    std::vector<std::optional<Identity>> ids(size_t(paths.size()));
    std::vector<qsizetype> toRead;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        out[i].path = paths[i];
        ids[size_t(i)] = identityOf(paths[i]);
        if (!ids[size_t(i)]) {
            out[i].error =
                QFileInfo::exists(paths[i]) ? QStringLiteral("not a file") : QStringLiteral("missing");
            continue;
        }
        out[i].size = ids[size_t(i)]->size;
        const auto hit = cached.constFind(paths[i]);
        if (hit != cached.constEnd() && hit->first == ids[size_t(i)]->text())
            out[i].hash = hit->second;
        else
            toRead.push_back(i);
    }
    // every processor reads files; the disk or the hash is the limit, not one core
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The counter hands each k to one thread, so no two threads write the same element of
        // `out` or `ids`, and neither list changes size meanwhile.
        for (size_t k = next++; k < toRead.size(); k = next++) {
            LocalFileHash& h = out[toRead[k]];
            h.hash = fileSha256(h.path, &h.error);
            // a file written while it was read is read again next time
            const std::optional<Identity> after = identityOf(h.path);
            if (!after || !(*after == *ids[size_t(toRead[k])]))
                ids[size_t(toRead[k])].reset();
        }
    };
    // hardware_concurrency may return 0, hence the 1. Three files on 16 cores give min(3, max(1,
    // min(8, 16))) = 3; no files give 0, and work() then returns at once.
    const size_t threads =
        std::min<size_t>(toRead.size(), std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    // `out` and `ids` may be read again only after these joins.
    for (std::thread& t : pool)
        t.join();

    // Rewritten from `paths` alone, so files no longer asked for drop out; when nothing had to be
    // read, the cache file stays as it is.
    if (!toRead.empty() && !cacheFile.isEmpty()) {
        QByteArray text = kCacheHeader + '\n';
        for (qsizetype i = 0; i < paths.size(); ++i)
            if (ids[size_t(i)] && !out[i].hash.isEmpty())
                text += out[i].hash + '\t' + ids[size_t(i)]->text() + '\t' + paths[i].toUtf8() + '\n';
        QDir().mkpath(QFileInfo(cacheFile).path());
        common::writeFileAtomically(cacheFile, text); // a cache: a failure costs a read next time
    }
    return out;
}

} // namespace quorrel
