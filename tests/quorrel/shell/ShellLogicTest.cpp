/*
 * Checks the shell's logic without opening a window: fade steps, folder and file name rules,
 * settings and time texts. The pure rules run through tables of input and expected result. The
 * others write real files or settings, call the function under test and then look at what is left
 * on disk or in the store. Tests that touch the user's folders or settings create a UserFolders
 * object first and take their expected paths from it or from the shell's own folder functions.
 */
#include "common/Platform.h"
#include "common/SettingsStore.h"
#include "quorrel/batchtools/DateStamp.h"
#include "quorrel/project/DebugViewer.h"
#include "quorrel/project/QuorrelState.h"
#include "quorrel/project/Templates.h"
#include "quorrel/settings/QuorrelSettings.h"
#include "quorrel/shell/FolderRules.h"
#include "quorrel/shell/ScratchFolder.h"
#include "quorrel/shell/ShellSettings.h"
#include "quorrel/shell/SplashFade.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorrel;
using testing_support::writeFile;

// Each tick adds 13 and the last one is capped: 19 * 13 = 247, and the twentieth step would give
// 260 but must stop at 255.
TEST(SplashFade, TwentyTicksEndingAtFullOpacity) {
    SplashFade fade;
    QList<int> seen;
    // The loop ends on done() alone, so the list also proves that done() turns true right after
    // 255; one tick too many would add an element and fail the comparison.
    while (!fade.done())
        seen << fade.tick();
    EXPECT_EQ(seen, (QList<int>{13,  26,  39,  52,  65,  78,  91,  104, 117, 130,
                                143, 156, 169, 182, 195, 208, 221, 234, 247, 255}));
}

TEST(ScratchFolder, CreatedEmptiedAndRemoved) {
    testing_support::UserFolders folders;
    const QString scratch = quorrel::scratchFolder();
    // Asserted, not just expected, because the files below can only be written once the folder
    // exists.
    ASSERT_TRUE(TmpFolder_Create());
    EXPECT_TRUE(QFileInfo(scratch).isDir());
    writeFile(scratch + "/thumb1.jpg", "x");
    writeFile(scratch + "/thumb2.jpg", "y");
    ASSERT_TRUE(TmpFolder_Create()); // an existing one is emptied
    EXPECT_TRUE(QDir(scratch).entryList(QDir::Files).isEmpty());
    writeFile(scratch + "/thumb3.jpg", "z");
    ASSERT_TRUE(TmpFolder_Remove());
    EXPECT_FALSE(QFileInfo::exists(scratch));
    EXPECT_TRUE(TmpFolder_Remove()); // nothing to remove is no failure
}

