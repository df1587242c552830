/*
 * Follows a slideshow project through opening, editing in memory, saving and opening again, and
 * compares lists, records, status texts and file bytes at each stage. Opening decodes the script
 * into a file list and legend records and keeps backups; saving builds the legend block from them
 * and writes the script, the page and the index files. Several tests take away a template, a style
 * file or a picture and check which messages appear and that no data file is changed. The later
 * ones check that the legend block and the saved files are made again only when something they
 * depend on has changed.
 */
#include "tests/quorrel/project/SlideshowFixture.h"

#include "common/TextFile.h"
#include "quorrel/project/ProjectOpen.h"
#include "quorrel/project/ProjectSave.h"
#include "quorrel/project/Protection.h"
#include "quorrel/project/Templates.h"
#include "quorrel/project/TextFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <functional>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

using namespace quorrel;
using common::MsgAnswer;

namespace {
// Puts each record into one string, such as "a.jpg=in:One.", so that a whole set can be compared
// at once. The strings follow the order of the records, which is by name and not the order in the
// script.
QStringList legends(const QuorrelState& s) {
    QStringList out;
    for (const JavaFileRecord& r : s.javaRecords)
        out << r.Name + "=" + (r.Included ? "in:" : "out:") + r.Legend;
    return out;
}
// A picture in the folder that the script does not mention still gets a record, and this text
// stands as its legend.
const QString kNotIncluded = "This image is NOT included in the Slideshow..!";
} // namespace

TEST_F(ProjectTest, OpensASlideshowIntoListsRecordsAndValues) {
    // The entries are deliberately not in alphabetical order, to tell the script's order (c, a)
    // from the name order of the records (a, b, c).
    const QString folder = makeSlideshow("Summer", {"a.jpg", "b.jpg", "c.jpg"},
                                         {entryLine("c.jpg", "Sk&aelig;rg&aring;rd at   dusk"),
                                          entryLine("a.jpg", "Morning &#233;t&#233;", true)});
    const QByteArray jsBefore = bytes(folder + "_jas.js");
    ASSERT_TRUE(openHealthy(folder));

    EXPECT_EQ(state.projectState(), ProjectState::Loaded);
    EXPECT_EQ(state.javaFiles.texts(), (QStringList{"c.jpg", "a.jpg"}));
    // Opening decodes the entities, reduces a run of blanks to one and adds a full stop, so
    // "Sk&aelig;rg&aring;rd at   dusk" becomes one clean sentence of text.
    EXPECT_EQ(legends(state), (QStringList{"a.jpg=in:Morning \u00E9t\u00E9.", "b.jpg=out:" + kNotIncluded,
                                           "c.jpg=in:Sk\u00E6rg\u00E5rd at dusk."}));
    // the files the slideshow does not use are the highlighted ones
    EXPECT_EQ(state.imageFiles.selectedIndexes(), QList<int>{1});
    // The counts must add up: 3 files in the folder, 2 of them in the script and 1 left over.
    EXPECT_EQ(state.InfoLine.text(), " IMAGE FILES: Total = 3    In JavaScript = 2  Not Included = 1");
    // A project counts as modified straight after it is opened, and a successful save clears this.
    EXPECT_TRUE(state.SlideshowModified);

    const ProjectValues& v = state.values;
    EXPECT_EQ(v.DisplayInterval, "2000");
    EXPECT_EQ(v.NumberOfColumns, 1);
    EXPECT_FALSE(v.Protected);
    // These values keep the blank in front of the text.
    EXPECT_EQ(v.txtReplace[0], " Summer");
    EXPECT_EQ(v.txtReplace[1], " By the lake");
    EXPECT_EQ(v.txtReplace[2], " \u00A9 Ann");
    EXPECT_EQ(v.txtReplace[3], " jas_1-col.css");
    EXPECT_EQ(v.BackgroundGradientImageJpg, "gradient.jpg");
    EXPECT_EQ(v.BackgroundGradientJpg, "background_gradient.jpg");
    EXPECT_EQ(v.LegendWidthValue, "710px");
    EXPECT_EQ(v.LegendLeftValue, "172px");
    EXPECT_EQ(v.NavigationColorHexValue, "#FFFF00");
    EXPECT_EQ(v.MaximumImageHeight, "780px");

    // The backup is compared with the bytes read before the open, so a script changed during the
    // open would show.
    EXPECT_EQ(bytes(folder + "_jas.js_old"), jsBefore);
    EXPECT_TRUE(QFileInfo::exists(folder + "_jas.php_old"));
    EXPECT_EQ(state.ss.Path, folder);
    EXPECT_EQ(state.ss.LayoutPath, folder + "_layout/");
}

