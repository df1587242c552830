/*
 * Stores the report of a save with a snapshot of what the save read, and gives the report back
 * while both the key and the snapshot still match. A record is the magic, the full key and the
 * report as stream values, followed by the raw bytes of the snapshot. Writing and reading build
 * the full key with the same function, so a change to the source list makes older records miss.
 */
#include "quorrel/project/SaveRecord.h"

#include "common/FolderSnapshot.h"
#include "common/SettingsStore.h"
#include "common/TextFile.h"
#include "quorrel/project/PageThumbnails.h"
#include "quorrel/project/Templates.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTimeZone>

namespace quorrel {
namespace {

constexpr char kMagic[] = "quorrel save record 1\n";
// Pinned so that a program built with a later Qt still reads and writes the same byte layout.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;

// Gives different spellings of a folder one form: "/a/b", "/a/b/" and "/a/x/../b" all become
// "/a/b/". The root is "/" after cleaning and must not get a second slash.
QString slideshowFolder(const QString& folder) {
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    return clean.endsWith(u'/') ? clean : clean + u'/';
}

// Everything a save reads: the folders whose entries it looks at, and single files.
void sources(const common::Services& services, const QString& folder, QStringList& folders,
             QStringList& files) {
    const QString path = slideshowFolder(folder);
    folders << path << path + QStringLiteral("_layout");
    for (const char* page : kPageFolders)
        folders << path + QString::fromLatin1(page);
    folders << templateFolder(services);
    folders << QFileInfo(common::SettingsStore::filePath(QStringLiteral("Quorrel"))).absolutePath();
    files << QStringLiteral("/proc/self/exe") << QStringLiteral("/etc/localtime");
}

// The key with what the report also depends on beyond the files: the program,
// the locale, the time zone, and where the files were looked for.
QString fullKey(const common::Services& services, const QString& folder, const QString& key) {
    QStringList folders, files;
    sources(services, folder, folders, files);
    // TZ is part of the key because it can override the system's zone without any file changing.
    return key + u'\n' + folders.join(u'\n') + u'\n' + files.join(u'\n') + u'\n' +
           QStringLiteral(QUORREL_VERSION) + u'\n' + QLocale().name() + u'\n' + QLocale().bcp47Name() +
           u'\n' + QString::fromUtf8(QTimeZone::systemTimeZoneId()) + u'\n' + qEnvironmentVariable("TZ");
}

} // namespace

QString saveRecordPath(const QString& folder) {
    // The first 40 hex digits, 160 bits of the hash, name the file. The record also holds the full
    // key, so a shared file name alone cannot bring back another folder's report.
    const QByteArray hash =
        QCryptographicHash::hash(slideshowFolder(folder).toUtf8(), QCryptographicHash::Sha256).toHex();
    return cacheFolder() + QStringLiteral("/saves/") + QString::fromLatin1(hash.left(40));
}

std::optional<QString> recordedSave(const common::Services& services, const QString& folder,
                                    const QString& key) {
    QByteArray bytes;
    if (!common::readFileBytes(saveRecordPath(folder), bytes))
        return std::nullopt;
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    QByteArray magic;
    QString recordedKey, report;
    in >> magic >> recordedKey >> report;
    // A truncated file fails the status check, and a different key is treated like a missing
    // record.
    if (in.status() != QDataStream::Ok || magic != kMagic || recordedKey != fullKey(services, folder, key))
        return std::nullopt;
    // The stream stands just behind the report here, which is where the snapshot bytes begin.
    const qint64 at = in.device()->pos();
    const auto snapshot = common::FolderSnapshot::fromBytes(bytes.mid(at));
    if (!snapshot || !snapshot->holds())
        return std::nullopt;
    return report;
}

void recordSave(const common::Services& services, const QString& folder, const QString& key,
                const QString& report, qint64 changedBefore) {
    const QString path = saveRecordPath(folder);
    QStringList folders, files;
    sources(services, folder, folders, files);
    const auto snapshot = common::FolderSnapshot::take(folders, files, changedBefore);
    if (!snapshot) {
        // a record of an earlier state must not outlive the files it stood for
        QFile::remove(path);
        return;
    }
    QByteArray bytes;
    {
        // The stream lives in its own block so that it is finished with the array before the
        // snapshot is appended behind it.
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(kStreamVersion);
        out << QByteArray(kMagic) << fullKey(services, folder, key) << report;
    }
    bytes += snapshot->toBytes();
    QDir().mkpath(QFileInfo(path).absolutePath());
    common::writeDerivedFile(path, bytes);
}

} // namespace quorrel
