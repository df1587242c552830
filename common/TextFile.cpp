/*
 * Reads files whole and decodes them as Windows-1252 or detected UTF-8, turns line ends into CR
 * LF, and writes files so that a target changes in one rename(). The writers fill a temporary file
 * in the target's own folder, because rename() cannot cross file systems, and remove it when a
 * step fails. The raw open, read and write calls are repeated when a signal stops them (EINTR),
 * and errno is copied before any cleanup that could change it.
 */
#include "common/TextFile.h"

#include "common/Windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {
namespace {

// A file that cannot be read gives ok as false with the reason in `error`, and `decode` is not
// called.
TextFileRead readWith(const QString& path, QString (*decode)(const QByteArray&)) {
    TextFileRead result;
    QByteArray bytes;
    if (!readFileBytes(path, bytes, &result.error))
        return result;
    result.text = decode(bytes);
    result.ok = true;
    return result;
}

} // namespace

// `bytes` stays untouched when the file cannot be opened or is a folder, and is emptied when
// reading fails midway.
bool readFileBytes(const QString& path, QByteArray& bytes, QString* error) {
    const auto fail = [error](int code) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(code));
        return false;
    };
    int fd;
    do
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fail(errno);
    struct stat st;
    // Opening a folder read-only succeeds, so it has to be told apart here; the code is kept in a
    // variable because close() may change errno.
    const int code = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    if (code != 0) {
        ::close(fd);
        return fail(code);
    }
    const int readCode = readToEnd(fd, st.st_size, bytes);
    ::close(fd);
    return readCode == 0 || fail(readCode);
}

// Returns 0 or the errno value of the failed read. The descriptor stays open and belongs to the
// caller.
int readToEnd(int fd, qint64 sizeHint, QByteArray& bytes) {
    // the size is a hint: a file that grows or shrinks meanwhile is read to its end
    bytes.resize(qsizetype(sizeHint > 0 ? sizeHint : 0) + 1);
    qsizetype at = 0;
    while (true) {
        // A full buffer must grow before the next read: a read of zero bytes returns 0, which
        // would pass for the end of the file. The one spare byte above avoids growth in the usual
        // case: 10 bytes get a buffer of 11, the first read brings 10, the second finds the end.
        // With a hint of 0 the buffer goes from 1 to 4098 bytes.
        if (at == bytes.size())
            bytes.resize(bytes.size() * 2 + 4096);
        const ssize_t got = ::read(fd, bytes.data() + at, size_t(bytes.size() - at));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int code = errno;
            bytes.clear();
            return code;
        }
        if (got == 0)
            break;
        at += got;
    }
    bytes.truncate(at);
    return 0;
}

// Tries the sure signs first: a byte order mark settles UTF-8 and is dropped, even if invalid
// sequences follow. Text without a mark must be valid UTF-8 throughout; a single byte E9 followed
// by a space makes the whole text Windows-1252.
QString decodeDetectingUtf8(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (!holdsHighBytes(bytes))
        return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // hasError() tells about the decoding just done, so it must be asked after it.
    return utf8.hasError() ? decodeWindows1252(bytes) : text;
}

TextFileRead readTextFileDetectingUtf8(const QString& path) {
    return readWith(path, &decodeDetectingUtf8);
}

TextFileRead readTextFile(const QString& path) {
    return readWith(path, &decodeWindows1252);
}

// Takes CR, LF and CR LF each as one line end. A line end closes a line and opens none: "a\r\nb\n"
// gives "a" and "b", "\n\n" gives two empty lines, and empty text gives no lines.
QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QString toCrLf(const QString& text) {
    const QStringView all(text);
    const qsizetype n = all.size();
    QString out;
    out.reserve(n + n / 16);
    // the text between line ends copied in pieces, the ends found with the library's searches
    qsizetype start = 0;
    qsizetype cr = all.indexOf(u'\r'), lf = all.indexOf(u'\n');
    while (cr >= 0 || lf >= 0) {
        const qsizetype end = cr < 0 ? lf : lf < 0 ? cr : qMin(cr, lf);
        out += all.sliced(start, end - start);
        out += QLatin1String("\r\n");
        // Steps over CR LF as one end, over a lone CR or LF as one character. In "a\r\nb" the CR
        // at 1 is the nearer end, so the next piece starts at 3 and the LF at 2 is not written a
        // second time.
        start = end + (all[end] == u'\r' && end + 1 < n && all[end + 1] == u'\n' ? 2 : 1);
        // Each search is repeated only once its hit has been passed, and -1 stays -1, so a text
        // without CR is scanned for it just once.
        if (cr >= 0 && cr < start)
            cr = all.indexOf(u'\r', start);
        if (lf >= 0 && lf < start)
            lf = all.indexOf(u'\n', start);
    }
    out += all.sliced(start);
    return out;
}

