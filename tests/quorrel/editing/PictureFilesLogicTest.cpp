// The logic under the picture buttons: records that follow the folder, the
// folder a new slideshow may be made in, and its first files.
#include "tests/quorrel/editing/EditingFixture.h"

#include "quorrel/editing/NewSlideshow.h"
#include "quorrel/editing/PictureFiles.h"

#include <QDir>
#include <QFileInfo>

using namespace quorrel;
using testing_support::UserFolders;

class PictureFilesLogicTest : public EditingTest {};

// A rebuild keeps each record whose file is still there (legend and flag), in
// the folder's order, and gives new files the generated legend outside the slideshow.
TEST_F(PictureFilesLogicTest, RebuildKeepsRecordsAndLegendsNewFiles) {
    load({"b.jpg", "a.jpg"}, {"a.jpg", "b.jpg", "c.jpg"});
    testing_support::writeFile(folder + "aa.jpg", "new");
    QFile::remove(folder + "c.jpg");
    JavaRecords_Rebuild(state, Arrival::Separator);
    ASSERT_EQ(state.imageFiles.texts(), (QStringList{"a.jpg", "aa.jpg", "b.jpg"}));
    ASSERT_EQ(state.javaRecords.size(), 3u);
    EXPECT_EQ(state.javaRecords[0].Legend, "Legend of a.jpg.");
    EXPECT_TRUE(state.javaRecords[0].Included);
    EXPECT_EQ(state.javaRecords[1].Name, "aa.jpg");
    EXPECT_EQ(state.javaRecords[1].Legend, "Slideshow separator: aa.jpg");
    EXPECT_FALSE(state.javaRecords[1].Included);
    EXPECT_EQ(state.javaRecords[2].Legend, "Legend of b.jpg.");
}

// Files chosen from the folder itself are passed over (and the records still
// follow the folder); a missing source is told with its name.
TEST_F(PictureFilesLogicTest, ImportPassesOverTheFolderItselfAndTellsFailures) {
    load({"a.jpg"}, {"a.jpg", "b.jpg"});
    const ArrivalReport r = ImageFiles_ImportNew(state, {folder + "b.jpg", folders.root() + "/gone.jpg"});
    EXPECT_EQ(r.alreadyThere, QStringList{"b.jpg"});
    EXPECT_TRUE(r.stored.isEmpty());
    ASSERT_EQ(r.failed.size(), 1);
    EXPECT_TRUE(r.failed[0].startsWith("gone.jpg: "));
    ASSERT_EQ(r.report.messages.size(), 1);
    EXPECT_EQ(r.report.messages[0].title, " FILES NOT IMPORTED !");
    EXPECT_EQ(state.imageFiles.texts(), (QStringList{"a.jpg", "b.jpg"}));
}

TEST(NewSlideshowPlace, ByThePartsOfThePath) {
    const struct {
        const char* folder;
        NewSlideshowPlace place;
    } cases[] = {
        {"/w/site/slideshow", NewSlideshowPlace::SlideshowFolder},
        {"/w/site/slideshow/", NewSlideshowPlace::SlideshowFolder},
        {"/w/site/slideshow/Summer", NewSlideshowPlace::InsideSlideshow},
        {"/w/site/slideshow/Summer/_layout", NewSlideshowPlace::InsideSlideshow},
        {"/w/site/slideshows", NewSlideshowPlace::Elsewhere}, // a name that only contains the word
        {"/w/site/Slideshow", NewSlideshowPlace::Elsewhere},
        {"/home/ann", NewSlideshowPlace::Elsewhere},
    };
    for (const auto& c : cases)
        EXPECT_EQ(newSlideshowPlace(c.folder), c.place) << c.folder;
}

