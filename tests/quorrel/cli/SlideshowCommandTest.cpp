// quorrel-slideshow run as a process: its exit statuses, its JSON, and the
// files of the slideshow before and after.
#include "common/Services.h"
#include "quorrel/cli/HeadlessDialogs.h"
#include "quorrel/cli/SlideshowCommands.h"
#include "tests/support/SlideshowMaker.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <gtest/gtest.h>

using testing_support::entryLine;
using testing_support::UserFolders;

namespace {

struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

// Tests build slideshows below the fixture's own folders, run the built program on them and look
// at its output and at the files. The exit status is 0 for success, 1 when check finds problems or
// save cannot do its work, and 2 when the command line is wrong or the folder has no slideshow
// that can be read.
class SlideshowCommandTest : public ::testing::Test {
protected:
    // The arguments go to the program as a list, with no shell in between, so blanks and brackets
    // in paths need no quoting. The wait is limited to a minute. EXPECT is used because ASSERT
    // cannot leave a function that returns a value.
    Result run(const QStringList& arguments) {
        QProcess p;
        p.start(testing_support::binFolder() + "/quorrel-slideshow", arguments);
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    // Callers append file names directly to the returned path, so they rely on its trailing slash.
    QString make(const QString& title, const QStringList& images, const QStringList& entries) {
        return testing_support::makeSlideshow(folders.root() + "/site/" + title, images, entries);
    }
    // every file below the folder with its bytes
    static QMap<QString, QByteArray> snapshot(const QString& folder) {
        // Keys are relative paths and only files are listed, so an added, removed, renamed or
        // changed file makes two snapshots differ, but an empty folder does not.
        QMap<QString, QByteArray> files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(QDir(folder).relativeFilePath(path), UserFolders::readAll(path));
        }
        return files;
    }
    static void append(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(bytes);
    }
    UserFolders folders;
};

} // namespace

// The entries cover a picture that is there, and gone.jpg, which has no file and stays in the list
// as not included; spare.jpg is a file without an entry and is listed as unused. Legends come out
// in a normal form: Second<br>line is given back with a capital BR and a closing full stop.
TEST_F(SlideshowCommandTest, ShowPrintsTheSlideshowAsJsonAndChangesNothing) {
    const QString folder = make("Lake", {"a.jpg", "b.jpg", "spare.jpg"},
                                {entryLine("b.jpg", "Second<br>line"), entryLine("gone.jpg", "Missing"),
                                 entryLine("a.jpg", "First", true)});
    const auto before = snapshot(folder);
    const Result r = run({"show", folder});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(snapshot(folder), before);

    QJsonParseError error;
    const QJsonObject show = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    // Stops here on bad JSON, since the empty object it leaves would make the later checks fail
    // for the wrong reason.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    EXPECT_EQ(show["title"].toString(), "Summer");
    EXPECT_EQ(show["columns"].toInt(), 1);
    EXPECT_EQ(show["interval"].toInt(), 2000);
    EXPECT_FALSE(show["protected"].toBool());
    const QJsonArray entries = show["entries"].toArray();
    ASSERT_EQ(entries.size(), 3);
    const struct {
        const char* name;
        const char* legend;
        bool included;
    } expected[] = {
        {"b.jpg", "Second<BR>line.", true}, {"gone.jpg", "Missing.", false}, {"a.jpg", "First.", true}};
    for (int i = 0; i < 3; ++i) {
        const QJsonObject e = entries[i].toObject();
        EXPECT_EQ(e["name"].toString(), expected[i].name);
        EXPECT_EQ(e["legend"].toString(), expected[i].legend);
        EXPECT_EQ(e["included"].toBool(), expected[i].included);
    }
    EXPECT_EQ(show["unused"].toArray(), QJsonArray{"spare.jpg"});
    const QJsonArray messages = show["messages"].toArray();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages[0].toObject()["title"].toString(), " ANALYSING SYSTEM FILES ! ");
}

