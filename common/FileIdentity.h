#pragma once
#include <QtGlobal>

struct stat;

namespace common {

// What the file system tells of a file without reading it: device, inode,
// size, type, the time its bytes changed and the time its entry changed (ns
// since 1970). A file's bytes change only with its entry's time, which no
// program can set back; so an identity found again means the same bytes,
// where the file system keeps fine times and sees every change (see
// `seesEveryChange`) and the file had settled before it was read (see
// `settledBefore`).
struct FileIdentity {
    qint64 device = 0, inode = 0, size = 0, modified = 0, changed = 0;
    qint32 mode = 0;
    qint32 error = 0; // errno of a failed look: absent, unreadable

    static FileIdentity of(const struct stat& st);
    // of the entry `name` in the open folder `folder` (AT_FDCWD: a path), links followed
    static FileIdentity at(int folder, const char* name);
    // Neither time at or after `moment` (ns since 1970): a change in the same
    // tick of the clock as a read at `moment` could have left both times as
    // they were. A file that is not there has settled.
    bool settledBefore(qint64 moment) const { return error != 0 || (modified < moment && changed < moment); }
    bool operator==(const FileIdentity&) const = default;
};

// The clock that stamps files, in ns since 1970.
qint64 nowNs();

} // namespace common