// Each line handed over gets an end, the last one too; toCrLf() leaves an unfinished last line
// unfinished.
QString crLfLines(const QString& text) {
    QString out;
    out.reserve(text.size() + 64);
    forEachLine(text, [&out](QStringView line) {
        out += line;
        out += QLatin1String("\r\n");
    });
    return out;
}

namespace {

// The file a write of `path` replaces: the end of the chain of links when
// `path` is one (a link that leads nowhere gives the file it names), with its
// status when it exists.
struct WriteTarget {
    QByteArray path;
    bool exists = false;
    // Describes the file at `path` only when `exists` is true; after a link that leads nowhere it
    // still holds the link's status.
    struct stat st {};
    int error = 0; // other than a missing file
};

WriteTarget writeTarget(const QString& path) {
    WriteTarget t;
    t.path = QFile::encodeName(path);
    // The bound ends a ring of links, which is reported as ELOOP.
    for (int depth = 0; depth < 40; ++depth) {
        if (::lstat(t.path.constData(), &t.st) != 0) {
            if (errno != ENOENT)
                t.error = errno;
            return t;
        }
        if (!S_ISLNK(t.st.st_mode)) {
            t.exists = true;
            return t;
        }
        char to[PATH_MAX];
        const ssize_t n = ::readlink(t.path.constData(), to, sizeof to);
        // readlink() does not say when it cuts a name short, so a completely filled buffer counts
        // as too long.
        if (n < 0 || n == ssize_t(sizeof to)) {
            t.error = n < 0 ? errno : ENAMETOOLONG;
            return t;
        }
        const QByteArray link(to, n);
        const qsizetype slash = t.path.lastIndexOf('/');
        // A relative link counts from the folder the link is in: "/a/b" pointing to "c" gives
        // "/a/c". An absolute one replaces the whole path.
        t.path = link.startsWith('/') || slash < 0 ? link : t.path.left(slash + 1) + link;
    }
    t.error = ELOOP;
    return t;
}

// A new name beside `target`, hidden: ".NAME.PID-N", N counted per process.
QByteArray tempNameBeside(const QByteArray& target) {
    // Atomic, so that threads writing at the same time get different numbers.
    static std::atomic<unsigned> counter{0};
    const qsizetype slash = target.lastIndexOf('/');
    return target.left(slash + 1) + '.' + target.mid(slash + 1) + '.' + QByteArray::number(::getpid()) + '-' +
           QByteArray::number(counter.fetch_add(1));
}

// Makes a new file under a name of its own beside `target` (O_EXCL makes sure
// of it), kept in `temp`: its descriptor, else -1 with errno set.
int createBeside(const QByteArray& target, QByteArray& temp) {
    // Only a name already taken is worth another attempt, and each attempt draws a new number; any
    // other error is returned at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = tempNameBeside(target);
        int fd;
        do
            fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        while (fd < 0 && errno == EINTR);
        if (fd >= 0 || errno != EEXIST) {
            // An empty `temp` tells the caller that there is nothing to remove.
            if (fd < 0)
                temp.clear();
            return fd;
        }
    }
    temp.clear();
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, const QByteArray& bytes) {
    for (qsizetype at = 0; at < bytes.size();) {
        // write() may take fewer bytes than offered: if 4 of 10 are taken, the next call offers
        // the 6 from position 4 on.
        const ssize_t put = ::write(fd, bytes.constData() + at, size_t(bytes.size() - at));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            // A write that returns 0 sets no errno, yet the callers report errno as the reason.
            if (put == 0)
                errno = ENOSPC;
            return false;
        }
        at += put;
    }
    return true;
}

} // namespace

