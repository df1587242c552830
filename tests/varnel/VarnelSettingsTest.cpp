/*
 * Pins down how the settings object moves between its fields, the settings store and the file
 * dialogs. Values go out through save() or straight into the store, and come back through load()
 * or a direct read, so each direction can be checked without trusting the other. Further tests
 * follow fileOpened() and fileSaved() as they update folders, titles and the recent list, and
 * check the dialog requests and window captions built from this state. The fixture's folders must
 * exist before settings are touched, since the default folder is expected beneath them.
 */
#include "varnel/VarnelSettings.h"

#include "common/SettingsStore.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace varnel;

namespace {

// GoogleTest builds a new fixture for each test, so folders is set up before the body runs and
// torn down after it. The first-run test depends on this: it expects the default folder not to
// exist yet.
class VarnelSettingsTest : public ::testing::Test {
protected:
    testing_support::UserFolders folders;

    // Reads the store directly, past VarnelSettings, so a test sees what save() really wrote. The
    // fallback text keeps a key that was not written apart from one written empty.
    QString stored(const QString& key) {
        return common::SettingsStore::get(QStringLiteral("CSC"), QStringLiteral("User"), key,
                                          QStringLiteral("<none>"));
    }
    // a scheme file that exists, in a folder with capitals
    QString schemeFile(const QString& name) {
        const QString path = folders.home() + QStringLiteral("/Colour Work/") + name;
        // The content is no real scheme; only the path is handed to the settings, and the file
        // merely has to exist.
        testing_support::writeFile(path, "x");
        return path;
    }
};

} // namespace

TEST_F(VarnelSettingsTest, FirstRunTakesTheDefaultsInTheUserDataFolder) {
    const QString expectedFolder = folders.root() + QStringLiteral("/data/quorrel-suite/varnel/user/");
    EXPECT_EQ(defaultFolder(), expectedFolder);
    // Asking for the path above must not have created the folder; that is left to
    // ensureDefaultFolder().
    EXPECT_FALSE(QFileInfo::exists(expectedFolder));
    ASSERT_TRUE(ensureDefaultFolder());
    EXPECT_TRUE(QFileInfo(expectedFolder).isDir());
    EXPECT_TRUE(ensureDefaultFolder()); // already there

    VarnelSettings s;
    // Fields are changed first, so the defaults seen below must come from load() and not from the
    // constructor.
    s.LastOpenFileTitle = QStringLiteral("changed.csc");
    s.RecentFiles = {QStringLiteral("/x.csc")};
    s.load();
    EXPECT_EQ(s.LastOpenFileTitle, QStringLiteral("default.csc"));
    EXPECT_EQ(s.LastSaveFileTitle, QStringLiteral("default.csc"));
    EXPECT_EQ(s.OpenFolder, expectedFolder);
    EXPECT_EQ(s.SaveFolder, expectedFolder);
    EXPECT_TRUE(s.RecentFiles.isEmpty());
}

// A plain file in place of a parent directory makes creation fail even for a user whom folder
// permissions would not stop.
TEST_F(VarnelSettingsTest, DefaultFolderThatCannotBeMadeSaysSo) {
    // a file where the suite's data folder belongs
    testing_support::writeFile(folders.root() + QStringLiteral("/data/quorrel-suite"), "in the way");
    EXPECT_FALSE(ensureDefaultFolder());
}

TEST_F(VarnelSettingsTest, ValuesSurviveARunAsTheyWere) {
    VarnelSettings s;
    // Spaces, capitals and the upper-case suffix are deliberate: they must come back unchanged.
    s.LastOpenFileTitle = QStringLiteral("Sunset Blues.csc");
    s.LastSaveFileTitle = QStringLiteral("Copy of Sunset.CSC");
    s.OpenFolder = QStringLiteral("/home/Ann/Colour Work/");
    s.SaveFolder = QStringLiteral("/media/Ann/USB/");
    s.RecentFiles = {QStringLiteral("/home/Ann/Colour Work/Sunset Blues.csc"),
                     QStringLiteral("/media/Ann/USB/a.csc")};
    s.save();

    // The list index is two behind the key number: entry 0 is LastOpen02 and entry 1 is
    // LastOpen03. By that count LastOpen10 belongs to entry 8, which a list of two does not reach.
    EXPECT_EQ(stored(QStringLiteral("LastOpen02")), s.RecentFiles[0]);
    EXPECT_EQ(stored(QStringLiteral("LastOpen03")), s.RecentFiles[1]);
    EXPECT_EQ(stored(QStringLiteral("LastOpen10")), QString()); // written, empty
    EXPECT_EQ(stored(QStringLiteral("OpenFolder")), s.OpenFolder);

    // A second object, so that equality cannot come from values still held in memory.
    VarnelSettings read;
    read.load();
    EXPECT_EQ(read, s);

    // a shorter list clears the entries it no longer fills
    s.RecentFiles = {QStringLiteral("/b.csc")};
    s.save();
    // read still holds two entries here, so load() has to replace the list, and the old LastOpen03
    // must not return.
    read.load();
    EXPECT_EQ(read.RecentFiles, s.RecentFiles);
}

