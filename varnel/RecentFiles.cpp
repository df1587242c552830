/*
 * Keeps the recent-files list free of duplicates and missing files, and splits a path at its last
 * slash, so that folderPart followed by fileTitle gives the same path again whenever it has one.
 */
#include "varnel/RecentFiles.h"

#include "varnel/VarnelSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace varnel {

bool isExistingFile(const QString& path) {
    // A folder does not count; a link to a file does.
    return QFileInfo(path).isFile();
}

QStringList addToLastOpened(const QStringList& recent, const QString& path,
                            const std::function<bool(const QString&)>& fileExists) {
    // A path already in the list moves to the top; the entries behind it keep
    // their order, so re-opening one of nine keeps all nine.
    QStringList kept;
    QSet<QString> seen;
    // Going first, the path has its place before the limit applies; its old entry is then skipped
    // as seen.
    if (!path.isEmpty() && QDir::isAbsolutePath(path) && fileExists(path)) {
        kept.append(path);
        seen.insert(path);
    }
    for (const QString& entry : recent) {
        // A new path ahead of nine valid entries pushes the last one out here.
        if (kept.size() == RecentFilesMax)
            break;
        if (entry.isEmpty() || seen.contains(entry) || !QDir::isAbsolutePath(entry) || !fileExists(entry))
            continue;
        seen.insert(entry);
        kept.append(entry);
    }
    return kept;
}

QStringList addToLastOpened(const QStringList& recent, const QString& path) {
    return addToLastOpened(recent, path, isExistingFile);
}

QString folderPart(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return defaultFolder();
    return path.left(slash + 1);
}

QString fileTitle(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    return path.mid(slash + 1);
}

} // namespace varnel
