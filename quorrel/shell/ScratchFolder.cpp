/*
 * Empties, creates and removes the scratch folder, carrying on past single failures and reporting
 * them in the result.
 */
#include "quorrel/shell/ScratchFolder.h"

#include "quorrel/project/Templates.h"

#include "common/Platform.h"

#include <QDir>
#include <QFile>

namespace quorrel {
namespace {
bool deleteFilesIn(QDir& dir) {
    bool ok = true;
    // remove() stands before "&& ok" so that one failed file does not keep the rest from being
    // deleted.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        ok = QFile::remove(dir.filePath(name)) && ok;
    return ok;
}
} // namespace

bool TmpFolder_Create() {
    QDir dir(scratchFolder());
    if (dir.exists())
        return deleteFilesIn(dir);
    return QDir().mkpath(dir.path());
}

bool TmpFolder_Remove() {
    QDir dir(scratchFolder());
    if (!dir.exists())
        return true;
    bool ok = deleteFilesIn(dir);
    return QDir().rmdir(dir.path()) && ok;
}

} // namespace quorrel