TEST_F(ProjectTest, SaveWritesTheFilesByteForByte) {
    const QString folder =
        makeSlideshow("Lake", {"a.jpg", "B.Jpg", "c.jpg"},
                      {entryLine("c.jpg", "&copy; Ann, at the &aelig; lake"),
                       entryLine("B.Jpg", "Mixed case name"), entryLine("a.jpg", "Last", true)});
    ASSERT_TRUE(openHealthy(folder));
    // the last entry's file goes away before the save
    ASSERT_TRUE(QFile::remove(folder + "a.jpg"));
    // The entry whose picture has just been removed is left out without a message, so only two of
    // the three are expected below.
    ASSERT_TRUE(SlideShowProject_Save(state));
    EXPECT_FALSE(state.SlideshowModified);
    EXPECT_EQ(state.InfoLine.text(), " The slideshow project was successfully saved...");

    // each entry ends in the picture's width and height (16 x 12) after its third element
    auto sized = [](QString line) { return line.replace("\", \"\"]", "\", \"\", 16, 12]"); };
    // The entities decoded at the open are written back as entities, and the legends now carry the
    // full stop they were given.
    const QString block = sized(entryLine("c.jpg", "&copy; Ann, at the &aelig; lake.")) + "\r\n" +
                          sized(entryLine("B.Jpg", "Mixed case name.")) + "\r\n";
    QString left = templateText("js_left.txt");
    // The save turns this call into a comment, which is the one change it makes to the left
    // template.
    left.replace("\t\tthis.stopSlideshow();", "\t\t//this.stopSlideshow();//Disable replay");
    const QString expected = left + "\r\n" + block + "\r\n" + templateText("js_right.txt") + "\r\n";
    // Latin-1 maps each byte to exactly one character, so equal strings mean equal bytes.
    EXPECT_EQ(QString::fromLatin1(bytes(folder + "_jas.js")), expected);

    // the page keeps its entities; index files come from the templates
    const QString page = QString::fromLatin1(bytes(folder + "_jas.php"));
    EXPECT_TRUE(page.contains("\r\n&copy; Ann\r\n"));
    EXPECT_TRUE(page.startsWith("<!DOCTYPE html>\r\n"));
    EXPECT_EQ(bytes(folder + "index.htm"), bytes(templatePath(state.services(), "index.htm")));
    EXPECT_EQ(bytes(folder + "index.php"), bytes(templatePath(state.services(), "index.php")));

    // saved again, nothing changes; opened again, the same slideshow
    const QByteArray first = bytes(folder + "_jas.js");
    // A second save must not add another full stop, another size or another comment sign.
    ASSERT_TRUE(SlideShowProject_Save(state));
    EXPECT_EQ(bytes(folder + "_jas.js"), first);
    // The lists are emptied first, so what is compared next can only have come from the saved
    // files.
    state.clearJavaData();
    ASSERT_TRUE(openHealthy(folder));
    EXPECT_EQ(state.javaFiles.texts(), (QStringList{"c.jpg", "B.Jpg"}));
    EXPECT_EQ(legends(state),
              (QStringList{"B.Jpg=in:Mixed case name.", "c.jpg=in:\u00A9 Ann, at the \u00E6 lake."}));
}