// Inside the document root a slideshow folder and its title subfolder both lead to the _shared
// folder of their site. Outside it, "/srv/www/site/show" leads to the _shared folder two levels
// up. An empty result means there is no candidate.
TEST(FolderRules, FaviconCandidate) {
    const QString docRoot = "/home/me/_WEB_DESIGN";
    const struct {
        QString folder;
        QString expected;
    } rows[] = {
        {docRoot + "/site/slideshow/title", docRoot + "/site/_shared/favicon.ico"},
        {docRoot + "/site/slideshow", docRoot + "/site/_shared/favicon.ico"},
        {docRoot + "/site", ""}, // three parts: no lookup
        {"/srv/www/site/show", "/srv/www/_shared/favicon.ico"},
        {"/srv/www", ""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(faviconCandidate(r.folder, docRoot, common::platform::systemVolumes()), r.expected)
            << r.folder.toStdString();
}

// The rule wants a dot followed by JPG, GIF, BMP or PNG entirely in capitals. "a.Jpg" fails for
// its mixed case, "JPG" and "xJPG" for the missing dot, "x.TIF" and "x.JPEG" because those
// extensions are not covered.
TEST(FolderRules, UpperCaseExtensionTest) {
    const struct {
        const char* name;
        bool upper;
    } rows[] = {{"PHOTO.JPG", true}, {"x.GIF", true}, {"x.BMP", true}, {"x.PNG", true},  {"a.Jpg", false},
                {"a.jpg", false},    {"JPG", false},  {"xJPG", false}, {"x.TIF", false}, {"x.JPEG", false}};
    for (const auto& r : rows)
        EXPECT_EQ(hasUpperCaseImageExtension(QString::fromLatin1(r.name)), r.upper) << r.name;
}

// CLASH.GIF and CLASH.gif can only exist side by side where file names are case-sensitive, so this
// test relies on such a file system.
TEST(FolderRules, LowerImageExtensionsNeverOverwrites) {
    QTemporaryDir dir;
    // Every file holds its own name as content, so reading one back later tells whether it was
    // overwritten by another.
    for (const char* n : {"PHOTO.JPG", "a.Jpg", "CLASH.GIF", "CLASH.gif", "b.jpg"})
        writeFile(dir.filePath(QString::fromLatin1(n)), n);
    const QStringList names = listFiles(dir.path(), kAllFilesPattern);
    const ExtensionFix fix = FileNames_LowerImageExtensions(common::Services(), dir.path(), names);
    // "a.Jpg" and "b.jpg" turn up in neither list: an extension that is not all capitals is left
    // alone, which is not the same as being refused.
    EXPECT_EQ(fix.renamed, QStringList{"PHOTO.JPG"});
    EXPECT_EQ(fix.refused, QStringList{"CLASH.GIF"});
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("PHOTO.jpg")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("a.Jpg")));
    QFile kept(dir.filePath("CLASH.gif"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // Had CLASH.GIF been renamed over its neighbour, the content would read "CLASH.GIF" here.
    EXPECT_EQ(kept.readAll(), QByteArray("CLASH.gif"));
}

TEST(FolderRules, LowerImageExtensionsKeepsNamesApartByMoreThanCase) {
    // "a.JPG" may not become "a.jpg" while "A.jpg" is there: the folder would
    // hold two names that a web server or another file system takes for one.
    QTemporaryDir dir;
    for (const char* n : {"a.JPG", "A.jpg", "b.PNG", "c.GIF"})
        writeFile(dir.filePath(QString::fromLatin1(n)), n);
    // the list holds only some of the files; the folder itself is asked too
    const ExtensionFix fix =
        FileNames_LowerImageExtensions(common::Services(), dir.path(), QStringList{"a.JPG", "c.GIF"});
    // c.GIF is still renamed after a.JPG was refused, so one clash does not stop the rest of the
    // list.
    EXPECT_EQ(fix.renamed, QStringList{"c.GIF"});
    EXPECT_EQ(fix.refused, QStringList{"a.JPG"});
    // b.PNG keeps its capitals because it was not in the list passed in: the folder is consulted
    // for clashes, but only listed names are renamed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{"A.jpg", "a.JPG", "b.PNG", "c.gif"}));
}

// Sorting without regard to case puts F.Jpg last; by character code it would come before b.JPG.
TEST(FolderRules, ListsMatchPatternsWithoutRegardToCaseSorted) {
    QTemporaryDir dir;
    for (const char* n : {"b.JPG", "A.gif", "c.bmp", "d.png", "e.txt", ".hidden.jpg", "F.Jpg"})
        writeFile(dir.filePath(QString::fromLatin1(n)));
    // A folder whose name matches the image pattern must appear among the subfolders and never
    // among the files.
    QDir(dir.path()).mkdir("sub.jpg");
    QDir(dir.path()).mkdir("Other");
    EXPECT_EQ(listFiles(dir.path(), kImagePattern), (QStringList{"A.gif", "b.JPG", "c.bmp", "F.Jpg"}));
    // Seven files were written; the one with the leading dot is not listed, which leaves six.
    EXPECT_EQ(listFiles(dir.path(), kAllFilesPattern).size(), 6);
    EXPECT_EQ(listSubfolders(dir.path()), (QStringList{"Other", "sub.jpg"}));
}

// With nothing saved yet, the six paths fall back on the home folder, and the document root on a
// folder below it.
TEST(ShellSettings, FirstRunReadsDefaults) {
    testing_support::UserFolders folders;
    common::Services services;
    QuorrelState s(services);
    Settings_Read(s);
    for (const QString* p : {&s.OpenPathImg, &s.SavePathImg, &s.OpenPathBatch, &s.SavePathBatch,
                             &s.OpenScriptPath, &s.SaveScriptPath})
        EXPECT_EQ(*p, folders.home());
    EXPECT_EQ(s.ApacheDocumentRoot, folders.home() + "/_WEB_DESIGN");
    EXPECT_EQ(s.ApacheLocalServer, QStringLiteral("localhost:8080"));
    EXPECT_EQ(s.ThumbnailOrientation, 1);
}

// Each path gets a different value, so two settings stored under each other's key would show up.
TEST(ShellSettings, PathsRoundTrip) {
    testing_support::UserFolders folders;
    common::Services services;
    QuorrelState s(services);
    s.OpenPathImg = "/a";
    s.SavePathImg = "/b";
    s.Iconpath = "";
    s.OpenPathBatch = "/c";
    s.SavePathBatch = "/d";
    s.OpenScriptPath = "/e";
    s.SaveScriptPath = "/f";
    Settings_SavePaths(s);
    // A second state object does the reading, so the values cannot simply be left over from the
    // one that saved them.
    QuorrelState back(services);
    Settings_Read(back);
    EXPECT_EQ(back.OpenPathImg, "/a");
    EXPECT_EQ(back.SavePathImg, "/b");
    EXPECT_EQ(back.Iconpath, ""); // an empty favicon path stays empty
    EXPECT_EQ(back.OpenPathBatch, "/c");
    EXPECT_EQ(back.SaveScriptPath, "/f");
}

// The clean-up covers numbers up to 1000: DUMMY_1000.TXT goes, while DUMMY_1001.TXT and files with
// other names stay.
TEST(DebugViewer, CleanUpRemovesOnlyItsOwnFiles) {
    testing_support::UserFolders folders;
    const QString dir = quorrel::debugFolder();
    for (const char* n : {"DUMMY_0.TXT", "DUMMY_17.TXT", "DUMMY_1000.TXT", "DUMMY_1001.TXT", "notes.txt"})
        writeFile(dir + "/" + QString::fromLatin1(n));
    DebugViewer_CleanUp();
    EXPECT_EQ(QDir(dir).entryList(QDir::Files, QDir::Name), (QStringList{"DUMMY_1001.TXT", "notes.txt"}));
}

TEST(QuorrelSettings, TableGivesNamesDefaultsAndNumbers) {
    testing_support::UserFolders folders;
    EXPECT_EQ(settingName(Setting::GlyphonIsRunning), QStringLiteral("GlyphonIsRunning"));
    EXPECT_EQ(setting(Setting::OpenPathImg), folders.home());
    EXPECT_EQ(setting(Setting::ApacheDocumentRoot), folders.home() + "/_WEB_DESIGN");
    EXPECT_EQ(setting(Setting::GlyphonIsRunning), QStringLiteral("False"));
    // keys are stored as Glyphon and older files name them
    common::SettingsStore::save("Quorrel", "User", "glyphonisrunning", "True");
    // The key was written in small letters only and is still found, although settingName() spells
    // it with capitals.
    EXPECT_EQ(setting(Setting::GlyphonIsRunning), QStringLiteral("True"));
    // a number falls back on the default when the stored text is none
    saveSetting(Setting::ThumbnailOrientation, 0);
    // A stored 0 is a real value and must not be mistaken for a missing one, which would give the
    // default of 1.
    EXPECT_EQ(settingInt(Setting::ThumbnailOrientation), 0);
    saveSetting(Setting::ThumbnailOrientation, "sideways");
    EXPECT_EQ(settingInt(Setting::ThumbnailOrientation), 1);
}

// Minutes and seconds keep two digits in every locale tested, while en_US drops the leading zero
// of the hour and adds PM: 13:02:03 becomes 1:02:03 PM.
TEST(StampClock, TimeHasItsSecondsAndNoZone) {
    const QTime time(13, 2, 3);
    const struct {
        const char* locale;
        const char* expected;
    } cases[] = {{"de_DE", "13:02:03"}, {"en_GB", "13:02:03"}, {"en_US", "1:02:03\u202fPM"}};
    for (const auto& c : cases) {
        const QLocale locale{QString::fromLatin1(c.locale)};
        QString shown = stampTimeText(time, locale);
        shown.replace(QChar(0x202F), QChar(' ')); // some locale data has a narrow blank before PM
        QString expected = QString::fromUtf8(c.expected);
        expected.replace(QChar(0x202F), QChar(' '));
        EXPECT_EQ(shown, expected) << c.locale;
    }
    // the C locale of a bare system names the zone in its long form
    EXPECT_EQ(stampTimeText(time, QLocale::c()), QStringLiteral("13:02:03"));
}