TEST_F(VarnelSettingsTest, HandEditedValuesAreMadeUsable) {
    // Writes past VarnelSettings::save(), so the store can hold values in forms a user might type.
    const auto put = [](const char* key, const QString& value) {
        common::SettingsStore::save(QStringLiteral("CSC"), QStringLiteral("User"), QLatin1String(key), value);
    };
    put("OpenFolder", QStringLiteral("/home/Ann/Colour Work")); // no trailing "/"
    put("SaveFolder", QString());
    put("LastOpen02", QString());
    // LastOpen02 is empty and LastOpen03 was not written, so load() must skip the gap and put this
    // path at index 0.
    put("LastOpen04", QStringLiteral("/a.csc"));
    VarnelSettings s;
    s.load();
    EXPECT_EQ(s.OpenFolder, QStringLiteral("/home/Ann/Colour Work/"));
    EXPECT_EQ(s.SaveFolder, defaultFolder());
    EXPECT_EQ(s.RecentFiles, QStringList{QStringLiteral("/a.csc")});
}

TEST_F(VarnelSettingsTest, OpeningAndSavingFollowThePath) {
    const QString first = schemeFile(QStringLiteral("Sunset Blues.csc"));
    const QString second = schemeFile(QStringLiteral("Dawn.CSC"));
    const QString folder = folders.home() + QStringLiteral("/Colour Work/");

    VarnelSettings s;
    s.fileOpened(first);
    EXPECT_EQ(s.OpenFolder, folder);
    EXPECT_EQ(s.LastOpenFileTitle, QStringLiteral("Sunset Blues.csc"));
    // a later Save writes back to the same file
    EXPECT_EQ(s.SaveFolder, folder);
    EXPECT_EQ(s.LastSaveFileTitle, QStringLiteral("Sunset Blues.csc"));
    EXPECT_EQ(s.RecentFiles, QStringList{first});

    // Moved away on purpose: fileOpened() has already set this folder, so the check after
    // fileSaved() would otherwise pass without any change.
    s.SaveFolder = QStringLiteral("/elsewhere/");
    s.fileSaved(second);
    EXPECT_EQ(s.SaveFolder, folder);
    EXPECT_EQ(s.LastSaveFileTitle, QStringLiteral("Dawn.CSC"));
    EXPECT_EQ(s.LastOpenFileTitle, QStringLiteral("Sunset Blues.csc")); // the open side stays
    // The newest file stands first.
    EXPECT_EQ(s.RecentFiles, (QStringList{second, first}));

    // the last scheme is gone: the titles still follow, the list loses it
    ASSERT_TRUE(QFile::remove(first));
    // first is still in the list at index 1, so this shows that a path whose file is missing is
    // taken out, not just left unadded.
    s.fileOpened(first);
    EXPECT_EQ(s.LastOpenFileTitle, QStringLiteral("Sunset Blues.csc"));
    EXPECT_EQ(s.RecentFiles, QStringList{second});

    // opening nothing falls back on the default folder
    s.fileOpened(QString());
    EXPECT_EQ(s.OpenFolder, defaultFolder());
    // Only the folder falls back; the title becomes empty and not "default.csc".
    EXPECT_EQ(s.LastOpenFileTitle, QString());
}

TEST_F(VarnelSettingsTest, FileDialogsOfferSchemesWhereTheUserWasLast) {
    // The four values all differ, so a request that mixed up the open and save sides would fail.
    VarnelSettings s;
    s.OpenFolder = QStringLiteral("/home/Ann/Open/");
    s.LastOpenFileTitle = QStringLiteral("Opened.csc");
    s.SaveFolder = QStringLiteral("/home/Ann/Saved/");
    s.LastSaveFileTitle = QStringLiteral("Saved.csc");

    const common::FileDialogRequest open = openSchemeRequest(s);
    EXPECT_EQ(open.title, QStringLiteral("Open Color Scheme"));
    EXPECT_EQ(open.folder, s.OpenFolder);
    EXPECT_EQ(open.proposedName, s.LastOpenFileTitle);
    EXPECT_FALSE(open.multiple);

    const common::FileDialogRequest save = saveSchemeRequest(s);
    EXPECT_EQ(save.title, QStringLiteral("Save Color Scheme"));
    EXPECT_EQ(save.folder, s.SaveFolder);
    EXPECT_EQ(save.proposedName, s.LastSaveFileTitle);
    EXPECT_EQ(save.defaultSuffix, QStringLiteral("csc"));
    EXPECT_TRUE(save.confirmOverwrite);

    for (const common::FileDialogRequest& r : {open, save}) {
        EXPECT_EQ(r.filter, QStringLiteral("All files (*);;Color scheme (*.csc)"));
        // the scheme entry is the one selected, and it is one of the filter's entries
        EXPECT_EQ(r.selectedFilter, QStringLiteral("Color scheme (*.csc)"));
        // Splitting at ";;" gives "All files (*)" at index 0 and the scheme entry at index 1.
        EXPECT_EQ(r.filter.split(QStringLiteral(";;")).indexOf(r.selectedFilter), 1);
    }
}

TEST(VarnelCaption, ShowsTheVersionAndTheTitleInCapitals) {
    // The version macro is a string literal joined at compile time, so the expected text follows
    // the version being built.
    EXPECT_EQ(versionCaption(), QStringLiteral("Varnel ver." QUORREL_VERSION));
    EXPECT_EQ(schemeCaption(QStringLiteral("Sunset Blues.csc")),
              QStringLiteral("Varnel ver." QUORREL_VERSION "    [ SUNSET BLUES.CSC ]"));
}