// While a save makes the page's pictures the status line counts them, from
// none to all, and the bar ends with the save; a save with nothing to make
// counts nothing.
TEST_F(ProjectTest, SaveCountsThePagePicturesOnTheStatusLine) {
    // Three pictures without page versions give the save something to count.
    const QString folder = makeSlideshow(
        "Count", {"a.jpg", "b.jpg", "c.jpg"},
        {entryLine("a.jpg", "One"), entryLine("b.jpg", "Two"), entryLine("c.jpg", "Three", true)});
    ASSERT_TRUE(openHealthy(folder));
    // Each signal carries the number done and the total, so the start is {0, 3}, the finish {3,
    // 3}, and {0, 0} takes the bar away.
    QSignalSpy progress(&state.InfoLine, &common::StatusLine::progressChanged);
    QStringList texts;
    QObject::connect(&state.InfoLine, &common::StatusLine::textChanged,
                     [&texts](const QString& text) { texts << text; });
    ASSERT_TRUE(SlideShowProject_Save(state));
    // The later checks look at the first, the last but one and the last signal, so at least three
    // must exist; how many come between is left open.
    ASSERT_GE(progress.size(), 3);
    EXPECT_EQ(progress.first(), (QList<QVariant>{0, 3}));
    EXPECT_EQ(progress.at(progress.size() - 2), (QList<QVariant>{3, 3}));
    EXPECT_EQ(progress.last(), (QList<QVariant>{0, 0}));
    EXPECT_TRUE(texts.contains(" Making page pictures: 0 of 3"));
    EXPECT_TRUE(texts.contains(" Making page pictures: 3 of 3"));
    EXPECT_EQ(state.InfoLine.text(), " The slideshow project was successfully saved...");
    EXPECT_EQ(state.InfoLine.progressTotal(), 0);

    // Both records are emptied so that what follows belongs to the second save alone, which finds
    // the pictures already made.
    progress.clear();
    texts.clear();
    ASSERT_TRUE(SlideShowProject_Save(state));
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_FALSE(texts.join(u'|').contains("Making page pictures")) << texts.join(u'|').toStdString();
}

TEST_F(ProjectTest, EmptyImagesArrayGivesEveryFileADummyLegend) {
    const QString folder = makeSlideshow("Empty", {"x.jpg", "y.gif"}, {});
    showFolder(folder);
    // The spy is set up before the open because the colour is requested while the project is being
    // loaded and repaired.
    QSignalSpy colours(&state, &QuorrelState::listColorRequested);
    dialogs->expect(" LEGENDS CORRUPT! ", MsgAnswer::Ok,
                    "Figure legends are corrupt or missing.\n\nAdding dummy legends to the slideshow...");
    dialogs->expect(" ANALYSING SYSTEM FILES ! ", MsgAnswer::Ok);
    dialogs->expect(" SYSTEM FILES OK !", MsgAnswer::Ok);
    ASSERT_TRUE(SlideShowProject_Open(state, folder));
    ASSERT_TRUE(JavaScript_FillList(state));
    EXPECT_EQ(state.javaFiles.texts(), (QStringList{"x.jpg", "y.gif"}));
    // With no legends in the script, each picture in the folder is taken into the slideshow with
    // the word "legend" and a full stop.
    EXPECT_EQ(legends(state), (QStringList{"x.jpg=in:legend.", "y.gif=in:legend."}));
    ASSERT_GE(colours.size(), 2);
    // The first colour requested must be the one that marks a repaired list.
    EXPECT_EQ(colours.at(0).at(0).value<QRgb>(), colors::RepairedRed);
}

