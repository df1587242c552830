#include "common/FolderChanges.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace common {

bool seesEveryChange(const QByteArray& folder) {
    struct statfs fs {};
    if (::statfs(folder.constData(), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53UL:     // ext2, ext3, ext4
    case 0x9123683EUL: // btrfs
    case 0x58465342UL: // xfs
    case 0x01021994UL: // tmpfs
    case 0xF2F52010UL: // f2fs
    case 0x2FC12FC1UL: // zfs
    case 0x3153464AUL: // jfs
    case 0x52654973UL: // reiserfs
        return true;
    default:
        return false;
    }
}

namespace {

constexpr uint32_t kChanges = IN_ATTRIB | IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                              IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

// A folder whose names are looked up without regard to case (ext4's casefold)
// reports a change under the entry's own name, not the one it was asked by.
bool ignoresCase(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    int flags = 0;
    const bool casefold = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_CASEFOLD_FL) != 0;
    ::close(fd);
    return casefold;
}

} // namespace

FolderChanges::FolderChanges(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    if (folder.isEmpty() || !seesEveryChange(path) || ignoresCase(path))
        return;
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return;
    if (::inotify_add_watch(m_fd, path.constData(), kChanges | IN_ONLYDIR) < 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

FolderChanges::~FolderChanges() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FolderChanges::take(QSet<QString>& names) {
    if (m_fd < 0)
        return false;
    bool byName = true;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // EAGAIN: nothing more is waiting
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            if (e->mask & (IN_Q_OVERFLOW | IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT))
                byName = false;
            else if (e->len > 0)
                names.insert(QFile::decodeName(e->name));
            at += ssize_t(sizeof(inotify_event) + e->len);
        }
    }
    if (!byName) {
        // the watch no longer tells this folder's changes: it is not asked again
        ::close(m_fd);
        m_fd = -1;
    }
    return byName;
}

} // namespace common