// The second folder combines several faults: lost.jpg has an entry but no file, x,y.jpg is a name
// that is refused, b(1).jpg is a file name the page cannot carry, and one entry is broken over two
// lines. Problems give status 1, not 2, because the check itself could be carried out.
TEST_F(SlideshowCommandTest, CheckNamesEachProblemAndChangesNothing) {
    const QString clean = make("Clean", {"a.jpg"}, {entryLine("a.jpg", "Fine", true)});
    Result r = run({"check", clean});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.endsWith(": no problems\n"));

    const QString folder =
        make("Troubled", {"a.jpg", "b(1).jpg"},
             {entryLine("a.jpg", "Fine"), entryLine("lost.jpg", "Gone"), entryLine("x,y.jpg", "Refused"),
              "[\"half.jpg\",", "\"an entry broken by hand\"]"});
    append(folder + "_layout/jas_3-col.css", "/* a customised style file, well over ten bytes */\r\n");
    const auto before = snapshot(folder);
    r = run({"check", folder});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_EQ(snapshot(folder), before);
    for (const char* problem :
         {"missing picture: lost.jpg\n", "refused name in _jas.js: x,y.jpg\n",
          "picture the page cannot carry: b(1).jpg\n", "line of _jas.js not read: [\"half.jpg\",\n",
          "style files differ from the templates"})
        EXPECT_TRUE(r.out.contains(problem)) << problem << "\n" << r.out.toStdString();
    EXPECT_TRUE(r.out.endsWith(": 6 problem(s)\n")) << r.out.toStdString();
}

TEST_F(SlideshowCommandTest, SaveRebuildsTheScriptAndReplacesStyleFilesOnlyWhenAsked) {
    // an entry of an older version: no file information, a lone backslash
    const QString folder = make("Old", {"a.jpg", "b.jpg"},
                                {"[\"a.jpg\",\"C:\\\\photos\\\\a\"],", entryLine("b.jpg", "Second", true)});
    append(folder + "_layout/jas_1-col.css", "/* mine, and more than ten bytes */\r\n");
    const QByteArray js = UserFolders::readAll(folder + "_jas.js");
    const QByteArray mine = UserFolders::readAll(folder + "_layout/jas_1-col.css");
    const QByteArray three = UserFolders::readAll(folder + "_layout/jas_3-col.css");

    Result r = run({"save", folder});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("saved, 2 picture(s)"));
    EXPECT_TRUE(r.out.contains("style files differ from the templates; kept"));
    EXPECT_EQ(UserFolders::readAll(folder + "_jas.js_old"), js);
    // The doubled backslashes in the script stand for single ones. They must come back doubled
    // once, not twice, while the legend gains a full stop and the file information.
    const QByteArray saved = UserFolders::readAll(folder + "_jas.js");
    EXPECT_TRUE(
        saved.contains("[\"a.jpg\",\"C:\\\\photos\\\\a.<br><font style='font-size:10px'><i>FileInfo: "));
    EXPECT_TRUE(QFile::exists(folder + "index.htm"));
    EXPECT_TRUE(UserFolders::readAll(folder + "_layout/jas_1-col.css")
                    .contains("/* mine, and more than ten bytes */"));
    EXPECT_FALSE(QFile::exists(folder + "_layout/jas_1-col.css_old"));

    // a second save gives the same script
    r = run({"save", folder});
    // Saving must be repeatable: the file information, the full stop and the escaping of
    // backslashes may not be added a second time.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(UserFolders::readAll(folder + "_jas.js"), saved);

    r = run({"save", folder, "--repair"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("style files replaced by the templates"));
    // The _old copy holds the bytes from before the first save, and the new file equals the
    // template beside the program.
    EXPECT_EQ(UserFolders::readAll(folder + "_layout/jas_3-col.css_old"), three);
    EXPECT_EQ(UserFolders::readAll(folder + "_layout/jas_3-col.css"),
              UserFolders::readAll(testing_support::binFolder() + "/css/jas_3-col.css"));
    // Only the first 40 bytes are compared here, and the added text alone further up, so neither
    // check asks that a plain save leaves the rest of this file untouched.
    EXPECT_TRUE(UserFolders::readAll(folder + "_layout/jas_1-col.css_old").startsWith(mine.left(40)));
    EXPECT_EQ(run({"check", folder}).exitCode, 0);
}

