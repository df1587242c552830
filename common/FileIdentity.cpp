/*
 * Builds file identities from stat results, with both times brought to one nanosecond count so
 * that they compare directly with the clock read by nowNs.
 */
#include "common/FileIdentity.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace common {
namespace {

qint64 nanoseconds(const timespec& t) {
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

} // namespace

FileIdentity FileIdentity::of(const struct stat& st) {
    FileIdentity i;
    i.device = qint64(st.st_dev);
    i.inode = qint64(st.st_ino);
    i.size = qint64(st.st_size);
    i.modified = nanoseconds(st.st_mtim);
    i.changed = nanoseconds(st.st_ctim);
    i.mode = qint32(st.st_mode);
    return i;
}

FileIdentity FileIdentity::at(int folder, const char* name) {
    struct stat st {};
    if (::fstatat(folder, name, &st, 0) != 0) {
        // The errno is nonzero here, so this never equals an identity that of() built, whose error
        // stays 0.
        FileIdentity absent;
        absent.error = errno;
        return absent;
    }
    return of(st);
}

qint64 nowNs() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return nanoseconds(t);
}

} // namespace common