// Resolves links first, so that the file at their end is replaced and the links stay. The bytes go
// into a new file, which gets its permissions, is forced to disk and only then renamed over the
// target; until that rename the old content stays in place. The check for write permission is
// needed because rename() asks only about the folder.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    const auto fail = [error](int code) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(code));
        return false;
    };
    const WriteTarget target = writeTarget(path);
    if (target.error)
        return fail(target.error);
    if (target.exists && S_ISDIR(target.st.st_mode))
        return fail(EISDIR);
    // a file the user may not write is not replaced behind its back
    if (target.exists && ::access(target.path.constData(), W_OK) != 0)
        return fail(errno);
    const qsizetype slash = target.path.lastIndexOf('/');
    const QByteArray folder = slash < 0    ? QByteArray(".")
                              : slash == 0 ? QByteArray("/")
                                           : target.path.left(slash);

    // The new file is made without a name where the file system allows it, so that
    // a crash leaves nothing behind, and gets a name only once it is whole; else
    // it is made under a name of its own.
    // (it is named through /proc, which a container may lack)
    static const bool canName = ::access("/proc/self/fd", X_OK) == 0;
    QByteArray temp;
    int fd = -1;
    if (canName) {
        do
            fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        while (fd < 0 && errno == EINTR);
        // These three codes mean that unnamed files are not supported here, and the named way
        // below is tried; any other error, such as a missing folder, would stop that way too.
        if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return fail(errno);
    }
    const bool unnamed = fd >= 0;
    if (!unnamed) {
        fd = createBeside(target.path, temp);
        if (fd < 0)
            return fail(errno);
    }
    // Takes the code as a value, read before close() and unlink() can change errno. `temp` must be
    // empty unless it names a file made by this call, as that name is removed.
    const auto abandon = [&](int code) {
        ::close(fd);
        if (!temp.isEmpty())
            ::unlink(temp.constData());
        return fail(code);
    };
    // the new file keeps the old one's permissions; a new one gets the usual ones
    if (target.exists && ::fchmod(fd, target.st.st_mode & 0777) != 0)
        return abandon(errno);
    // Without the sync before the rename, a power failure could leave the new name on a file whose
    // bytes never reached the disk.
    if (!writeAll(fd, bytes) || ::fdatasync(fd) != 0)
        return abandon(errno);
    if (unnamed) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        int linked = -1;
        for (int attempt = 0; linked != 0 && attempt < 100; ++attempt) {
            temp = tempNameBeside(target.path);
            // linkat() does not replace an existing file, so the file gets a temporary name first
            // and rename() does the replacing. The /proc entry is itself a link and must be
            // followed to reach the open file.
            linked = ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, temp.constData(), AT_SYMLINK_FOLLOW);
            if (linked != 0 && errno != EEXIST) {
                temp.clear();
                return abandon(errno);
            }
        }
        if (linked != 0) {
            // The last name tried belongs to a file made by someone else, so it is forgotten
            // before abandon() could remove it.
            temp.clear();
            return abandon(EEXIST);
        }
    }
    // abandon() does not fit from here on, as it would close the descriptor a second time.
    if (::close(fd) != 0 || std::rename(temp.constData(), target.path.constData()) != 0) {
        const int code = errno;
        ::unlink(temp.constData());
        return fail(code);
    }
    return true;
}

// Differs from writeFileAtomically() in three ways: the bytes are not forced to disk before the
// rename, a link at `path` is itself replaced, and an old file's permissions are not carried over.
bool writeDerivedFile(const QString& path, const QByteArray& bytes, QString* error) {
    const auto fail = [error](int code) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(code));
        return false;
    };
    // a name of its own per call, hidden beside the target
    const QByteArray target = QFile::encodeName(path);
    QByteArray temp;
    const int fd = createBeside(target, temp);
    if (fd < 0)
        return fail(errno);
    if (!writeAll(fd, bytes)) {
        const int code = errno;
        ::close(fd);
        ::unlink(temp.constData());
        return fail(code);
    }
    if (::close(fd) != 0 || std::rename(temp.constData(), target.constData()) != 0) {
        const int code = errno;
        ::unlink(temp.constData());
        return fail(code);
    }
    return true;
}