// A page that does not start the slideshow player shows nothing: check names
// it; save keeps it unless asked to repair; save --repair puts the current
// page in its place with the old one's title, sub-title, copyright,
// gradient, background and column count, and keeps the old one beside it.
TEST_F(SlideshowCommandTest, APageThatDoesNotStartThePlayerIsNamedAndRepaired) {
    const QString folder = make("Older", {"a.jpg"}, {entryLine("a.jpg", "First", true)});
    // Latin-1 maps each byte to one character and back, so the page can be edited as text without
    // changing its other bytes, whatever its encoding.
    QString page = QString::fromLatin1(UserFolders::readAll(folder + "_jas.php"));
    // replace() does nothing when the text is not found, so without this line the test could go on
    // with a page that still starts the player.
    ASSERT_TRUE(page.contains("<script>JaS.start();</script>"));
    page.replace("<script>JaS.start();</script>", "<script>JaS.init();</script>");
    page.replace("<title>Summer</title>", "<title>Old show</title>");
    page.replace("jas_1-col.css", "jas_4-col.css");
    page.replace("<!--Bgr=background_gradient.jpg-->", "<!--Bgr=background_gradient_blue.jpg-->");
    testing_support::writeFile(folder + "_jas.php", page.toLatin1());

    Result r = run({"check", folder});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains("the page does not start the slideshow player")) << r.out.toStdString();
    // One problem only: the different title, gradient and column count are settings, not faults.
    EXPECT_TRUE(r.out.endsWith(": 1 problem(s)\n")) << r.out.toStdString();

    r = run({"save", folder});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("the page does not start the slideshow player; kept")) << r.out.toStdString();
    EXPECT_TRUE(UserFolders::readAll(folder + "_jas.php").contains("JaS.init();"));

    // Read after the plain save, because _jas.php_old must equal the page as it stood right before
    // the repair.
    const QByteArray before = UserFolders::readAll(folder + "_jas.php");
    r = run({"save", folder, "--repair"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("replaced by the current page")) << r.out.toStdString();
    EXPECT_EQ(UserFolders::readAll(folder + "_jas.php_old"), before);
    const QByteArray repaired = UserFolders::readAll(folder + "_jas.php");
    for (const char* kept :
         {"<script>JaS.start();</script>", "<title>Old show</title>", "<h1 id=\"jas_title\">Old show</h1>",
          "\r\nBy the lake\r\n", "\r\n&copy; Ann\r\n", "@import url(\"_layout/jas_4-col.css\")",
          "<!--Bgr=background_gradient_blue.jpg-->", "charset=UTF-8", "<img id=\"jas_image\" src=\"a.jpg\""})
        EXPECT_TRUE(repaired.contains(kept)) << kept << "\n" << repaired.toStdString();
    EXPECT_FALSE(repaired.contains("JaS.init"));
    r = run({"check", folder});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
}

// A save makes the page's thumbnails in _thumbs/, by the names the script
// gives the pictures; the next save makes none; a picture that cannot be read
// gets none and is named, and the save still succeeds.
TEST_F(SlideshowCommandTest, SaveMakesThePageThumbnails) {
    const QString folder =
        make("Thumbs", {"a.jpg", "b.JPG", "c.jpg"},
             {entryLine("a.jpg", "A", false), entryLine("b.jpg", "B", false), entryLine("c.jpg", "C", true)});
    // The entry and the file name stay, but the content can no longer be read as a picture. The
    // blank after the last hex escape is needed: directly followed by the d, the escape would be
    // read as a longer number.
    testing_support::writeFile(folder + "c.jpg", "\xFF\xD8\xFF\xE0 damaged");
    Result r = run({"save", folder});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("page thumbnails: 2 made, 0 kept, 0 removed")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("no page thumbnail: c.jpg: ")) << r.out.toStdString();
    // The picture is b.JPG on disk but b.jpg in its entry, and the thumbnail follows the spelling
    // of the file. The height comes from the shape of the box: 16 * 95 / 140 is 10.86, and the
    // whole part, 10, is expected.
    for (const char* name : {"a.jpg", "b.JPG"}) {
        QImageReader thumb(folder + "_thumbs/" + name);
        EXPECT_EQ(thumb.format(), "jpeg") << name;
        // the 16 x 12 pictures are not enlarged, only cut to the 1-column layout's box of 140 x 95
        EXPECT_EQ(thumb.size(), QSize(16, 10)) << name;
    }
    EXPECT_FALSE(QFile::exists(folder + "_thumbs/c.jpg"));
    r = run({"save", folder});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("page thumbnails: 0 made, 2 kept, 0 removed")) << r.out.toStdString();
}