TEST_F(ProjectTest, EntriesWithInvalidNamesOrMissingFilesAreDropped) {
    // The first name has a comma and is invalid, the second has no file, and B.JPG repeats b.jpg,
    // since names are compared without regard to case. Of the duplicates the first is kept.
    const QString folder = makeSlideshow(
        "Drops", {"a.jpg", "b.jpg"},
        {entryLine("a,b.jpg", "comma"), entryLine("gone.jpg", "no file"), entryLine("b.jpg", "kept"),
         entryLine("B.JPG", "duplicate in another case"), entryLine("a.jpg", "also kept", true)});
    showFolder(folder);
    dialogs->expect(" ANALYSING SYSTEM FILES ! ", MsgAnswer::Ok);
    dialogs->expect(" SYSTEM FILES OK !", MsgAnswer::Ok);
    // Only one such message is queued, so the entry without a file and the duplicate have to drop
    // out silently.
    dialogs->expect(" INVALID FILE TITLE !", MsgAnswer::Ok); // while the list is filled
    ASSERT_TRUE(SlideShowProject_Open(state, folder));
    ASSERT_TRUE(JavaScript_FillList(state));
    EXPECT_EQ(state.javaFiles.texts(), (QStringList{"b.jpg", "a.jpg"}));
    EXPECT_EQ(legends(state), (QStringList{"a.jpg=in:also kept.", "b.jpg=in:kept."}));
}

TEST_F(ProjectTest, MissingScriptTemplateEndsInTheFatalRepairMessages) {
    // The slideshow itself is healthy, so the failure can come only from the template that is left
    // out below.
    const QString folder = makeSlideshow("NoTemplate", {"a.jpg"}, {entryLine("a.jpg", "x", true)});
    // a program folder whose templates lack js_left.txt
    const QString program = folders.root() + "/program";
    QDir().mkpath(program + "/css");
    for (const QString& f : QDir(templateFolder(state.services())).entryList(QDir::Files))
        if (f != "js_left.txt")
            QFile::copy(templateFolder(state.services()) + "/" + f, program + "/css/" + f);
    dialogs.services().setProgramFolder(program);
    showFolder(folder);
    // The request to close the program is recorded as a signal, which lets the test go on and
    // count it.
    QSignalSpy closing(&state, &QuorrelState::closeProgramRequested);
    dialogs->expect("", MsgAnswer::Ok, "     Error: Unable to find js_left.txt");
    dialogs->expect(" ANALYSING SYSTEM FILES ! ", MsgAnswer::Ok);
    // The missing js_left.txt is enough to have both blocks reported empty, although js_right.txt
    // was copied.
    dialogs->expect(
        " FATAL ERROR(S): INVALID JAVASCRIPT !", MsgAnswer::Ok,
        "The following errors were detected:\n\nThe Left Javascript block is empty.\nThe Right Javascript "
        "block is empty.\n\nThe Debug options "
        "of the slideshow program may help you identify the possible cause(s) of the javascript "
        "failure...");
    dialogs->expect(" FATAL ERRORS - UNABLE TO REPAIR !", MsgAnswer::Ok);
    EXPECT_FALSE(SlideShowProject_Open(state, folder));
    // The program folder is set back once the open has failed, so the calls after this use the
    // full set of templates again.
    dialogs.services().setProgramFolder(testing_support::binFolder());
    EXPECT_EQ(closing.size(), 1);
    EXPECT_FALSE(state.SlideshowModified);
}

