#include "common/FileUtils.h"

#include "common/Platform.h"
#include "common/TextFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace common {
namespace {

bool hasWildcard(const QString& s) {
    return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?'));
}

bool anyMatch(const QString& path, QDir::Filters kinds) {
    const QFileInfo fi(path);
    QString pattern = fi.fileName();
    if (pattern == QLatin1String("*.*"))
        pattern = QStringLiteral("*");
    QDir dir(fi.path());
    if (!dir.exists())
        return false;
    dir.setFilter(kinds | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    dir.setNameFilters({pattern});
    // entryInfoList sorts; an unsorted listing is enough to know there is one
    dir.setSorting(QDir::Unsorted);
    return !dir.entryList().isEmpty();
}

QStringList nameFilters(const QString& patterns) {
    QStringList filters;
    for (QString p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        p = p.trimmed();
        filters << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
    }
    return filters;
}

QStringList entries(const QString& folder, QDir::Filters filter, const QStringList& filters) {
    QDir dir(folder);
    dir.setFilter(filter);
    dir.setNameFilters(filters);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

} // namespace

QStringList listFiles(const QString& folder, const QString& patterns) {
    return entries(folder, QDir::Files, nameFilters(patterns));
}

QStringList listSubfolders(const QString& folder) {
    return entries(folder, QDir::Dirs | QDir::NoDotAndDotDot, {});
}

bool FileOrFolder_Exists(const QString& path) {
    if (path.isEmpty())
        return false;
    if (hasWildcard(QFileInfo(path).fileName()))
        return anyMatch(path, QDir::Files | QDir::Dirs);
    return QFileInfo::exists(path);
}

bool Path_Exists(const QString& path) {
    if (path.isEmpty())
        return false;
    if (path.endsWith(QLatin1Char('/')))
        return QFileInfo(path).isDir();
    const QString name = QFileInfo(path).fileName();
    if (name.contains(QLatin1Char('*')))
        return anyMatch(path, QDir::Files);
    return QFileInfo::exists(path);
}

QString Folder_OfPath(const QString& path, const QString& programFolder) {
    const QString fallback = programFolder + QLatin1Char('/');
    if (path.isEmpty())
        return fallback;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return fallback;
    const QString folder = path.left(slash + 1);
    return QFileInfo(folder).isDir() ? folder : fallback;
}

void Wait(const Services& services, double seconds) {
    // A monotonic clock: a wait that spans midnight or a clock change still ends on time.
    QElapsedTimer timer;
    timer.start();
    const qint64 ms = qint64(seconds * 1000.0);
    while (timer.elapsed() < ms) {
        QThread::msleep(10);
        services.letEventsRun();
    }
}

int Drive_GetType(const QString& path, const QList<platform::Volume>& volumes) {
    if (path.isEmpty() || !QFileInfo(path).exists())
        return platform::DriveNoRoot;
    return platform::volumeOf(path, volumes).type;
}

QString Drive_TypeText(int code) {
    switch (code) {
    case 1:
        return QStringLiteral("Drive does not exist");
    case 2:
        return QStringLiteral("Removeable drive");
    case 3:
        return QStringLiteral("Fixed drive");
    case 4:
        return QStringLiteral("Remote drive");
    case 5:
        return QStringLiteral("CD rom drive");
    case 6:
        return QStringLiteral("Ram disk");
    default:
        return QStringLiteral("Unknown drive type");
    }
}

bool File_CopyReplacing(const QString& from, const QString& to, QString* error) {
    QFile source(from);
    if (!QFileInfo(from).isFile() || !source.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(from, source.errorString());
        return false;
    }
    // through a temporary file: the old copy stays whole until the new one is
    return writeFileAtomically(to, source.readAll(), error);
}

} // namespace common
