#pragma once
#include <QByteArray>
#include <QSet>
#include <QString>

namespace common {

// True on a file system whose every change passes through this kernel, which
// also keeps times of change to the nanosecond or the second (ext4, btrfs,
// xfs, tmpfs and the like). Network file systems (NFS, SMB), FUSE mounts and
// the like can change under it unseen; FAT keeps its times to two seconds.
bool seesEveryChange(const QByteArray& folder);

// The names of a folder's entries that may have changed since the last look:
// written, re-stamped, created, removed or renamed there, as the kernel
// reports them (inotify). Only where the kernel sees every change (local
// file systems); on a network or FUSE file system, or without a watch, it is
// not `reliable()` and every entry counts as changed. Changes reach it as
// they are made, so an answer taken after a change always names it.
class FolderChanges {
public:
    explicit FolderChanges(const QString& folder);
    ~FolderChanges();
    FolderChanges(const FolderChanges&) = delete;
    FolderChanges& operator=(const FolderChanges&) = delete;

    bool reliable() const { return m_fd >= 0; }
    // Adds the names changed since the last call to `names`; false when the
    // changes cannot be told by name (the folder itself moved or went, too
    // many changes at once, no watch): then anything may have changed.
    bool take(QSet<QString>& names);

private:
    int m_fd = -1;
};

} // namespace common