// The count of the page's pictures for standard error: nothing while the
// work is short; then a line a second and the last, or on a terminal a bar
// kept on one line, ten times a second at most.
TEST_F(SlideshowCommandTest, SaveProgressLinesForStandardError) {
    using namespace std::chrono_literals;
    using quorrel::cli::pictureProgressLines;
    // Each row feeds the same counts to a new progress function. Without a terminal and with one
    // quiet second, 0 and 500 ms give nothing, 1000 ms gives the first line, 1050 and 1500 ms come
    // less than a second after it, 2000 ms gives the next, and the final count is written at 2050
    // ms although only 50 ms have passed. On a terminal the gap is 100 ms, so 1500 ms gets a line
    // too. The bar is 30 marks wide: 3 of 10 fills 9.
    const struct {
        bool terminal;
        std::chrono::milliseconds quiet;
        QStringList lines;
    } cases[] = {
        {false, 1h, {}},
        {false,
         1s,
         {"Making page pictures: 3 of 10", "Making page pictures: 6 of 10",
          "Making page pictures: 10 of 10"}},
        {true,
         1s,
         {"\rMaking page pictures: [#########                     ] 3 of 10",
          "\rMaking page pictures: [###############               ] 5 of 10",
          "\rMaking page pictures: [##################            ] 6 of 10",
          "\rMaking page pictures: [##############################] 10 of 10"}},
    };
    // the counts as they come, at these times after the start
    const std::pair<std::chrono::milliseconds, int> counts[] = {
        {0ms, 0}, {500ms, 2}, {1000ms, 3}, {1050ms, 4}, {1500ms, 5}, {2000ms, 6}, {2050ms, 10}};
    for (const auto& c : cases) {
        QStringList lines;
        std::chrono::steady_clock::time_point now{};
        // The clock reads the variable now through a reference, so the test sets the time without
        // waiting. Both now and lines must outlive the function made here.
        const auto count = pictureProgressLines([&lines](const QString& line) { lines << line; }, c.terminal,
                                                c.quiet, [&now] { return now; });
        for (const auto& [at, done] : counts) {
            now = std::chrono::steady_clock::time_point{} + at;
            count(done, 10);
        }
        EXPECT_EQ(lines, c.lines) << c.terminal;
    }

    // through a save run in this process (standard error is not a terminal here)
    const QString folder =
        make("Progress", {"a.jpg", "b.jpg"}, {entryLine("a.jpg", "A", false), entryLine("b.jpg", "B", true)});
    // Declared before services, which is given its address, so that it is destroyed after it.
    quorrel::cli::HeadlessDialogs dialogs;
    common::Services services(&dialogs);
    QStringList lines;
    const auto collect = [&lines](const QString& line) { lines << line; };
    auto o = quorrel::cli::saveSlideshow(services, folder, false, collect, 0ms);
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last(), "Making page pictures: 2 of 2");
    // nothing to make, nothing said; and a short save says nothing either
    lines.clear();
    o = quorrel::cli::saveSlideshow(services, folder, false, collect, 0ms);
    EXPECT_TRUE(lines.isEmpty()) << lines.join(u'|').toStdString();
    // Removing one thumbnail gives the save work again. The hour of quiet keeps it from being
    // announced, and the file's return shows that it was done.
    ASSERT_TRUE(QFile::remove(folder + "_thumbs/a.jpg"));
    o = quorrel::cli::saveSlideshow(services, folder, false, collect, 1h);
    EXPECT_TRUE(lines.isEmpty()) << lines.join(u'|').toStdString();
    EXPECT_TRUE(QFile::exists(folder + "_thumbs/a.jpg"));
}

