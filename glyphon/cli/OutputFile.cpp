/*
 * Bytes go to a uniquely named file in the target's own directory, and commit() gives that file
 * its final name as the last step. All methods share m_error: once it is set, write() does nothing
 * and commit() returns false, so a caller can write many pieces and check once at the end. m_temp
 * names the file the destructor removes, and it is emptied only after a rename has used that name
 * up.
 */
#include "glyphon/cli/OutputFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace glyphon::cli {

OutputFile::OutputFile(std::string path, bool replace) : m_path(std::move(path)), m_replace(replace) {
    std::string pattern = m_path + ".XXXXXX";
    // mkostemp() puts its own characters over the six X in place, so it needs a writable,
    // null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    m_fd = mkostemp(name.data(), O_CLOEXEC);
    if (m_fd < 0) {
        m_error = std::strerror(errno);
        return;
    }
    m_temp = name.data();
    // mkstemp makes the file readable by its owner alone; a new file gets the usual permissions
    const mode_t mask = umask(0);
    // The mask can only be read by setting it, so the old value goes back at once. A mask of 022
    // gives 0666 & ~022 = 0644.
    umask(mask);
    fchmod(m_fd, 0666 & ~mask);
}

OutputFile::~OutputFile() {
    if (m_fd >= 0)
        close(m_fd);
    if (!m_temp.empty())
        unlink(m_temp.c_str());
}

void OutputFile::failed(int error) {
    if (m_error.empty())
        m_error = std::strerror(error);
}

void OutputFile::write(const uint8_t* bytes, size_t size) {
    if (m_fd < 0 || !m_error.empty())
        return;
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::write(m_fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return failed(n < 0 ? errno : EIO);
        done += size_t(n);
    }
}

bool OutputFile::commit() {
    if (m_fd < 0 || !m_error.empty())
        return false;
    // Some file systems report a failed write only on close, so the file is closed before it gets
    // its name.
    const int closed = close(m_fd);
    m_fd = -1;
    if (closed != 0) {
        failed(errno);
        return false;
    }
    if (m_replace) {
        if (rename(m_temp.c_str(), m_path.c_str()) != 0) {
            failed(errno);
            return false;
        }
        m_temp.clear();
        return true;
    }
    // a hard link takes the name only if it is free
    if (link(m_temp.c_str(), m_path.c_str()) != 0) {
        if (errno == EEXIST)
            m_error = "exists (use -f to replace it)";
        else
            failed(errno);
        return false;
    }
    return true; // the destructor removes the other name
}

} // namespace glyphon::cli
