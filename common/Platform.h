#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Where the suite's Windows notions live on this desktop.
namespace common::platform {

// The user's home folder: the default folder of a first run.
QString homeFolder();
// The default document root of the local web server: ~/_WEB_DESIGN.
QString defaultDocumentRoot();

// The folder the suite's programs share below the user's config and data folders.
inline const QString kSuiteFolder = QStringLiteral("quorrel-suite");

// Per-user folders; tests move them with XDG_CACHE_HOME and XDG_DATA_HOME.
QString cacheFolder(const QString& program); // ~/.cache/<program>
QString userDataFolder();                    // ~/.local/share/quorrel-suite

// The folder holding the files the suite ships (the templates "css" and the
// "manual"): the program's own folder when they sit beside it, as in a build
// folder, else <program folder>/../share/quorrel-suite, where an installation
// puts them. When neither holds them, the program's folder (a message naming a
// missing file then points at the build layout).
QString dataFolder(const QString& programFolder);

// Drive types, numbered as the slideshow tools have always numbered them.
enum DriveType {
    DriveUnknown = 0,
    DriveNoRoot = 1,
    DriveRemovable = 2,
    DriveFixed = 3,
    DriveRemote = 4,
    DriveCdRom = 5,
    DriveRamDisk = 6,
};

// A mounted volume stands in for a drive.
struct Volume {
    QString root; // mount point, "/" for the root volume
    QString name; // label or device
    QString fsType;
    DriveType type = DriveUnknown;
    bool ready = true;
};

// The volumes of this system a user can work on, root volume first.
QList<Volume> systemVolumes();
// The volume holding a path: the one of the list whose root is the longest prefix of it.
Volume volumeOf(const QString& path, const QList<Volume>& volumes);
// Type of a volume from its file system and device.
DriveType driveTypeFor(const QString& fsType, const QString& device, const QString& root);

// A path split into parts the way a Windows path splits at "\". Inside the
// document root the parent of the root counts as the drive, so the standard
// place <docroot>/site/slideshow/title has five parts as it has on Windows;
// elsewhere the volume root is the first part.
QStringList windowsPathParts(const QString& path, const QString& documentRoot, const QList<Volume>& volumes);
// Joins parts made by windowsPathParts back into a path.
QString joinPathParts(const QStringList& parts);

} // namespace common::platform
