/*
 * Answers a folder listing from one kept result, or lists the folder afresh when that result can
 * no longer be relied on. A call takes the changed names from the watch, tests them against the
 * kept endings and compares the folder's device and inode; a miss drops the watch, and the new
 * listing is kept when its conditions allow. The record is shared by the whole process and its
 * mutex is held throughout, so a second caller waits while the first one lists.
 */
#include "common/WatchedListing.h"

#include "common/FileUtils.h"
#include "common/FolderChanges.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <memory>
#include <sys/stat.h>

namespace common {
namespace {

// The endings of patterns that are all plain endings ("*.jpg", as listFiles
// reads the list), else none: then any name may be taken and nothing is kept.
QStringList plainEndings(const QString& patterns) {
    QStringList endings;
    for (QString p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        p = p.trimmed();
        const QString ending = p.mid(1);
        // One pattern that is no plain ending spoils the whole list: "*.jpg; *.gif" gives ".jpg"
        // and ".gif", but "*.jpg;*.*" gives none.
        if (!p.startsWith(QLatin1String("*.")) || ending.contains(QLatin1Char('*')) ||
            ending.contains(QLatin1Char('?')) || ending.contains(QLatin1Char('[')) ||
            ending == QLatin1String(".*"))
            return {};
        endings << ending;
    }
    return endings;
}

// Whether a changed entry could be in the listing (or could have been).
bool couldBeListed(const QString& name, const QStringList& endings) {
    if (name.startsWith(QLatin1Char('.')))
        return false; // hidden
    for (const QString& ending : endings)
        if (name.endsWith(ending, Qt::CaseInsensitive))
            return true;
    return false;
}

struct Kept {
    QMutex mutex;
    QString folder, patterns;
    QStringList endings;
    std::unique_ptr<FolderChanges> watch;
    dev_t device = 0;
    ino_t inode = 0;
    QStringList names;
};

Kept& kept() {
    static Kept k;
    return k;
}

bool sameFolder(const QByteArray& path, dev_t device, ino_t inode) {
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && st.st_dev == device && st.st_ino == inode;
}

} // namespace

QStringList listFilesWatched(const QString& folder, const QString& patterns) {
    Kept& k = kept();
    QMutexLocker lock(&k.mutex);
    const QByteArray path = QFile::encodeName(folder);
    if (k.watch && k.folder == folder && k.patterns == patterns) {
        QSet<QString> changed;
        // The path is looked up again because a folder that was renamed or replaced leaves it
        // leading to another inode.
        bool still = k.watch->take(changed) && sameFolder(path, k.device, k.inode);
        for (auto it = changed.cbegin(); still && it != changed.cend(); ++it)
            still = !couldBeListed(*it, k.endings);
        if (still)
            return k.names;
    }
    // Without a watch the other kept fields are not consulted, so they may stay stale.
    k.watch.reset();
    const QStringList endings = plainEndings(patterns);
    std::unique_ptr<FolderChanges> watch;
    struct stat st;
    // The watch must start before the listing: a file added while the folder is being read then
    // counts as a change at the next call.
    if (!folder.isEmpty() && !endings.isEmpty() && ::stat(path.constData(), &st) == 0) {
        watch = std::make_unique<FolderChanges>(folder);
        if (!watch->reliable())
            watch.reset();
    }
    bool withoutLinks = false;
    const QStringList names = listFiles(folder, patterns, &withoutLinks);
    // st is filled in here, since a watch is made only after stat succeeded.
    if (watch && withoutLinks) {
        k.folder = folder;
        k.patterns = patterns;
        k.endings = endings;
        k.watch = std::move(watch);
        k.device = st.st_dev;
        k.inode = st.st_ino;
        k.names = names;
    }
    return names;
}

} // namespace common
