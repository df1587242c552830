#pragma once
#include "common/FileIdentity.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace common {

// What the file system tells of a few folders and files: the identity of each
// (FileIdentity) and of every entry of each folder, links followed. A folder
// gains, loses or renames an entry only by changing its own times. So a
// snapshot that still holds means the files are as they were when it was
// taken.
//
// That is only so where the kernel sees every change and keeps fine times
// (see `seesEveryChange`), and for what had not changed shortly before the
// snapshot was taken: a file written in the same tick of the clock as it was
// read could change without a new time. `take` refuses both.
class FolderSnapshot {
public:
    // Nothing when a folder is on a file system whose times cannot be trusted,
    // or when anything taken changed at or after `changedBefore` (ns since 1970).
    // A folder or file that is not there is taken as absent.
    static std::optional<FolderSnapshot> take(const QStringList& folders, const QStringList& files,
                                              qint64 changedBefore);
    // Every folder, entry and file as it was; looked at on every processor.
    bool holds() const;

    QByteArray toBytes() const;
    // Nothing for bytes that are not a whole snapshot.
    static std::optional<FolderSnapshot> fromBytes(const QByteArray& bytes);

    using Identity = FileIdentity;

private:
    struct Entry {
        QByteArray name;
        Identity identity;
    };
    struct Folder {
        QByteArray path;
        Identity identity;
        std::vector<Entry> entries;
    };
    std::vector<Folder> m_folders;
    std::vector<Entry> m_files; // by whole path
};

} // namespace common
