#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace varnel {

// The File menu lists at most nine recently used scheme files.
inline constexpr int RecentFilesMax = 9;

// Whether a path names an existing file (the file system's answer).
bool isExistingFile(const QString& path);

// The recent-files list after `path` was opened or saved: the path on top, the
// earlier entries behind it in their order, no entry twice, at most nine. Only
// absolute paths of files that exist are kept, so an entry whose file was
// deleted or moved drops out; paths keep their letter case (two paths that
// differ in case are two files here). A path that is empty, relative or names
// no existing file is not added, and the call only cleans the list.
QStringList addToLastOpened(const QStringList& recent, const QString& path,
                            const std::function<bool(const QString&)>& fileExists);
// The same against the file system.
QStringList addToLastOpened(const QStringList& recent, const QString& path);

// The folder part of a path, ending in "/": everything up to and including the
// last "/" ("/home/ann/red.csc" gives "/home/ann/"). A path ending in "/" is a
// folder already and comes back as it is; a path with no folder part (empty,
// or a bare file name) gives the default scheme folder.
QString folderPart(const QString& path);

// The file name of a path, behind its last "/"; empty when the path ends in "/"
// or has no "/" at all.
QString fileTitle(const QString& path);

} // namespace varnel
