/*
 * Gives the process a temporary folder to stand in for the user's own folders, and writes input
 * bytes to files. initialise has to run first, since scratchFolder reads the pointer it sets.
 * Failing to make the folder or write a file ends in abort, so callers have no error to check.
 */
#include "fuzz/FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace fuzzing {
namespace {
QTemporaryDir* g_scratch = nullptr;
}

void initialise(int* argc, char*** argv, bool gui) {
    g_scratch = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/quorrel-fuzz-XXXXXX"));
    if (!g_scratch->isValid()) {
        std::fprintf(stderr, "fuzz: no scratch folder\n");
        std::abort();
    }
    // Deleting the QTemporaryDir removes the folder and its contents at a normal exit; abort runs
    // no exit handlers, so the folder then stays.
    std::atexit([] { delete g_scratch; });
    const QString root = g_scratch->path();
    for (const char* name :
         {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
        const QString dir = root + QStringLiteral("/") + QString::fromLatin1(name).toLower();
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(name, QFile::encodeName(dir));
    }
    if (gui) {
        // Has to be set before the application object exists, since Qt picks its platform plugin
        // in the constructor.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(*argc, *argv);
    } else {
        new QCoreApplication(*argc, *argv);
    }
}

QString scratchFolder() {
    return g_scratch->path();
}

void writeFile(const QString& path, const uint8_t* data, size_t size) {
    writeFile(path, bytesOf(data, size));
}

void writeFile(const QString& path, const QByteArray& bytes) {
    // straight to the file, without QFile's buffer: every run writes its input
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    for (qsizetype at = 0; ok && at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + at, size_t(bytes.size() - at));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of no bytes counts as failure, so the loop cannot spin. After 60 of 100 bytes
        // the next pass starts at 60.
        ok = n > 0;
        at += n;
    }
    if (fd >= 0 && ::close(fd) != 0)
        ok = false;
    if (!ok) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

} // namespace fuzzing
