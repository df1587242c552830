#pragma once
#include <QString>
#include <QStringList>

namespace common {

// listFiles(folder, patterns), with the last answer kept while a watch on the
// folder (FolderChanges, started before the folder is read) shows that no
// entry a pattern could take was created, removed, renamed or written there
// since, and the path still leads to the same folder. Only patterns that are
// plain endings ("*.jpg;*.gif") are kept for; a folder that holds a symbolic
// link (its target may change unseen) or one that the kernel cannot watch
// reliably is listed every time. One folder is kept at a time. Safe on
// several threads at once.
QStringList listFilesWatched(const QString& folder, const QString& patterns);

} // namespace common