TEST_F(ProjectTest, MissingStyleFileIsReportedAndTheSaveRefused) {
    const QString folder = makeSlideshow("NoStyle", {"a.jpg"}, {entryLine("a.jpg", "x", true)});
    ASSERT_TRUE(QFile::remove(folder + "_layout/jas_1-col.css"));
    showFolder(folder);
    // The missing style file is reported first, and the open then goes on and succeeds without a
    // style text.
    dialogs->expect(" FATAL ERROR !", MsgAnswer::Ok,
                    "Unable to locate the: \n\n" + folder + "_layout/jas_1-col.css");
    dialogs->expect(" ANALYSING SYSTEM FILES ! ", MsgAnswer::Ok);
    dialogs->expect(" SYSTEM FILES OK !", MsgAnswer::Ok);
    ASSERT_TRUE(SlideShowProject_Open(state, folder));
    ASSERT_TRUE(JavaScript_FillList(state));
    dialogs.verify();
    EXPECT_TRUE(state.ss.CSStext.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder + "_layout/jas_1-col.css")); // nothing written in its place

    // the save check finds it missing: the save refuses, the program goes on and nothing is touched
    const QByteArray js = bytes(folder + "_jas.js"), php = bytes(folder + "_jas.php");
    dialogs->expect(" FATAL ERROR !", MsgAnswer::Ok,
                    "Unable to locate the: \n\n" + folder + "_layout/jas_1-col.css");
    // The save announces the missing file and then asks; with Cancel as the answer it gives up.
    dialogs->expect(" SLIDESHOW NOT SAVED !", MsgAnswer::Cancel);
    EXPECT_FALSE(SlideShowProject_Save(state));
    dialogs.verify();
    EXPECT_FALSE(state.ProgramEnding);
    EXPECT_EQ(bytes(folder + "_jas.js"), js);
    EXPECT_EQ(bytes(folder + "_jas.php"), php);
    // A save that goes through creates the index files, so their absence shows that this one
    // stopped before writing them.
    EXPECT_FALSE(QFileInfo::exists(folder + "index.htm"));
}

TEST_F(ProjectTest, FatalSaveCheckNamesTheMissingParts) {
    const QString folder = makeSlideshow("Fatal", {"a.jpg"}, {entryLine("a.jpg", "x", true)});
    ASSERT_TRUE(openHealthy(folder));
    const QByteArray js = bytes(folder + "_jas.js");
    // Only the text in memory is emptied. The page on disk is intact, so the save has to judge
    // what it is about to write.
    state.ss.PHPtext.clear();
    dialogs->expect(" SLIDESHOW NOT SAVED !", MsgAnswer::Ok);
    EXPECT_FALSE(SlideShowProject_Save(state));
    ASSERT_EQ(dialogs->shown().size(), 1);
    const QString text = dialogs->shown().first().text;
    dialogs.verify();
    // The message gives the reason first and then numbers the parts with their sizes, where 0
    // marks the empty one.
    EXPECT_TRUE(text.startsWith("The slideshow was not saved:\n\n - the page _jas.php is empty\n\n"
                                "One or more of the slideshow data files:\n\n1. ss.jsLeftBlock = "));
    EXPECT_TRUE(text.contains("\n4. ss.PHPtext php file = 0\n"));
    // The length of the style text depends on the template, so any number but zero is accepted.
    EXPECT_TRUE(QRegularExpression("\n5. ss.CSStext css file = [1-9][0-9]*\n").match(text).hasMatch());
    EXPECT_TRUE(text.contains("\n6. Java File List = 1 files\nare missing or empty\n\n"));
    EXPECT_EQ(bytes(folder + "_jas.js"), js);
}

TEST_F(ProjectTest, EmptyLegendBlockIsNotSaved) {
    const QString folder = makeSlideshow("Gone", {"a.jpg"}, {entryLine("a.jpg", "x", true)});
    ASSERT_TRUE(openHealthy(folder));
    const QByteArray js = bytes(folder + "_jas.js");
    // Entries whose picture is gone are left out, and as this is the only one the legend block
    // comes out empty.
    ASSERT_TRUE(QFile::remove(folder + "a.jpg"));
    dialogs->expect(" EMPTY JAVA TEXT BLOCK !", MsgAnswer::Ok,
                    "WARNING: The Java legend text block is empty!     \n\nUnable to save a slideshow "
                    "without content.     ");
    EXPECT_FALSE(SlideShowProject_Save(state));
    dialogs.verify();
    // The project stays modified after the refusal, so the changes still count as unsaved.
    EXPECT_TRUE(state.SlideshowModified);
    EXPECT_EQ(state.InfoLine.text(), " Error! The slideshow project was not saved...");
    EXPECT_EQ(bytes(folder + "_jas.js"), js);
}

