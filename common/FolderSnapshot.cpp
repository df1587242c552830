/*
 * Records the identities of folders, their entries and single files, and later tells whether they
 * are all still the same. Taking a snapshot identifies the folders and files first, then lists
 * each folder and identifies its entries in parallel, and gives up as soon as something is too
 * recent or a folder changed under it. Checking repeats the lookups and compares, without listing
 * the folders again. A pair of small helpers turns a snapshot into bytes and back; both must treat
 * the fields in the same order.
 */
#include "common/FolderSnapshot.h"

#include "common/FolderChanges.h"
#include "common/Parallel.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {
namespace {

using Identity = FileIdentity;

Identity statAt(int folder, const char* name) {
    return FileIdentity::at(folder, name);
}

bool recent(const Identity& i, qint64 changedBefore) {
    return !i.settledBefore(changedBefore);
}

// The open folder, closed when it goes; -1 when it cannot be opened.
struct FolderHandle {
    int fd;
    explicit FolderHandle(const QByteArray& path)
        : fd(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~FolderHandle() {
        if (fd >= 0)
            ::close(fd);
    }
    // A copy would close the same descriptor a second time.
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
};

constexpr char kMagic[8] = {'Q', 'F', 'S', 'N', 'A', 'P', '0', '1'};

class Writer {
public:
    // Eight bytes in the machine's own order, so the bytes are meant for a machine of the same
    // byte order.
    void number(qint64 v) { m_out.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void identity(const Identity& i) {
        for (const qint64 v :
             {i.device, i.inode, i.size, i.modified, i.changed, qint64(i.mode), qint64(i.error)})
            number(v);
    }
    void text(const QByteArray& t) {
        number(t.size());
        m_out.append(t);
    }
    QByteArray m_out;
};

class Reader {
public:
    explicit Reader(const QByteArray& in) : m_in(in) {}
    bool number(qint64& v) {
        if (m_in.size() - m_at < qsizetype(sizeof v))
            return false;
        // Copied rather than cast, as a number after a text of odd length is not aligned.
        std::memcpy(&v, m_in.constData() + m_at, sizeof v);
        m_at += sizeof v;
        return true;
    }
    bool identity(Identity& i) {
        qint64 mode = 0, error = 0;
        const bool ok = number(i.device) && number(i.inode) && number(i.size) && number(i.modified) &&
                        number(i.changed) && number(mode) && number(error);
        i.mode = qint32(mode);
        i.error = qint32(error);
        // A value that does not fit in 32 bits is refused: 4294967297 narrows to 1, which differs
        // from what was read.
        return ok && mode == i.mode && error == i.error;
    }
    bool text(QByteArray& t) {
        qint64 n = 0;
        if (!number(n) || n < 0 || n > m_in.size() - m_at)
            return false;
        // The text follows its own length, so it is never the whole of `m_in` and `mid` makes a
        // real copy, which outlives the buffer.
        t = m_in.mid(m_at, n);
        m_at += n;
        return true;
    }
    // a count of items each at least `least` bytes long, that the rest can hold
    bool count(qint64& n, qint64 least) { return number(n) && n >= 0 && n <= (m_in.size() - m_at) / least; }
    bool atEnd() const { return m_at == m_in.size(); }

private:
    // Only a reference: the array given must outlive the reader.
    const QByteArray& m_in;
    qsizetype m_at = 0;
};

// The seven numbers that Writer::identity puts out; a field added there must be counted here too.
constexpr qint64 kIdentityBytes = 7 * 8;

} // namespace

std::optional<FolderSnapshot> FolderSnapshot::take(const QStringList& folders, const QStringList& files,
                                                   qint64 changedBefore) {
    FolderSnapshot snapshot;
    // the folders and files themselves first: a file written whole under a
    // temporary name and renamed into place changed its folder too
    for (const QString& folder : folders) {
        Folder f;
        f.path = QFile::encodeName(folder);
        f.identity = statAt(AT_FDCWD, f.path.constData());
        // An absent folder skips the file system test, which fails for a missing path and would
        // refuse the whole snapshot.
        if (recent(f.identity, changedBefore) || (f.identity.error == 0 && !seesEveryChange(f.path)))
            return std::nullopt;
        snapshot.m_folders.push_back(std::move(f));
    }
    for (const QString& file : files) {
        Entry e{QFile::encodeName(file), {}};
        e.identity = statAt(AT_FDCWD, e.name.constData());
        if (recent(e.identity, changedBefore))
            return std::nullopt;
        snapshot.m_files.push_back(std::move(e));
    }
    for (Folder& f : snapshot.m_folders) {
        if (f.identity.error != 0)
            continue;
        const FolderHandle handle(f.path);
        // closedir also closes the descriptor the stream was given, so it gets a duplicate and
        // `handle.fd` stays open for the lookups below.
        DIR* dir = handle.fd >= 0 ? ::fdopendir(::dup(handle.fd)) : nullptr;
        if (dir == nullptr)
            return std::nullopt;
        while (const dirent* e = ::readdir(dir)) {
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                f.entries.push_back({QByteArray(e->d_name), {}});
        }
        ::closedir(dir);
        // Shared by the workers, so that one recent entry stops the others early; the entries they
        // leave unfilled do not matter, since the snapshot is then dropped.
        std::atomic<bool> fresh{false};
        onEveryProcessor(f.entries.size(), [&](size_t from, size_t to) {
            for (size_t i = from; i < to && !fresh; ++i) {
                f.entries[i].identity = statAt(handle.fd, f.entries[i].name.constData());
                if (recent(f.entries[i].identity, changedBefore))
                    fresh = true;
            }
        });
        // the folder is looked at again: an entry made or removed meanwhile changed it
        if (fresh || statAt(AT_FDCWD, f.path.constData()) != f.identity)
            return std::nullopt;
    }
    return snapshot;
}

// Looking up the known names is enough: an added entry shows in the folder's own identity, a
// rewritten one in its own.
bool FolderSnapshot::holds() const {
    for (const Entry& e : m_files)
        if (statAt(AT_FDCWD, e.name.constData()) != e.identity)
            return false;
    for (const Folder& f : m_folders) {
        if (statAt(AT_FDCWD, f.path.constData()) != f.identity)
            return false;
        // Absent folders have no entries either; opening one would fail and turn a matching
        // absence into false.
        if (f.entries.empty())
            continue;
        const FolderHandle handle(f.path);
        if (handle.fd < 0)
            return false;
        std::atomic<bool> same{true};
        onEveryProcessor(f.entries.size(), [&](size_t from, size_t to) {
            for (size_t i = from; i < to && same; ++i)
                if (statAt(handle.fd, f.entries[i].name.constData()) != f.entries[i].identity)
                    same = false;
        });
        if (!same)
            return false;
    }
    return true;
}

// Every count and length goes before what it measures. A snapshot of folder "/a" with the one
// entry "b" and no files takes 8 + 8 + 10 + 56 + 8 + 9 + 56 + 8 = 163 bytes.
QByteArray FolderSnapshot::toBytes() const {
    Writer w;
    w.m_out.append(kMagic, sizeof kMagic);
    w.number(qint64(m_folders.size()));
    for (const Folder& f : m_folders) {
        w.text(f.path);
        w.identity(f.identity);
        w.number(qint64(f.entries.size()));
        for (const Entry& e : f.entries) {
            w.text(e.name);
            w.identity(e.identity);
        }
    }
    w.number(qint64(m_files.size()));
    for (const Entry& e : m_files) {
        w.text(e.name);
        w.identity(e.identity);
    }
    return w.m_out;
}

std::optional<FolderSnapshot> FolderSnapshot::fromBytes(const QByteArray& bytes) {
    if (!bytes.startsWith(QByteArray::fromRawData(kMagic, sizeof kMagic)))
        return std::nullopt;
    // Not a copy, so `bytes` must stay alive while it is read. The prefix test above ensures the
    // length is not negative.
    const QByteArray body =
        QByteArray::fromRawData(bytes.constData() + sizeof kMagic, bytes.size() - qsizetype(sizeof kMagic));
    Reader r(body);
    FolderSnapshot s;
    const auto entry = [&r](Entry& e) { return r.text(e.name) && r.identity(e.identity); };
    qint64 folders = 0;
    // Checked before the resize, so a damaged count cannot ask for huge memory. A folder takes at
    // least 8 + 56 + 8 = 72 bytes, so 720 remaining bytes allow at most 10.
    if (!r.count(folders, 8 + kIdentityBytes + 8))
        return std::nullopt;
    s.m_folders.resize(size_t(folders));
    for (Folder& f : s.m_folders) {
        qint64 entries = 0;
        if (!r.text(f.path) || !r.identity(f.identity) || !r.count(entries, 8 + kIdentityBytes))
            return std::nullopt;
        f.entries.resize(size_t(entries));
        for (Entry& e : f.entries)
            if (!entry(e))
                return std::nullopt;
    }
    qint64 files = 0;
    if (!r.count(files, 8 + kIdentityBytes))
        return std::nullopt;
    s.m_files.resize(size_t(files));
    for (Entry& e : s.m_files)
        if (!entry(e))
            return std::nullopt;
    // Bytes left over mean this is not exactly one snapshot.
    if (!r.atEnd())
        return std::nullopt;
    return s;
}

} // namespace common
