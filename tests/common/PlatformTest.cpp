#include "common/Platform.h"
#include "common/FileUtils.h"
#include "common/Services.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace common::platform;

TEST(Platform, DriveTypeFromFileSystem) {
    const struct {
        const char* fs;
        const char* device;
        const char* root;
        DriveType expected;
    } rows[] = {
        {"ext4", "/dev/nonexistent1", "/", DriveFixed},
        {"btrfs", "", "/home", DriveFixed},
        {"nfs4", "server:/export", "/mnt/nfs", DriveRemote},
        {"cifs", "//host/share", "/mnt/s", DriveRemote},
        {"fuse.sshfs", "me@host:", "/mnt/ssh", DriveRemote},
        {"iso9660", "/dev/sr0", "/media/me/CD", DriveCdRom},
        {"udf", "/dev/sr0", "/mnt/dvd", DriveCdRom},
        {"tmpfs", "tmpfs", "/tmp", DriveRamDisk},
        {"vfat", "/dev/nonexistent1", "/media/me/STICK", DriveRemovable},
        {"", "", "/x", DriveUnknown},
    };
    for (const auto& r : rows)
        EXPECT_EQ(driveTypeFor(r.fs, r.device, r.root), r.expected) << r.fs << " " << r.root;
}

TEST(Platform, VolumeOfPicksTheLongestRoot) {
    const QList<Volume> volumes{{"/", "root", "ext4", DriveFixed, true},
                                {"/media/me/STICK", "STICK", "vfat", DriveRemovable, true},
                                {"/media/me", "other", "ext4", DriveFixed, true}};
    EXPECT_EQ(volumeOf("/media/me/STICK/photos", volumes).root, QStringLiteral("/media/me/STICK"));
    EXPECT_EQ(volumeOf("/media/me/STICKY", volumes).root, QStringLiteral("/media/me"));
    EXPECT_EQ(volumeOf("/home/me", volumes).root, QStringLiteral("/"));
    EXPECT_EQ(common::Drive_GetType("/", volumes), DriveFixed);
    // the services hand out the volumes a test gives them, else the system's
    common::Services services;
    services.setVolumeProvider([volumes] { return volumes; });
    EXPECT_EQ(services.volumeOf("/media/me/STICK/x").type, DriveRemovable);
}

TEST(Platform, RealVolumesStartWithTheRoot) {
    const QList<Volume> list = systemVolumes();
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(list.first().root, QStringLiteral("/"));
}

TEST(Platform, PathPartsCountAsOnWindows) {
    const QString docRoot = "/home/me/_WEB_DESIGN";
    const struct {
        QString path;
        QStringList parts;
    } rows[] = {
        // the standard place: the parent of the document root is the drive
        {docRoot + "/site/slideshow/title", {"/home/me", "_WEB_DESIGN", "site", "slideshow", "title"}},
        {docRoot + "/site/", {"/home/me", "_WEB_DESIGN", "site"}},
        {docRoot, {"/home/me", "_WEB_DESIGN"}},
        // elsewhere the volume root is the drive
        {"/srv/a/b", {"/", "srv", "a", "b"}},
        {"/", {"/"}},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(windowsPathParts(r.path, docRoot, systemVolumes()), r.parts) << r.path.toStdString();
    }
    EXPECT_EQ(joinPathParts({"/home/me", "_WEB_DESIGN", "site"}),
              QStringLiteral("/home/me/_WEB_DESIGN/site"));
    EXPECT_EQ(joinPathParts({"/", "srv", "a"}), QStringLiteral("/srv/a"));
}

TEST(Platform, UserFoldersFollowXdgVariables) {
    testing_support::UserFolders folders;
    EXPECT_EQ(cacheFolder("quorrel"), folders.root() + "/cache/quorrel");
    EXPECT_EQ(userDataFolder(), folders.root() + "/data/quorrel-suite");
    EXPECT_EQ(homeFolder(), folders.home());
    EXPECT_EQ(defaultDocumentRoot(), folders.home() + "/_WEB_DESIGN");
}

// The shipped templates are found beside the program in a build folder and in
// share/quorrel-suite of an installation, with the programs in its bin folder.
TEST(Platform, DataFolderBesideTheProgramOrInstalled) {
    testing_support::UserFolders folders;
    const QString root = folders.root() + QStringLiteral("/tree");
    const auto make = [&](const QString& folder) { ASSERT_TRUE(QDir().mkpath(root + folder)); };
    make("/build/bin/css");
    make("/build/bin/manual");
    make("/usr/bin");
    make("/usr/share/quorrel-suite/css");
    make("/usr/share/quorrel-suite/manual");
    make("/manual-only/bin/manual");
    make("/empty/bin");
    make("/emptyshare/bin");
    make("/emptyshare/share/quorrel-suite");

    const struct {
        const char* program;
        const char* expected;
    } rows[] = {
        {"/build/bin", "/build/bin"},                             // a build folder
        {"/usr/bin", "/usr/share/quorrel-suite"},                 // installed
        {"/manual-only/bin", "/manual-only/bin"},                 // the manual alone counts
        {"/empty/bin", "/empty/bin"},                             // nothing anywhere: the program's folder
        {"/emptyshare/bin", "/emptyshare/bin"},                   // a share folder without templates
        {"/usr/share/quorrel-suite", "/usr/share/quorrel-suite"}, // already the data folder
    };
    for (const auto& r : rows)
        EXPECT_EQ(dataFolder(root + r.program), root + r.expected) << r.program;

    // the services find it from the program folder they are given
    common::Services services;
    services.setProgramFolder(root + "/usr/bin");
    EXPECT_EQ(services.dataFolder(), root + "/usr/share/quorrel-suite");
    EXPECT_EQ(services.programFolder(), root + "/usr/bin"); // companions stay beside the program
}
