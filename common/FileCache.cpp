#include "common/FileCache.h"

#include "common/FileIdentity.h"
#include "common/FolderChanges.h"
#include "common/Windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace common::filecache {
namespace {

// what a file is known by between two reads
using Stamp = FileIdentity;

struct Entry {
    Stamp stamp;
    QByteArray bytes;
    std::optional<QString> text; // decoded when first asked for
};

std::atomic<qint64> g_settledMs{kSettledMs};

constexpr qint64 kLargestKept = 4 << 20; // bytes of one file
constexpr qint64 kMostKept = 32 << 20;   // bytes of all files

struct Store {
    QMutex mutex;
    QHash<QString, Entry> entries;
    qint64 total = 0;
};

Store& store() {
    static Store s;
    return s;
}

// The status of the file at `path` now; none when it is missing or not a regular file.
std::optional<Stamp> currentStamp(const QString& path) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileIdentity::of(st);
}

// The kept entry of the file as it is now, else null (the caller holds the lock).
Entry* keptEntry(Store& s, const QString& path, const std::optional<Stamp>& now) {
    const auto it = s.entries.find(path);
    if (it == s.entries.end())
        return nullptr;
    if (now && it->stamp == *now)
        return &*it;
    s.total -= it->bytes.size();
    s.entries.erase(it);
    return nullptr;
}

bool fail(QString* error, int code) {
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(code));
    return false;
}

// Reads the file whole; `settled` tells whether it may be kept: a regular
// file, unchanged while it was read, whose times are older than the read by
// the margin.
bool readWhole(const QString& path, QByteArray& bytes, QString* error, std::optional<Stamp>& settled) {
    settled.reset();
    const qint64 started = nowNs();
    int fd;
    do
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fail(error, errno);
    struct stat before;
    const int code = ::fstat(fd, &before) != 0 ? errno : S_ISDIR(before.st_mode) ? EISDIR : 0;
    if (code != 0) {
        ::close(fd);
        return fail(error, code);
    }
    if (const int readCode = readToEnd(fd, before.st_size, bytes); readCode != 0) {
        ::close(fd);
        return fail(error, readCode);
    }
    const Stamp stamp = FileIdentity::of(before);
    const qint64 margin = g_settledMs.load() * 1'000'000;
    // whether it may be kept is asked only of a file that could be (a file just
    // written, as most that are read again and again at once, is not); where
    // the kernel may not see every change, as on a network share, every read
    // goes to the file
    struct stat after;
    if (S_ISREG(before.st_mode) && bytes.size() == stamp.size && stamp.size <= kLargestKept &&
        stamp.settledBefore(started - margin) && ::fstat(fd, &after) == 0 &&
        FileIdentity::of(after) == stamp &&
        seesEveryChange(QFile::encodeName(QFileInfo(path).absolutePath())))
        settled = stamp;
    ::close(fd);
    return true;
}

void keep(Store& s, const QString& path, const Stamp& stamp, const QByteArray& bytes,
          std::optional<QString> text) {
    if (s.total + bytes.size() > kMostKept) {
        s.entries.clear();
        s.total = 0;
    }
    const auto old = s.entries.constFind(path);
    if (old != s.entries.cend())
        s.total -= old->bytes.size();
    s.entries.insert(path, Entry{stamp, bytes, std::move(text)});
    s.total += bytes.size();
}

} // namespace

qint64 setSettledMargin(qint64 ms) {
    return g_settledMs.exchange(ms);
}

namespace {

// The bytes of the file whose status is `now`: the kept ones when it did not
// change, else read whole (and kept once settled). `text`, when asked for,
// gets them decoded, and the decoded text is kept with them.
bool currentBytes(const QString& path, const std::optional<Stamp>& now, QByteArray& bytes, QString* error,
                  QString* text) {
    Store& s = store();
    {
        QMutexLocker lock(&s.mutex);
        if (Entry* e = keptEntry(s, path, now)) {
            bytes = e->bytes;
            if (text) {
                if (!e->text)
                    e->text = decodeWindows1252(e->bytes);
                *text = *e->text;
            }
            return true;
        }
    }
    std::optional<Stamp> settled;
    if (!readWhole(path, bytes, error, settled))
        return false;
    if (text)
        *text = decodeWindows1252(bytes);
    if (settled) {
        QMutexLocker lock(&s.mutex);
        keep(s, path, *settled, bytes, text ? std::optional<QString>(*text) : std::nullopt);
    }
    return true;
}

} // namespace

bool readBytes(const QString& path, QByteArray& bytes, QString* error) {
    return currentBytes(path, currentStamp(path), bytes, error, nullptr);
}

bool readFile(const QString& path, QByteArray& bytes, bool& isFile, QString* error) {
    const std::optional<Stamp> now = currentStamp(path);
    isFile = now.has_value();
    return isFile && currentBytes(path, now, bytes, error, nullptr);
}

TextFileRead readText(const QString& path) {
    TextFileRead r;
    QByteArray bytes;
    r.ok = currentBytes(path, currentStamp(path), bytes, &r.error, &r.text);
    return r;
}

bool holds(const QString& path, const QByteArray& bytes) {
    const std::optional<Stamp> now = currentStamp(path);
    // a folder or a device of that name holds nothing, and most differing files differ in size
    if (!now || now->size != bytes.size())
        return false;
    QByteArray there;
    return currentBytes(path, now, there, nullptr, nullptr) && there == bytes;
}

bool writeUnlessSame(const QString& path, const QByteArray& bytes, QString* error) {
    if (holds(path, bytes))
        return true;
    return writeFileAtomically(path, bytes, error);
}

bool isKept(const QString& path) {
    Store& s = store();
    const std::optional<Stamp> now = currentStamp(path);
    QMutexLocker lock(&s.mutex);
    return keptEntry(s, path, now) != nullptr;
}

void clear() {
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    s.entries.clear();
    s.total = 0;
}

} // namespace common::filecache
