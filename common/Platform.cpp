/*
 * Turns paths, standard folders and mounted file systems into drive-like volumes on a Unix
 * desktop. systemVolumes filters the mount table and has driveTypeFor classify what is left;
 * volumeOf then finds the volume of a path in such a list. windowsPathParts builds on that to cut
 * a path into a drive part and names, and joinPathParts reverses the cut. The caller passes the
 * volume list in, so a mount made after the list was read is unknown until systemVolumes runs
 * again.
 */
#include "common/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>

namespace common::platform {
namespace {

// Stops at one character so that the root "/" survives: "/a//" becomes "/a", "//" becomes "/".
QString withoutTrailingSlash(QString p) {
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

// The root must come without a trailing slash. The slash added here makes the match end at a whole
// name, so /media/usb2 is not under /media/usb. "/" needs its own case because adding a slash
// would give "//".
bool isUnder(const QString& path, const QString& root) {
    if (root == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

bool isSystemMount(const QString& root, const QByteArray& fs) {
    static const QList<QByteArray> pseudo = {
        "proc",       "sysfs",  "cgroup",   "cgroup2",  "devpts",     "mqueue",     "debugfs", "tracefs",
        "securityfs", "pstore", "bpf",      "autofs",   "hugetlbfs",  "configfs",   "fusectl", "binfmt_misc",
        "efivarfs",   "nsfs",   "devtmpfs", "squashfs", "rpc_pipefs", "fuse.portal"};
    if (pseudo.contains(fs))
        return true;
    // These two lie under /dev and /run, so they must be let through before the prefix test below:
    // /run/media/ann/stick stays, /run/user/1000 goes.
    if (root == QLatin1String("/dev/shm") || root.startsWith(QLatin1String("/run/media/")))
        return false;
    for (const char* sys : {"/proc", "/sys", "/dev", "/run", "/snap", "/boot/efi"})
        if (isUnder(root, QString::fromLatin1(sys)))
            return true;
    return false;
}

} // namespace

QString homeFolder() {
    return QDir::homePath();
}

QString defaultDocumentRoot() {
    return QDir::homePath() + QStringLiteral("/_WEB_DESIGN");
}

QString cacheFolder(const QString& program) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QLatin1Char('/') +
           program;
}

QString userDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') +
           kSuiteFolder;
}

QString dataFolder(const QString& programFolder) {
    const auto holdsTemplates = [](const QString& folder) {
        return QFileInfo(folder + QStringLiteral("/css")).isDir() ||
               QFileInfo(folder + QStringLiteral("/manual")).isDir();
    };
    if (holdsTemplates(programFolder))
        return programFolder;
    // cleanPath resolves the ".." in the text alone: /usr/bin gives /usr/share/quorrel-suite.
    const QString installed = QDir::cleanPath(programFolder + QStringLiteral("/../share/") + kSuiteFolder);
    return holdsTemplates(installed) ? installed : programFolder;
}

// The first match wins. The file system type is tested before the mount point, so a cifs share
// mounted under /media is remote and a disc there is a CD-ROM, not merely removable.
DriveType driveTypeFor(const QString& fsType, const QString& device, const QString& root) {
    const QString fs = fsType.toLower();
    static const QStringList remote = {
        "nfs",         "nfs4",   "cifs",        "smb3",          "smbfs",          "fuse.sshfs",     "sshfs",
        "9p",          "davfs",  "fuse.davfs2", "ceph",          "glusterfs",      "fuse.glusterfs", "afs",
        "fuse.rclone", "lustre", "ncpfs",       "fuse.smbnetfs", "fuse.gvfsd-fuse"};
    if (remote.contains(fs))
        return DriveRemote;
    if (fs == QLatin1String("iso9660") || fs == QLatin1String("udf"))
        return DriveCdRom;
    if (fs == QLatin1String("tmpfs") || fs == QLatin1String("ramfs"))
        return DriveRamDisk;
    if (root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/")))
        return DriveRemovable;
    if (device.startsWith(QLatin1String("/dev/"))) {
        // /dev/sdb1 -> /sys/block/sdb/removable
        QString dev = device.mid(5);
        // Names beginning with nvme or mmcblk keep their digits, since those are part of the
        // disk's own name, as in nvme0n1. A flag file that cannot be opened leaves the decision to
        // the tests below.
        while (!dev.isEmpty() && dev.back().isDigit() && !dev.startsWith(QLatin1String("nvme")) &&
               !dev.startsWith(QLatin1String("mmcblk")))
            dev.chop(1);
        QFile flag(QStringLiteral("/sys/block/%1/removable").arg(dev));
        if (flag.open(QIODevice::ReadOnly) && flag.readAll().trimmed() == "1")
            return DriveRemovable;
    }
    if (fs.isEmpty())
        return DriveUnknown;
    return DriveFixed;
}

QList<Volume> systemVolumes() {
    QList<Volume> list;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        if (!s.isValid() || isSystemMount(s.rootPath(), s.fileSystemType()))
            continue;
        Volume v;
        v.root = s.rootPath();
        v.fsType = QString::fromLatin1(s.fileSystemType());
        v.name = s.displayName();
        v.ready = s.isReady();
        v.type = driveTypeFor(v.fsType, QString::fromLocal8Bit(s.device()), v.root);
        list.append(v);
    }
    // Every absolute path begins with "/", so the root volume sorts to the front, which the next
    // test relies on.
    std::sort(list.begin(), list.end(), [](const Volume& a, const Volume& b) { return a.root < b.root; });
    if (list.isEmpty() || list.first().root != QLatin1String("/")) {
        Volume root;
        root.root = QStringLiteral("/");
        root.name = QStringLiteral("/");
        root.type = DriveFixed;
        list.prepend(root);
    }
    return list;
}

// The longest root wins: for /home/ann/x, "/home" (5 characters) beats "/" (1). With equal roots
// the first in the list stays. A relative path is resolved against the current directory.
Volume volumeOf(const QString& path, const QList<Volume>& volumes) {
    const QString p = withoutTrailingSlash(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    Volume best;
    int bestLen = -1;
    for (const Volume& v : volumes) {
        const QString root = withoutTrailingSlash(v.root);
        if (isUnder(p, root) && root.size() > bestLen) {
            best = v;
            bestLen = int(root.size());
        }
    }
    // No volume matched, as with an empty list: answer with a fixed root volume.
    if (bestLen < 0) {
        best.root = QStringLiteral("/");
        best.type = DriveFixed;
    }
    return best;
}

// With the document root /home/ann/_WEB_DESIGN, the path
// /home/ann/_WEB_DESIGN/site/slideshow/title has the base /home/ann and gives five parts:
// /home/ann, _WEB_DESIGN, site, slideshow, title. The path must be absolute, because the base is
// cut off by its length.
QStringList windowsPathParts(const QString& path, const QString& documentRoot, const QList<Volume>& volumes) {
    const QString p = withoutTrailingSlash(QDir::cleanPath(path));
    const QString docRoot = withoutTrailingSlash(QDir::cleanPath(documentRoot));
    QString base;
    // A document root of "/" has no parent to serve as the drive, so it is handled like no
    // document root.
    if (!docRoot.isEmpty() && docRoot != QLatin1String("/") && isUnder(p, docRoot)) {
        base = withoutTrailingSlash(QFileInfo(docRoot).path());
    } else {
        base = withoutTrailingSlash(volumeOf(p, volumes).root);
    }
    QStringList parts{base};
    QString rest = p.mid(base.size());
    // After the base "/home" the rest starts with a slash, after "/" it does not; skipping empty
    // parts makes both come out alike.
    for (const QString& part : rest.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        parts.append(part);
    return parts;
}

QString joinPathParts(const QStringList& parts) {
    if (parts.isEmpty())
        return {};
    QString out = parts.first();
    for (int i = 1; i < parts.size(); ++i) {
        // The first part may be "/" itself, and a second slash would give "//home".
        if (!out.endsWith(QLatin1Char('/')))
            out += QLatin1Char('/');
        out += parts.at(i);
    }
    return out;
}

} // namespace common::platform