TEST(NewSlideshowTitle, OneFolderBelowItsParent) {
    EXPECT_EQ(correctedTitle("  Bl\u00E5b\u00E6r (2) "), "Blaabaer -2-");
    EXPECT_EQ(correctedTitle("../x"), "..x");
    for (const char* bad : {"", "..", ".", ".x", "a/b", "a\\b"})
        EXPECT_FALSE(titleMakesOneFolder(bad)) << bad;
    EXPECT_TRUE(titleMakesOneFolder("Summer 2026"));
    EXPECT_EQ(titleTarget("/w/site/slideshow", " Summer "), "/w/site/slideshow/Summer/");
    EXPECT_EQ(targetShown("123456789"), "...456789");
    EXPECT_TRUE(titleRefusesCharacter(u'#'));
    EXPECT_TRUE(titleRefusesCharacter(u'\\'));
    EXPECT_FALSE(titleRefusesCharacter(u'-'));
    EXPECT_EQ(refusedCharacterStatus(u'#'), " This character is NOT allowed in a slideshow Title : \" # \"");
}

TEST(NewSlideshowPage, PlaceholdersAreFilledWhateverTheirCase) {
    const QString page =
        QString::fromUtf16(u"<title>\u00A7slideshowtitle\u00A7</title>\u00A7ProtectedInfo\u00A7"
                           u"<h2>\u00A7PageSubTitle\u00A7</h2>\u00A7IEcss\u00A7");
    EXPECT_EQ(fillPagePlaceholders(page),
              "<title>Enter: Slideshow Title</title><h2>Enter: Slideshow Subtitle</h2>_layout/ie.css");
}

// The folder is made with every template in it; a folder that exists already
// (a slideshow or not) is refused and nothing is written into it.
TEST(NewSlideshowFolder, MadeWithItsTemplatesAndNeverOverAnExistingOne) {
    UserFolders folders;
    testing_support::DialogScript dialogs;
    dialogs.services().setProgramFolder(testing_support::binFolder());
    const QString site = folders.root() + "/slideshow/";
    QDir().mkpath(site + "Old");
    testing_support::writeFile(site + "Old/_jas.js", "mine");

    const NewFolderReport old = createSlideshowFolder(dialogs.services(), site + "Old/");
    EXPECT_FALSE(old.ok);
    ASSERT_EQ(old.report.messages.size(), 1);
    EXPECT_EQ(old.report.messages[0].title, " ERROR !");
    EXPECT_EQ(UserFolders::readAll(site + "Old/_jas.js"), "mine");
    EXPECT_FALSE(QFileInfo::exists(site + "Old/_layout"));

    const NewFolderReport made = createSlideshowFolder(dialogs.services(), site + "New/");
    EXPECT_TRUE(made.ok);
    EXPECT_TRUE(made.report.isEmpty());
    for (const char* f :
         {"_jas.php", "_jas.js", "_layout/ie.css", "_layout/fonts.css", "_layout/background_gradient.jpg",
          "_layout/jas_1-col.css", "_layout/jas_7-col.css"})
        EXPECT_TRUE(QFileInfo(site + "New/" + f).isFile()) << f;
    EXPECT_EQ(UserFolders::readAll(site + "New/_jas.php"),
              UserFolders::readAll(testing_support::binFolder() + "/css/jasphp.txt"));

    // a parent that is missing is not made on the way
    EXPECT_FALSE(createSlideshowFolder(dialogs.services(), site + "no/such/").ok);
    EXPECT_FALSE(QFileInfo::exists(site + "no"));

    // a template that is missing ends the step and says which
    dialogs.services().setProgramFolder(folders.root() + "/nowhere");
    const NewFolderReport missing = createSlideshowFolder(dialogs.services(), site + "Third/");
    EXPECT_FALSE(missing.ok);
    ASSERT_EQ(missing.report.messages.size(), 1);
    EXPECT_EQ(missing.report.messages[0].title, " SLIDESHOW NOT CREATED !");
    EXPECT_TRUE(missing.report.messages[0].text.contains("jasphp.txt"));
}