TEST_F(SlideshowCommandTest, ASaveThatCannotWriteChangesNoFile) {
    const QString folder = make("Blocked", {"a.jpg"}, {"[\"a.jpg\",\"Old style\"]"});
    // A folder in the file's place makes the write fail even for a user with full rights.
    ASSERT_TRUE(QDir().mkpath(folder + "index.php")); // the last file the save writes
    const auto before = snapshot(folder);
    const Result r = run({"save", folder, "--repair"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("no file was changed")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(folder + "index.php")) << r.err.toStdString();
    // Equal snapshots also rule out leftover _old copies, thumbnails and temporary files.
    EXPECT_EQ(snapshot(folder), before);

    // lines the reader cannot take are never written over either
    const QString unread = make("Unread", {"a.jpg"}, {entryLine("a.jpg", "x"), "[\"b.jpg\","});
    const auto kept = snapshot(unread);
    // The half entry for b.jpg would be lost if the script were rebuilt from what could be read,
    // so the save refuses.
    const Result u = run({"save", unread});
    EXPECT_EQ(u.exitCode, 1);
    EXPECT_TRUE(u.err.contains("could not be read")) << u.err.toStdString();
    EXPECT_EQ(snapshot(unread), kept);
}

TEST_F(SlideshowCommandTest, CommandLineErrors) {
    const QString empty = folders.root() + "/empty";
    QDir().mkpath(empty);
    // Here the script exists but has no array to read, which gives a different message from a
    // folder without a script.
    const QString broken = folders.root() + "/broken/";
    testing_support::writeFile(broken + "_jas.js", "no array here");
    const struct {
        QStringList arguments;
        int exitCode;
        const char* says; // on standard output for 0, on standard error otherwise
    } cases[] = {
        {{"--help"}, 0, "Usage: quorrel-slideshow COMMAND FOLDER"},
        {{"--version"}, 0, "quorrel-slideshow 0."},
        {{}, 2, "Usage:"},
        {{"show", folders.root() + "/nowhere"}, 2, "no such folder: "},
        {{"check", empty}, 2, "holds no slideshow (no _jas.js)"},
        {{"show", broken}, 2, "cannot read the slideshow in "},
        {{"check", broken}, 2, "cannot read the slideshow in "},
        {{"publish", empty}, 2, "unknown command publish"},
        {{"show", empty, "--fast"}, 2, "unknown option --fast"},
        {{"check", empty, "--repair"}, 2, "--repair goes with save only"},
    };
    // The rows with a wrong command or option name the empty folder, yet the complaint is about
    // the command line, so that is checked before the folder's content.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result r = run(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE((c.exitCode == 0 ? r.out : r.err).contains(c.says))
            << r.out.toStdString() << r.err.toStdString();
    }
}

// Installed, the program sits in PREFIX/bin and its templates in
// PREFIX/share/quorrel-suite: a repair takes the style files from there.
TEST_F(SlideshowCommandTest, InstalledProgramTakesTheTemplatesFromShare) {
    const QString prefix = folders.root() + "/prefix";
    const QString css = prefix + "/share/quorrel-suite/css/";
    ASSERT_TRUE(QDir().mkpath(prefix + "/bin"));
    ASSERT_TRUE(QDir().mkpath(css));
    // Only the program is copied to bin, with no css folder beside it, so it has to look in share.
    // QFile::copy passes on the permissions, which lets the copy be started.
    ASSERT_TRUE(
        QFile::copy(testing_support::binFolder() + "/quorrel-slideshow", prefix + "/bin/quorrel-slideshow"));
    const QString built = testing_support::binFolder() + "/css/";
    for (const QString& name : QDir(built).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(built + name, css + name)) << name.toStdString();
    // the installed style file differs from the build's, so its use shows
    append(css + "jas_3-col.css", "/* installed */\r\n");

    const QString folder = make("Installed", {"a.jpg"}, {entryLine("a.jpg", "First", true)});
    // run() starts the program from the build folder, so the installed copy needs a process of its
    // own.
    QProcess p;
    p.start(prefix + "/bin/quorrel-slideshow", {"save", folder, "--repair"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(UserFolders::readAll(folder + "_layout/jas_3-col.css"),
              UserFolders::readAll(css + "jas_3-col.css"));
    EXPECT_TRUE(QFile::exists(folder + "index.htm"));
}