// Every failure to open or read counts as "not the same", which sends writeFileUnlessSame() on to
// the write.
bool fileHolds(const QString& path, const QByteArray& bytes) {
    int fd;
    do
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    struct stat st;
    // a folder or a device of that name holds nothing (and is not read)
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == bytes.size();
    constexpr qsizetype kChunk = 1 << 14;
    char chunk[kChunk];
    for (qsizetype at = 0; same && at < bytes.size();) {
        const ssize_t got = ::read(fd, chunk, size_t(qMin(kChunk, bytes.size() - at)));
        if (got < 0 && errno == EINTR)
            continue;
        // A read of 0 here means that the file has shrunk, and -1 that it failed; both make `same`
        // false and so end the loop.
        same = got > 0 && std::memcmp(chunk, bytes.constData() + at, size_t(got)) == 0;
        at += got;
    }
    // the file may have grown since its size was read
    if (same) {
        ssize_t got;
        do
            got = ::read(fd, chunk, 1);
        while (got < 0 && errno == EINTR);
        same = got == 0;
    }
    ::close(fd);
    return same;
}

// A file that already holds the bytes is not touched, so its modification time stays as it was.
bool writeFileUnlessSame(const QString& path, const QByteArray& bytes, QString* error) {
    if (fileHolds(path, bytes))
        return true;
    return writeFileAtomically(path, bytes, error);
}

bool copyFileUnlessSame(const QString& from, const QString& to, QString* error) {
    QByteArray bytes;
    // Stands when the isFile() test fails; readFileBytes() puts the system's reason in its place.
    QString why = QStringLiteral("it is not a file");
    if (!QFileInfo(from).isFile() || !readFileBytes(from, bytes, &why)) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(from, why);
        return false;
    }
    return writeFileUnlessSame(to, bytes, error);
}

// Line ends are converted before encoding: "a\nb" becomes four bytes.
QByteArray textFileBytes(const QString& text) {
    return encodeWindows1252(toCrLf(text));
}

bool writeTextFile(const QString& path, const QString& text, QString* error) {
    return writeFileAtomically(path, textFileBytes(text), error);
}

// Works in two passes: first every file is written in full beside its target, then all are
// renamed. A failure in the first pass leaves every target as it was. No value means success, also
// for an empty list.
std::optional<FileFailure> writeFilesTogether(const QList<PendingFile>& files) {
    struct Staged {
        QString temp;
        QString target;
    };
    QList<Staged> staged;
    const auto discard = [&staged] {
        for (const Staged& s : staged)
            QFile::remove(s.temp);
    };
    for (const PendingFile& f : files) {
        const QFileInfo target(f.path);
        if (target.exists() && !target.isFile()) {
            discard();
            return FileFailure{f.path, QStringLiteral("it is not a file")};
        }
        QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                            QStringLiteral(".XXXXXX"));
        // The object goes out of scope on each pass, and with auto-remove on it would take the
        // file along before the renames.
        temp.setAutoRemove(false);
        if (!temp.open()) {
            discard();
            return FileFailure{f.path, temp.errorString()};
        }
        // Recorded before anything is written, so that discard() also removes this file if a later
        // step fails.
        staged.append({temp.fileName(), f.path});
        // the new file keeps the old one's permissions; a new one gets the usual ones
        temp.setPermissions(target.exists() ? QFile::permissions(f.path)
                                            : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::ReadOther);
        // The order matters: flush() hands Qt's buffer to the system, and only then can fsync()
        // bring it all to disk.
        if (temp.write(f.bytes) != f.bytes.size() || !temp.flush() || ::fsync(temp.handle()) != 0) {
            const QString error = temp.errorString();
            temp.close();
            discard();
            return FileFailure{f.path, error.isEmpty() ? QStringLiteral("cannot write it") : error};
        }
        temp.close();
    }
    for (qsizetype i = 0; i < staged.size(); ++i) {
        if (std::rename(QFile::encodeName(staged[i].temp).constData(),
                        QFile::encodeName(staged[i].target).constData()) != 0) {
            const QString error = QString::fromLocal8Bit(std::strerror(errno));
            // Removes the temporary files from the failed one on. Those before it have already
            // become their targets, and these keep the new content.
            for (qsizetype j = i; j < staged.size(); ++j)
                QFile::remove(staged[j].temp);
            return FileFailure{staged[i].target, error};
        }
    }
    return std::nullopt;
}

} // namespace common
