/*
 * Looks up, lists, copies, renames and discards files, partly through Qt and partly through system
 * calls relative to an open folder. File_RenameNoReplace and FolderRenamer both end in
 * renameNoReplace, which reports a taken name instead of replacing it, and File_CopyNoReplace
 * gives its finished temporary file its name the same way. FolderFiles and FolderRenamer hold a
 * folder descriptor from construction to destruction; a failed open shows only when a lookup or
 * rename is asked for.
 */
#include "common/FileUtils.h"

#include "common/Platform.h"
#include "common/TextFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace common {
namespace {

bool hasWildcard(const QString& s) {
    return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?'));
}

bool anyMatch(const QString& path, QDir::Filters kinds) {
    const QFileInfo fi(path);
    QString pattern = fi.fileName();
    if (pattern == QLatin1String("*.*"))
        pattern = QStringLiteral("*");
    QDir dir(fi.path());
    if (!dir.exists())
        return false;
    dir.setFilter(kinds | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    dir.setNameFilters({pattern});
    // entryInfoList sorts; an unsorted listing is enough to know there is one
    dir.setSorting(QDir::Unsorted);
    return !dir.entryList().isEmpty();
}

QStringList nameFilters(const QString& patterns) {
    QStringList filters;
    for (QString p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        p = p.trimmed();
        filters << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
    }
    return filters;
}

QStringList entries(const QString& folder, QDir::Filters filter, const QStringList& filters) {
    QDir dir(folder);
    dir.setFilter(filter);
    dir.setNameFilters(filters);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

QString errnoText(int e) {
    if (e == EEXIST)
        return QStringLiteral("a file of that name exists already");
    return QString::fromLocal8Bit(std::strerror(e));
}

// One rename that never replaces, relative to `dir` (AT_FDCWD: the paths as
// they are): 0 or the errno. The kernel does it at once where the file system
// knows RENAME_NOREPLACE; elsewhere a hard link claims the new name (failing
// when it is taken); where there are no hard links either (vfat) only a check
// before a plain rename is left.
int renameNoReplace(int dir, const QByteArray& from, const QByteArray& to) {
    if (::renameat2(dir, from.constData(), dir, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // Saved before another call can overwrite it. Only errors that can mean the flag or the call
    // is not supported go on to the hard link; others, such as EEXIST, are final.
    int e = errno;
    if (e != EINVAL && e != ENOSYS && e != ENOTSUP && e != EOPNOTSUPP)
        return e;
    // For a moment the file has both names; if the old one cannot be removed, the new one is taken
    // away again, so that the failure leaves the file under its old name.
    if (::linkat(dir, from.constData(), dir, to.constData(), 0) == 0) {
        if (::unlinkat(dir, from.constData(), 0) == 0)
            return 0;
        e = errno;
        ::unlinkat(dir, to.constData(), 0);
        return e;
    }
    e = errno;
    if (e != EPERM && e != ENOTSUP && e != EOPNOTSUPP && e != EMLINK && e != ENOSYS)
        return e;
    struct stat st;
    // Links are not followed, so a dangling link also counts as a taken name; only ENOENT shows
    // that the name is free.
    if (::fstatat(dir, to.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return ::renameat(dir, from.constData(), dir, to.constData()) == 0 ? 0 : errno;
}

bool sameFile(int dir, const QByteArray& a, const QByteArray& b) {
    struct stat sa, sb;
    return ::fstatat(dir, a.constData(), &sa, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstatat(dir, b.constData(), &sb, AT_SYMLINK_NOFOLLOW) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// A free name beside `path` (relative to `dir`) for a moment's use.
QByteArray temporaryNameBeside(int dir, const QString& path) {
    // Without a slash lastIndexOf gives -1, so the folder part is empty and the whole path is the
    // name. "/a/b.txt" in process 42 gives "/a/.b.txt.rename-42-0" first; staying in the same
    // folder keeps the rename within one file system.
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = path.left(slash + 1), name = path.mid(slash + 1);
    for (int attempt = 0;; ++attempt) {
        const QByteArray candidate =
            QFile::encodeName(folder + QStringLiteral(".") + name +
                              QStringLiteral(".rename-%1-%2").arg(::getpid()).arg(attempt));
        struct stat st;
        if (::fstatat(dir, candidate.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return candidate;
    }
}

// The rename of File_RenameNoReplace relative to `dir`; `caseOnly` says that
// the two names differ in letter case only.
int renameKeepingOthers(int dir, const QString& from, const QString& to, bool caseOnly) {
    const QByteArray f = QFile::encodeName(from);
    const QByteArray t = QFile::encodeName(to);
    // On a case-insensitive file system the new spelling of the same name is
    // "taken" by the file itself: step aside to a temporary name first. Only
    // for a change of letter case, so that a second hard link is never taken
    // for the file itself.
    if (caseOnly && sameFile(dir, f, t)) {
        const QByteArray temp = temporaryNameBeside(dir, from);
        if (const int e = renameNoReplace(dir, f, temp))
            return e;
        // If the new spelling is taken after all, for example where a case-sensitive file system
        // holds both names as hard links to one file, the old name is put back and the error of
        // this step is returned.
        if (const int e = renameNoReplace(dir, temp, t)) {
            renameNoReplace(dir, temp, f);
            return e;
        }
        return 0;
    }
    return renameNoReplace(dir, f, t);
}

bool fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

} // namespace

QString withSlash(const QString& folder) {
    // An empty folder stays empty, since a lone slash would turn a relative path into one from the
    // root.
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

namespace {
std::optional<RegularFile> regularFileAt(int dir, const char* path) {
    struct stat st {};
    // Flags of 0 make fstatat follow links, so a link to a regular file counts and gives its
    // target's size and time. A folder, a device or a dangling link gives nullopt.
    if (::fstatat(dir, path, &st, 0) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return RegularFile{qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000};
}
} // namespace

std::optional<RegularFile> regularFile(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    return regularFileAt(AT_FDCWD, QFile::encodeName(path).constData());
}

// O_PATH opens the folder only as a starting point for lookups, which needs no read permission on
// it. A failed open leaves m_fd at -1, and each lookup then returns nullopt.
FolderFiles::FolderFiles(const QString& folder) {
    if (!folder.isEmpty())
        m_fd = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

FolderFiles::~FolderFiles() {
    if (m_fd >= 0)
        ::close(m_fd);
}

// With `ownEntry` the entry itself is looked at first, without following links. The flag becomes
// true only for a name directly in this folder that is either not a regular file or a regular file
// with a single link. For a symbolic link, a missing entry, a file with several hard links or a
// name with a folder in it, it stays false.
std::optional<RegularFile> FolderFiles::regularFile(const QString& name, bool* ownEntry) const {
    if (ownEntry)
        *ownEntry = false;
    if (m_fd < 0 || name.isEmpty())
        return std::nullopt;
    // a name with a folder in it is still looked up from this folder, as after folder + "/"
    QByteArray path = QFile::encodeName(name);
    qsizetype slashes = 0;
    while (slashes < path.size() && path.at(slashes) == '/')
        ++slashes;
    // fstatat ignores the folder descriptor for an absolute path, so leading slashes go: "//a.txt"
    // becomes "a.txt", and a name of slashes alone becomes ".", the folder itself.
    if (slashes > 0)
        path.remove(0, slashes);
    if (path.isEmpty())
        path = ".";
    if (!ownEntry)
        return regularFileAt(m_fd, path.constData());
    struct stat st {};
    const bool inFolder = !path.contains('/');
    if (::fstatat(m_fd, path.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt; // a name not there may come to be there under another case

    if (S_ISLNK(st.st_mode))
        return regularFileAt(m_fd, path.constData());
    if (!S_ISREG(st.st_mode)) {
        *ownEntry = inFolder;
        return std::nullopt;
    }
    *ownEntry = inFolder && st.st_nlink == 1;
    return RegularFile{qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000};
}

// Calls `each` in directory order for regular files and links to them, hidden ones included. The
// name points into the readdir buffer, so a callback that keeps it must copy it. `withoutLinks`
// becomes true only when the folder could be opened and no entry was a link or of unknown type.
void forEachFileName(const QString& folder, const std::function<void(const char* name)>& each,
                     bool* withoutLinks) {
    // the file type comes with each entry on most file systems: only links and
    // entries of unknown type are looked at
    bool none = false;
    // The guard writes the result on every way out, so an early return for an empty or unopenable
    // folder reports false.
    const auto tell = qScopeGuard([&] {
        if (withoutLinks)
            *withoutLinks = none;
    });
    if (folder.isEmpty())
        return;
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    DIR* stream = ::fdopendir(dir);
    // Once fdopendir succeeds the stream owns the descriptor and closedir closes it; only after a
    // failure must it be closed here.
    if (!stream) {
        ::close(dir);
        return;
    }
    none = true;
    while (const dirent* e = ::readdir(stream)) {
        bool regular = e->d_type == DT_REG;
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            none = false;
            struct stat st {};
            regular = ::fstatat(dir, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (regular)
            each(e->d_name);
    }
    ::closedir(stream);
}

QStringList listFiles(const QString& folder, const QString& patterns, bool* withoutLinks) {
    // Read straight from the directory (a folder of 50,000 files is listed
    // without 50,000 file records). What it lists is what QDir lists with
    // QDir::Files: regular files and links to them, no hidden ones, matched as
    // QDir matches name filters.

    // "*" matches every name; "*.ext" is a plain ending; anything else a wildcard expression
    bool everything = false;
    QStringList endings;
    QList<QRegularExpression> expressions;
    for (const QString& p : nameFilters(patterns)) {
        if (p == QLatin1String("*"))
            everything = true;
        else if (p.startsWith(QLatin1String("*.")) && !hasWildcard(p.mid(1)) && !p.contains(QLatin1Char('[')))
            endings << p.mid(1);
        else
            expressions << QRegularExpression(QRegularExpression::wildcardToRegularExpression(p),
                                              QRegularExpression::CaseInsensitiveOption);
    }
    // A "*" among the patterns, or no patterns at all, turns filtering off.
    const bool filtered = !everything && !(endings.isEmpty() && expressions.isEmpty());
    const auto matches = [&](const QString& name) {
        if (!filtered)
            return true;
        for (const QString& ending : endings)
            if (name.size() > ending.size() && name.endsWith(ending, Qt::CaseInsensitive))
                return true;
        for (const QRegularExpression& re : expressions)
            if (re.match(name).hasMatch())
                return true;
        return false;
    };
    struct Entry {
        QString key, name;
    };
    std::vector<Entry> found;
    forEachFileName(
        folder,
        [&](const char* entry) {
            if (entry[0] == '.')
                return; // hidden
            QString name = QFile::decodeName(entry);
            // Braced initialisers run left to right, so the key is made before the name is moved
            // from.
            if (matches(name))
                found.push_back({name.toLower(), std::move(name)});
        },
        withoutLinks);
    // Sorts by the lower-case key made once per name, and names that differ only in case by their
    // exact spelling, so the result does not depend on directory order.
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        const int byKey = a.key.compare(b.key);
        return byKey != 0 ? byKey < 0 : a.name < b.name;
    });
    QStringList names;
    names.reserve(qsizetype(found.size()));
    for (Entry& e : found)
        names << std::move(e.name);
    return names;
}

QStringList listSubfolders(const QString& folder) {
    return entries(folder, QDir::Dirs | QDir::NoDotAndDotDot, {});
}

bool FileOrFolder_Exists(const QString& path) {
    if (path.isEmpty())
        return false;
    if (hasWildcard(QFileInfo(path).fileName()))
        return anyMatch(path, QDir::Files | QDir::Dirs);
    return QFileInfo::exists(path);
}

// A trailing slash asks for a folder; without it a file or a folder will do. Unlike in
// FileOrFolder_Exists, only a "*" makes the name a pattern, which files alone can satisfy; a "?"
// without a "*" is an ordinary character.
bool Path_Exists(const QString& path) {
    if (path.isEmpty())
        return false;
    if (path.endsWith(QLatin1Char('/')))
        return QFileInfo(path).isDir();
    const QString name = QFileInfo(path).fileName();
    if (name.contains(QLatin1Char('*')))
        return anyMatch(path, QDir::Files);
    return QFileInfo::exists(path);
}

// The folder part is returned, with its slash, only when it exists: "/a/b.txt" gives "/a/". An
// empty path, a bare name or a missing folder gives `programFolder` and a slash instead.
QString Folder_OfPath(const QString& path, const QString& programFolder) {
    const QString fallback = programFolder + QLatin1Char('/');
    if (path.isEmpty())
        return fallback;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return fallback;
    const QString folder = path.left(slash + 1);
    return QFileInfo(folder).isDir() ? folder : fallback;
}

void Wait(const Services& services, double seconds) {
    // A monotonic clock: a wait that spans midnight or a clock change still ends on time.
    QElapsedTimer timer;
    timer.start();
    const qint64 ms = qint64(seconds * 1000.0);
    // Time spent in events counts towards the wait, so a slow handler can make it end late. 0.25 s
    // gives 250 ms; under 1 ms the loop is skipped and no events run.
    while (timer.elapsed() < ms) {
        QThread::msleep(10);
        services.letEventsRun();
    }
}

int Drive_GetType(const QString& path, const QList<platform::Volume>& volumes) {
    if (path.isEmpty() || !QFileInfo(path).exists())
        return platform::DriveNoRoot;
    return platform::volumeOf(path, volumes).type;
}

QString Drive_TypeText(int code) {
    switch (code) {
    case 1:
        return QStringLiteral("Drive does not exist");
    case 2:
        return QStringLiteral("Removeable drive");
    case 3:
        return QStringLiteral("Fixed drive");
    case 4:
        return QStringLiteral("Remote drive");
    case 5:
        return QStringLiteral("CD rom drive");
    case 6:
        return QStringLiteral("Ram disk");
    default:
        return QStringLiteral("Unknown drive type");
    }
}

bool File_CopyReplacing(const QString& from, const QString& to, QString* error) {
    QFile source(from);
    if (!QFileInfo(from).isFile() || !source.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(from, source.errorString());
        return false;
    }
    // through a temporary file: the old copy stays whole until the new one is
    return writeFileAtomically(to, source.readAll(), error);
}

bool File_RenameNoReplace(const QString& from, const QString& to, QString* error) {
    if (from == to)
        return true;
    // "/a/X.txt" to "/a/x.txt" changes only the case; "/A/x.txt" to "/a/x.txt" does not count,
    // since the folders differ.
    const bool caseOnly = from.compare(to, Qt::CaseInsensitive) == 0 &&
                          QFileInfo(from).absolutePath() == QFileInfo(to).absolutePath();
    if (const int e = renameKeepingOthers(AT_FDCWD, from, to, caseOnly))
        return fail(error, errnoText(e));
    return true;
}

FolderRenamer::FolderRenamer(const QString& folder)
    : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

FolderRenamer::~FolderRenamer() {
    if (m_fd >= 0)
        ::close(m_fd);
}

// Both names are looked up in the folder opened at construction, so renames still go to that
// folder if it is itself moved meanwhile. A slash is refused because it would lead to another
// folder.
bool FolderRenamer::rename(const QString& fromName, const QString& toName, QString* error) {
    if (fromName == toName)
        return true;
    if (m_fd < 0)
        return fail(error, QStringLiteral("the folder cannot be opened"));
    if (fromName.contains(u'/') || toName.contains(u'/'))
        return fail(error, QStringLiteral("a name cannot hold \"/\""));
    if (const int e =
            renameKeepingOthers(m_fd, fromName, toName, fromName.compare(toName, Qt::CaseInsensitive) == 0))
        return fail(error, errnoText(e));
    return true;
}

// The order matters: the copy goes to a hidden temporary file in the target's folder, is flushed
// to disk, and only then takes its name through File_RenameNoReplace, so a partial copy does not
// appear under `to`. If that last step finds the name taken, the temporary file is removed.
bool File_CopyNoReplace(const QString& from, const QString& to, QString* error) {
    QFile source(from);
    if (!QFileInfo(from).isFile())
        return fail(error, QStringLiteral("%1 is not a file that can be read").arg(from));
    if (!source.open(QIODevice::ReadOnly))
        return fail(error, source.errorString());
    // Spares the copying when the name is already taken; exists() follows links, so isSymLink is
    // needed to notice a dangling one.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        return fail(error, errnoText(EEXIST));
    const QFileInfo target(to);
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX"));
    // With automatic removal off, each failure after the open must remove the file itself: through
    // discard while copying, directly after a failed rename.
    temp.setAutoRemove(false);
    if (!temp.open())
        return fail(error, temp.errorString());
    const QString tempName = temp.fileName();
    const auto discard = [&](const QString& why) {
        temp.close();
        QFile::remove(tempName);
        return fail(error, why.isEmpty() ? QStringLiteral("the copy could not be written") : why);
    };
    temp.setPermissions(source.permissions());
    QByteArray chunk;
    // Reads 1 MiB at a time to bound memory. An empty chunk means the end of the file or a read
    // error, which source.error() tells apart after the loop.
    while (!(chunk = source.read(1 << 20)).isEmpty()) {
        if (temp.write(chunk) != chunk.size())
            return discard(temp.errorString());
    }
    if (source.error() != QFileDevice::NoError)
        return discard(source.errorString());
    // flush hands Qt's buffer to the kernel and fsync waits for the disk; both come before the
    // rename, so that the new name does not stand for data still unwritten.
    if (!temp.flush() || ::fsync(temp.handle()) != 0)
        return discard(temp.errorString());
    temp.close();
    QString why;
    if (!File_RenameNoReplace(tempName, to, &why)) {
        QFile::remove(tempName);
        return fail(error, why);
    }
    return true;
}

bool File_Discard(const QString& path, QString* error) {
    const QFileInfo fi(path);
    // exists() follows links, so a dangling link needs isSymLink to count as something to discard.
    if (!fi.exists() && !fi.isSymLink())
        return fail(error, errnoText(ENOENT));
    if (QFile::moveToTrash(path))
        return true;
    // Reached where the trash did not take the file: this deletes it for good, and only a failure
    // here is reported.
    QFile file(path);
    if (file.remove())
        return true;
    return fail(error, file.errorString());
}

} // namespace common