TEST_F(ProjectTest, SecondOpenBacksUpTheFilesAsTheyAreThen) {
    const QString folder = makeSlideshow("Twice", {"a.jpg"}, {entryLine("a.jpg", "x", true)});
    ASSERT_TRUE(openHealthy(folder));
    ASSERT_TRUE(SlideShowProject_Save(state));
    // The save added picture sizes to the script, so these bytes differ from those backed up by
    // the first open, and the second open has to replace that backup.
    const QByteArray saved = bytes(folder + "_jas.js");
    ASSERT_TRUE(openHealthy(folder));
    EXPECT_EQ(bytes(folder + "_jas.js_old"), saved);
    EXPECT_EQ(bytes(folder + "_jas.php_old"), bytes(folder + "_jas.php"));
}

TEST_F(ProjectTest, AnOpenReadsTheProtectionAndNeverWritesThePage) {
    // the page on disk stays byte for byte what it was, protected or not, and no question is asked
    for (const bool isProtected : {true, false}) {
        SCOPED_TRACE(isProtected);
        Page page;
        page.protectedPage = isProtected;
        const QString folder =
            makeSlideshow(isProtected ? "Locked" : "Open", {"a.jpg"}, {entryLine("a.jpg", "x", true)}, page);
        const QByteArray before = bytes(folder + "_jas.php");
        ASSERT_TRUE(openHealthy(folder));
        // The setting is read from the page itself, and the matching text is put in its place
        // among the values.
        EXPECT_EQ(state.values.Protected, isProtected);
        EXPECT_EQ(state.values.txtReplace[7], protectionText(isProtected));
        EXPECT_EQ(bytes(folder + "_jas.php"), before);
        // and a save keeps the one include the page had
        ASSERT_TRUE(SlideShowProject_Save(state));
        const QString saved = QString::fromLatin1(bytes(folder + "_jas.php"));
        // A count shows both mistakes, an include that was lost and one that was added a second
        // time.
        EXPECT_EQ(saved.count("login.txt"), isProtected ? 1 : 0);
        EXPECT_EQ(saved.startsWith(kProtectionMarker + "<!DOCTYPE html>"), isProtected);
        // The second pass opens another slideshow and must not start from the lists of the first.
        state.clearJavaData();
    }
}

namespace {
using testing_support::writeFile;

// Sets a fixed modification time, so the date text expected in the block is known beforehand. The
// file is opened for reading and writing because write access alone would empty it.
bool stamp(const QString& path, const QDateTime& when) {
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(when, QFileDevice::FileModificationTime);
}
} // namespace

// The legend block is made again only when something it holds changed:
// after each change it is what a first build gives, and it shows the change.
TEST_F(ProjectTest, TheLegendBlockFollowsEveryChangeItHolds) {
    const QString folder = makeSlideshow("Memo", {"a.jpg", "b.jpg"},
                                         {entryLine("a.jpg", "One"), entryLine("b.jpg", "Two", true)});
    ASSERT_TRUE(openHealthy(folder));
    // Builds the block as if for the first time by setting the memo aside, then puts the memo
    // back. The remembered state under test is therefore the same after the comparison as before
    // it.
    const auto fresh = [this] {
        const auto kept = state.legendBlockMemo;
        state.legendBlockMemo.reset();
        const QString block = JavaScript_BuildLegendBlock(state);
        state.legendBlockMemo = kept;
        return block;
    };
    QString block = JavaScript_BuildLegendBlock(state);
    // Nothing has changed since the first build, so the second must give the same text.
    EXPECT_EQ(JavaScript_BuildLegendBlock(state), block);
    // The cases run in order on one folder, and later ones build on earlier ones: the Elsewhere
    // folder made for the link is used again for the second name.
    const struct {
        const char* change;
        std::function<void()> make;
        const char* shown; // in the block afterwards
    } cases[] = {
        {"a legend edited", [this] { state.javaRecords[0].Legend = "Changed"; }, "Changed"},
        {"the list turned round",
         [this] {
             state.javaFiles.setTexts({"b.jpg", "a.jpg"});
         },
         "[\"b.jpg\""},
        {"a picture replaced by a larger one",
         [&] {
             // The size differs from the 16 x 12 of the fixture's pictures, so the numbers in the
             // block show that the new file was read.
             QImage larger(40, 30, QImage::Format_RGB32);
             larger.fill(Qt::red);
             ASSERT_TRUE(larger.save(folder + "b.jpg", "JPEG"));
         },
         ", 40, 30]"},
        {"a picture's time changed",
         [&] {
             QFile f(folder + "a.jpg");
             // Opening for appending keeps the picture's contents, so only its time changes.
             ASSERT_TRUE(f.open(QIODevice::Append));
             ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7)),
                                       QFileDevice::FileModificationTime));
         },
         "04/03/2021 05:06:07"},
        {"the font size", [this] { state.FileInfoFontSize = 13; }, "font-size:13px"},
        // changes made to the pictures' files in every way they are made: each is seen
        {"a picture replaced by another file renamed over it",
         [&] {
             writeFile(folder + "b.new", "other");
             ASSERT_TRUE(stamp(folder + "b.new", QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5))));
             // The new file is stamped before it is renamed, so its older date arrives together
             // with the name and b.jpg itself is never opened for writing.
             ASSERT_EQ(::rename(QFile::encodeName(folder + "b.new"), QFile::encodeName(folder + "b.jpg")), 0);
         },
         "02/01/2020 03:04:05"},
        {"a picture that is a link, its file changed elsewhere",
         [&] {
             QDir().mkpath(folder + "../Elsewhere");
             writeFile(folder + "../Elsewhere/a.jpg", "linked");
             ASSERT_TRUE(QFile::remove(folder + "a.jpg"));
             ASSERT_TRUE(QFile::link(folder + "../Elsewhere/a.jpg", folder + "a.jpg"));
             (void)JavaScript_BuildLegendBlock(state);
             // The block built just before already took in the link. Now only the target in the
             // other folder changes, so watching the slideshow's folder or the link alone would
             // miss it.
             ASSERT_TRUE(stamp(folder + "../Elsewhere/a.jpg", QDateTime(QDate(2019, 5, 6), QTime(7, 8, 9))));
         },
         "06/05/2019 07:08:09"},
        {"a picture with a second name elsewhere, changed by that name",
         [&] {
             ASSERT_TRUE(QFile::remove(folder + "b.jpg"));
             writeFile(folder + "b.jpg", "two names");
             ASSERT_EQ(::link(QFile::encodeName(folder + "b.jpg"),
                              QFile::encodeName(folder + "../Elsewhere/b.jpg")),
                       0);
             (void)JavaScript_BuildLegendBlock(state);
             // Both names share one file, and the change is made through the one elsewhere, so no
             // entry in the slideshow's folder is added, removed or renamed.
             ASSERT_TRUE(
                 stamp(folder + "../Elsewhere/b.jpg", QDateTime(QDate(2018, 9, 10), QTime(11, 12, 13))));
         },
         "10/09/2018 11:12:13"},
        {"a picture removed and a missing one made",
         [&] {
             state.javaFiles.setTexts({"b.jpg", "a.jpg", "c.jpg"});
             (void)JavaScript_BuildLegendBlock(state);
             // The block just built knew b.jpg and had no file for c.jpg. Both facts are now
             // reversed, so neither a remembered entry nor a remembered absence may be used again.
             ASSERT_TRUE(QFile::remove(folder + "b.jpg"));
             writeFile(folder + "c.jpg", "new");
         },
         "[\"c.jpg\""},
    };
    for (const auto& c : cases) {
        // A failed assertion inside a change leaves only that function, and the comparison below
        // still runs.
        c.make();
        // The remembered build comes first and the fresh one after it, so the result being judged
        // cannot have profited from the full rebuild.
        block = JavaScript_BuildLegendBlock(state);
        EXPECT_EQ(block, fresh()) << c.change;
        EXPECT_TRUE(block.contains(c.shown)) << c.change << ": " << block.toStdString();
    }
    // The name b.jpg is still in the list, but its file was removed in the last case.
    EXPECT_FALSE(block.contains("[\"b.jpg\""));

    // a script already written is not written again, unless its file changed meanwhile
    ASSERT_TRUE(JavaScript_Write(state));
    const QByteArray written = bytes(folder + "_jas.js");
    const QFileInfo before(folder + "_jas.js");
    ASSERT_TRUE(JavaScript_Write(state));
    EXPECT_EQ(QFileInfo(folder + "_jas.js").lastModified(), before.lastModified());
    // the file changed in place, to other bytes and to as many bytes
    for (const QByteArray& edit :
         {QByteArray("edited elsewhere"), QByteArray(written).replace("c.jpg", "x.jpg")}) {
        QFile f(folder + "_jas.js");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(edit), edit.size());
        f.close();
        // Our own text is unchanged here, so the write has to compare it with what the file now
        // holds and not rely on having written it before.
        ASSERT_TRUE(JavaScript_Write(state));
        EXPECT_EQ(bytes(folder + "_jas.js"), written);
    }
}

// A save writes only the files whose bytes change: a second save of an
// unchanged slideshow leaves every file as it was (same file, same time),
// and an edit rewrites the script.
TEST_F(ProjectTest, ASaveLeavesFilesThatHoldTheirBytes) {
    const QString folder = makeSlideshow("Again", {"a.jpg", "b.jpg"},
                                         {entryLine("a.jpg", "One"), entryLine("b.jpg", "Two", true)});
    ASSERT_TRUE(openHealthy(folder));
    ASSERT_TRUE(SlideShowProject_Save(state));
    const QStringList files = {"_jas.js", "_jas.php", "index.htm", "index.php", "_layout/jas_1-col.css"};
    // Inode, time to the nanosecond and bytes together show a rewrite of the same contents, which
    // the bytes alone would hide.
    const auto identity = [&](const QString& name) {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(folder + name).constData(), &st), 0) << name.toStdString();
        return std::make_tuple(st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, bytes(folder + name));
    };
    std::vector<decltype(identity(QString()))> before;
    for (const QString& f : files)
        before.push_back(identity(f));
    // The state before was taken after the first save, which may still have had files to make or
    // change.
    ASSERT_TRUE(SlideShowProject_Save(state));
    for (qsizetype i = 0; i < files.size(); ++i)
        EXPECT_EQ(identity(files.at(i)), before[size_t(i)]) << files.at(i).toStdString();
    state.javaRecords[0].Legend = "Changed";
    ASSERT_TRUE(SlideShowProject_Save(state));
    EXPECT_TRUE(bytes(folder + "_jas.js").contains("Changed"));
    // The edited script has a new inode, so it was put in place as a new file and not written over
    // the old one.
    EXPECT_NE(std::get<0>(identity("_jas.js")), std::get<0>(before[0]));
}

TEST_F(ProjectTest, GetLegendAndFileDates) {
    const QString folder = makeSlideshow("Legends", {"a.jpg"}, {entryLine("a.jpg", "one<br>two", true)});
    ASSERT_TRUE(openHealthy(folder));
    // The name is found without regard to case, and the legend comes back as it was cleaned at the
    // open, with the line break in capitals and a full stop.
    EXPECT_EQ(JavaScript_GetLegend(state, "A.JPG"), "one<BR>two.");
    // An unknown name gives the plain default word, without a full stop.
    EXPECT_EQ(JavaScript_GetLegend(state, "missing.jpg"), "legend");
    EXPECT_EQ(fileInfoDate(QDateTime(QDate(2022, 7, 14), QTime(18, 7, 49))), "14/07/2022 18:07:49");
    // A time of exactly midnight is left out, and only the date remains.
    EXPECT_EQ(fileInfoDate(QDateTime(QDate(2022, 7, 14), QTime(0, 0))), "14/07/2022");
}
