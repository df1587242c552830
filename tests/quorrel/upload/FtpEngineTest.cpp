// The upload against real FTP servers on 127.0.0.1: pyftpdlib, plain and
// with TLS, and a version of it that misbehaves on purpose (a data connection
// cut part way, a file refused, a server that dies, no MLSD, no rename over
// a file, a limit of connections).
#include "quorrel/project/PageThumbnails.h"
#include "quorrel/upload/FtpClient.h"
#include "quorrel/upload/UploadRun.h"
#include "tests/support/FtpTestServer.h"
#include "tests/support/SlideshowMaker.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using quorrel::FtpClient;
using quorrel::FtpEndpoint;
using quorrel::FtpSecurity;
using quorrel::UploadPlan;
using quorrel::UploadResult;
using testing_support::FtpTestServer;

namespace {

// Ten names. Together with _layout/index.htm they make the 11 layout files the tests count. That
// one is left out here because its bytes come from index.txt in the template folder, so
// expectShowOnServer checks it by itself.
const QStringList kLayoutNames = {
    "jas_1-col.css", "jas_2-col.css", "jas_3-col.css",           "jas_4-col.css", "jas_5-col.css",
    "jas_6-col.css", "jas_7-col.css", "background_gradient.jpg", "fonts.css",     "ie.css"};

// Records what the upload tells and answers its questions as set.
class RecordingObserver : public quorrel::UploadObserver {
public:
    QStringList statuses;
    QList<int> percents;
    // No value means the walk was never offered, which the tests tell apart from an offer with an
    // empty list.
    std::optional<QStringList> walkOffered;
    QStringList fileQuestions;
    // Both answers start as yes, so a test that sets nothing agrees to every deletion it is asked
    // about.
    bool walkAnswer = true;
    bool fileAnswer = true;
    // Runs inside status(), on the thread that reports it, so a test can act in the middle of an
    // upload.
    std::function<void(const QString&)> onStatus;
    // Overwritten by each report, so after the run it holds the final counts.
    quorrel::UploadProgress last;

    void status(const QString& text) override {
        statuses.append(text);
        if (onStatus)
            onStatus(text);
    }
    void progress(int percent) override { percents.append(percent); }
    void transfers(const quorrel::UploadProgress& p) override { last = p; }
    bool confirmDeletionWalk(const QStringList& obsolete) override {
        walkOffered = obsolete;
        return walkAnswer;
    }
    bool confirmDeletion(const QString& name) override {
        fileQuestions.append(name);
        return fileAnswer;
    }
};

// Takes a copy, so the caller's list keeps its order. Both sides of a comparison must go through
// the same sort, because directory listings come in no order a test can rely on.
QStringList sorted(QStringList names) {
    names.sort();
    return names;
}

// Hidden and system entries are included so that a stray temporary or state file in the folder
// shows up in a comparison.
QStringList entriesOf(const QString& folder) {
    return sorted(
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

// Every file below a folder, by its path there.
QStringList filesBelow(const QString& folder) {
    // The folder must end in "/": its length is cut off the front of each path, so ".../show/" and
    // ".../show/_layout/ie.css" give "_layout/ie.css". Without the final slash each result would
    // start with one and match no expected name. Hidden files are listed because the publish state
    // file's name starts with a dot.
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out.append(it.next().mid(folder.size()));
    return sorted(out);
}

// The same seed gives the same bytes on each run. The size must be a multiple of 4, since whole
// 32-bit words are filled: 96 * 1024 bytes are 24576 words, while a size of 10 would leave the
// last two bytes zero.
QByteArray randomBytes(int size, quint32 seed) {
    QByteArray bytes(size, '\0');
    QRandomGenerator(seed).fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

class FtpEngineTest : public ::testing::Test {
protected:
    // Skipping here also skips the test body, so a machine without the Python server reports
    // skipped tests and not failures. The served folder is made first because startServer hands it
    // to the server as its start folder.
    void SetUp() override {
        QString why;
        if (!FtpTestServer::available(false, &why))
            GTEST_SKIP() << "no FTP server to test against: " << why.toStdString();
        QDir().mkpath(served());
    }

    // The folder the server serves as its start folder, ending in "/".
    QString served() const { return folders.root() + "/served/"; }
    // Gives the place on the local disk behind a path on the server. Tests use it to look at or
    // damage the server's copy without going through FTP.
    QString remote(const QString& path) const { return served() + path; }

    // Can be called again in one test with other options. The served folder belongs to the fixture
    // and not to the server, so a second server finds the files the first one received.
    void startServer(FtpTestServer::Options options = {}) {
        server = std::make_unique<FtpTestServer>(served(), options);
        QString why;
        ASSERT_TRUE(server->start(&why)) << why.toStdString();
    }

    // Needs a started server, because the host is read from it. Tests that want a wrong password,
    // another scheme or a certificate change the copy they get back.
    FtpEndpoint endpoint(FtpSecurity security = FtpSecurity::WhenOffered) const {
        FtpEndpoint e;
        e.host = server->host();
        e.user = FtpTestServer::user;
        e.password = FtpTestServer::password;
        e.security = security;
        e.timeoutSeconds = 10; // short, yet above the pause the server makes after a wrong password
        return e;
    }

    // A slideshow with these pictures (and their page files) and every layout file the upload sends.
    void makeShow(const QStringList& pictures) {
        // The last argument of entryLine marks the final entry: with three pictures it is true for
        // i = 2, where i + 1 equals 3.
        QStringList entries;
        for (int i = 0; i < pictures.size(); ++i)
            entries.append(testing_support::entryLine(pictures[i], "legend", i + 1 == pictures.size()));
        // The folder path is used with names put straight behind it, as in show + "_jas.js", so it
        // has to end in "/".
        show = testing_support::makeSlideshow(folders.root() + "/site/slideshow/show", pictures, entries);
        plan.slideshowFolder = show;
        plan.templateFolder = templates();
        plan.pictures = pictures;
        // Relative to the server's start folder and ending in "/". Neither "site" nor "show"
        // exists there at first, so a first upload has to make both.
        plan.serverFolder = "site/show/";
        plan.pauseSeconds = 0;
        // The journal and the hash cache lie outside both the slideshow and the served folder, so
        // they never appear in the file lists compared. They last for the whole test, so a second
        // upload() finds what the first one left there.
        plan.journalFile = folders.root() + "/cache/upload.journal";
        plan.hashCacheFile = folders.root() + "/cache/upload.hashes";
    }

    static QString templates() { return testing_support::binFolder() + "/css/"; }

    // Reads the fixture's plan at each call. Tests change plan.pictures, plan.connections or
    // plan.dryRun between two uploads to describe the next run.
    UploadResult upload(RecordingObserver& observer, FtpSecurity security = FtpSecurity::WhenOffered) {
        return quorrel::Ftp_UploadSlideshow(endpoint(security), plan, observer);
    }
    // For runs whose questions and messages do not matter. The observer's default answers apply,
    // so obsolete files offered here would be agreed to.
    UploadResult upload() {
        RecordingObserver quiet;
        return upload(quiet);
    }

    // The local bytes must not be empty, otherwise two files without content would count as a
    // match and prove nothing.
    void expectSame(const QString& local, const QString& onServer) {
        const QByteArray bytes = testing_support::UserFolders::readAll(local);
        EXPECT_FALSE(bytes.isEmpty()) << local.toStdString();
        EXPECT_TRUE(QFileInfo(onServer).isFile()) << onServer.toStdString();
        EXPECT_EQ(testing_support::UserFolders::readAll(onServer), bytes) << onServer.toStdString();
    }

    // The server folder holds exactly the slideshow, as it is here.
    void expectShowOnServer() {
        const QString folder = remote(plan.serverFolder);
        // The names that do not depend on the pictures or on kLayoutNames. The state file has no
        // local twin, so only its presence is checked. With three pictures and no page files the
        // list grows to 5 + 3 + 10 = 18 names: the 17 files an upload counts, and the state file.
        QStringList expected = {"_jas.php", "_jas.js", "index.htm", "_layout/index.htm",
                                quorrel::kPublishStateFile};
        for (const QString& picture : plan.pictures) {
            expectSame(show + picture, folder + picture);
            expected.append(picture);
            // A page file is expected only where the slideshow has one. A picture without a
            // thumbnail or display copy is fine, but a copy of it on the server would then be one
            // name too many below.
            for (const char* pageFolder : quorrel::kPageFolders) {
                const QString page = QLatin1String(pageFolder) + u'/';
                if (QFileInfo::exists(show + page + picture)) {
                    expectSame(show + page + picture, folder + page + picture);
                    expected.append(page + picture);
                }
            }
        }
        expectSame(show + "_jas.php", folder + "_jas.php");
        expectSame(show + "_jas.js", folder + "_jas.js");
        expectSame(templates() + "index.txt", folder + "index.htm");
        for (const QString& name : kLayoutNames) {
            expectSame(show + "_layout/" + name, folder + "_layout/" + name);
            expected.append("_layout/" + name);
        }
        expectSame(templates() + "index.txt", folder + "_layout/index.htm");
        // Comparing the complete list also catches what the checks above cannot see: leftover
        // temporary files, obsolete pictures and files that should not have been sent. A test that
        // leaves other files in the server folder on purpose cannot use this method.
        EXPECT_EQ(filesBelow(folder), sorted(expected)) << "nothing more, nothing half-sent";
    }

    // Touches a picture as an image editor would: other bytes, the same size unless said otherwise.
    void edit(const QString& picture, int grow = 0) {
        // Needs a picture that is not empty, as the middle byte is changed. XOR with a value other
        // than zero gives a different byte for sure, so with grow = 0 only the content tells the
        // versions apart. A second call with grow = 0 would flip the same byte back and restore
        // the first version.
        QByteArray bytes = testing_support::UserFolders::readAll(show + picture);
        bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x5a);
        bytes += QByteArray(grow, 'x');
        testing_support::writeFile(show + picture, bytes);
    }

    // Declared before the server, so it is destroyed after it: members go in reverse order, and
    // the server is gone before the object that holds its folder.
    testing_support::UserFolders folders;
    std::unique_ptr<FtpTestServer> server;
    QString show;
    UploadPlan plan;
};

// The names hold a space, a letter outside ASCII and an extension in capitals, and must reach the
// server unchanged. The second upload then shows that a run with nothing to send skips both
// sending steps and their status lines.
TEST_F(FtpEngineTest, TheServerEndsHoldingExactlyTheSlideshowAndAnUnchangedOneSendsNothing) {
    startServer();
    makeShow({"Lake.jpg", "Boat trip \u00DCber.jpg", "sun.JPG"});

    RecordingObserver first;
    const UploadResult sent = upload(first);
    EXPECT_TRUE(sent.complete()) << uploadReportText(sent).toStdString();
    EXPECT_TRUE(sent.pageSwitched);
    // The page, the script and index.htm.
    EXPECT_EQ(sent.systemFiles, 3);
    EXPECT_EQ(sent.layoutFiles, 11);
    EXPECT_EQ(sent.uploadedImages, plan.pictures) << "in the slideshow's order";
    // No value, not an empty list: nothing was obsolete, so no deletion walk took place. The
    // report shows the same difference by leaving the last heading without "None".
    EXPECT_FALSE(sent.deletedImages.has_value());
    EXPECT_GE(sent.connections, 2);
    EXPECT_EQ(first.statuses,
              QStringList({" Connecting to website...", " Retrieving image file list from website...",
                           " Uploading New Image Files to website...", " Uploading System Files...",
                           " Closing connection to website..."}));
    EXPECT_EQ(first.last.filesDone, first.last.files);
    // System files, layout files and pictures, 17 in all. The second run must report the same 17
    // as unchanged.
    EXPECT_EQ(first.last.files, 3 + 11 + 3);
    ASSERT_FALSE(first.percents.isEmpty());
    EXPECT_EQ(first.percents.last(), 100);
    EXPECT_EQ(uploadReportText(sent),
              "Uploading completed! The following operations were performed:     \r\n\r\n"
              "UPLOADED SYSTEM FILES: \t03 files\r\n\r\n"
              "UPLOADED LAYOUT FILES: \t11 files\r\n\r\n"
              "UPLOADED IMAGE FILES: \r\n\r\n"
              "\tLake.jpg\r\n\tBoat trip \u00DCber.jpg\r\n\tsun.JPG\r\n"
              "DELETED IMAGE FILES: \r\n\r\n");
    // the missing parents were made; nothing else landed in the start folder
    EXPECT_EQ(entriesOf(served()), QStringList({"site"}));
    expectShowOnServer();
    EXPECT_FALSE(QFile::exists(plan.journalFile)) << "the state file on the server holds it all";

    RecordingObserver second;
    const UploadResult again = upload(second);
    EXPECT_TRUE(again.complete()) << uploadReportText(again).toStdString();
    EXPECT_EQ(again.transferred(), 0);
    EXPECT_EQ(again.unchanged, 3 + 11 + 3);
    EXPECT_EQ(second.statuses,
              QStringList({" Connecting to website...", " Retrieving image file list from website...",
                           " Closing connection to website..."}));
    EXPECT_FALSE(second.walkOffered.has_value());
    EXPECT_TRUE(uploadReportText(again).contains("UNCHANGED FILES (NOT SENT AGAIN): \t17 files\r\n"));
    EXPECT_TRUE(uploadReportText(again).endsWith(
        "UPLOADED IMAGE FILES: \r\n\r\n\tNone\r\nDELETED IMAGE FILES: \r\n\r\n"));
    expectShowOnServer();
}

// The server's copy is judged by what was sent, not by its name: a picture
// edited under its name goes again whether or not its size changed, and one
// whose server copy was replaced behind the program's back is repaired.
TEST_F(FtpEngineTest, EditedPicturesGoAgainWhateverTheirSize) {
    startServer();
    makeShow({"a.jpg", "b.jpg", "c.jpg"});
    ASSERT_TRUE(upload().complete());

    edit("a.jpg");
    edit("b.jpg", 100);
    // Changed on the disk, not through the program, so nothing local has changed for c.jpg. Only a
    // look at the server's copy can reveal it.
    testing_support::writeFile(remote("site/show/c.jpg"), "damaged on the server");
    RecordingObserver observer;
    const UploadResult r = upload(observer);
    EXPECT_TRUE(r.complete()) << uploadReportText(r).toStdString();
    EXPECT_EQ(r.uploadedImages, QStringList({"a.jpg", "b.jpg", "c.jpg"}));
    // All three pictures are sent, but only c.jpg counts as repaired: a.jpg and b.jpg went because
    // their local versions are new.
    EXPECT_EQ(r.repaired, QStringList({"c.jpg"}));
    EXPECT_EQ(r.systemFiles + r.layoutFiles, 0) << "page, script and layout were as they are";
    // The 3 system files and 11 layout files. All three pictures were sent, so none of them is in
    // this count.
    EXPECT_EQ(r.unchanged, 14);
    expectShowOnServer();
}

// Page files follow the picture list: a file in _thumbs or _display goes only if its name is in
// plan.pictures. notes.txt therefore stays here, and expectShowOnServer would fail if it turned up
// on the server.
TEST_F(FtpEngineTest, PageFilesGoLikeThePicturesAndObsoleteOnesAreOffered) {
    startServer();
    makeShow({"Lake.jpg", "boat.jpg", "sun.jpg"});
    for (const QString name : {"Lake.jpg", "boat.jpg"}) // sun.jpg has none: it is not read
        testing_support::writeFile(show + "_thumbs/" + name, "thumbnail of " + name.toUtf8());
    testing_support::writeFile(show + "_display/Lake.jpg", "display copy of Lake.jpg"); // boat.jpg is small
    testing_support::writeFile(show + "_thumbs/notes.txt", "not in the list, never sent");

    const UploadResult sent = upload();
    EXPECT_TRUE(sent.complete()) << uploadReportText(sent).toStdString();
    // One count for each page folder: two thumbnails, one display copy and none of the third kind.
    EXPECT_EQ(sent.pageFiles, QList<int>({2, 1, 0}));
    EXPECT_TRUE(uploadReportText(sent).contains("UPLOADED PAGE THUMBNAILS: \t02 files\r\n"));
    EXPECT_TRUE(uploadReportText(sent).contains("UPLOADED DISPLAY COPIES: \t01 files\r\n"));
    expectShowOnServer();

    // a thumbnail remade at a save goes again; the rest stays
    testing_support::writeFile(show + "_thumbs/boat.jpg", "a new thumbnail of boat.jpg");
    RecordingObserver second;
    const UploadResult again = upload(second);
    EXPECT_EQ(again.pageFiles, QList<int>({1, 0, 0}));
    EXPECT_FALSE(second.walkOffered.has_value()) << "_thumbs and _display are no pictures of the server";
    expectShowOnServer();

    // Only the list changes, and the local files of Lake.jpg stay where they are. What is obsolete
    // is thus decided by the list and not by what lies in the local folder.
    plan.pictures = {"boat.jpg", "sun.jpg"};
    RecordingObserver third;
    const UploadResult dropped = upload(third);
    ASSERT_TRUE(third.walkOffered.has_value());
    // The picture comes first, then its thumbnail and its display copy. The observer's default
    // answers agree to the walk and to each file, so the same list comes back as deleted.
    const QStringList gone{"Lake.jpg", "_thumbs/Lake.jpg", "_display/Lake.jpg"};
    EXPECT_EQ(*third.walkOffered, gone);
    ASSERT_TRUE(dropped.deletedImages.has_value());
    EXPECT_EQ(*dropped.deletedImages, gone);
    EXPECT_TRUE(dropped.complete()) << uploadReportText(dropped).toStdString();
    expectShowOnServer();
}

struct WalkCase {
    // Becomes the end of the test's name, so GoogleTest needs it to be unique and free of blanks
    // and punctuation such as dashes.
    const char* name;
    bool walk;      // the answer to the two questions before any deletion
    bool firstFile; // the answer for each file
};

// GoogleTest finds this by argument lookup and prints the name for a failing case. Without it the
// struct would be shown as raw bytes.
void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.name;
}

class DeletionWalkTest : public FtpEngineTest, public ::testing::WithParamInterface<WalkCase> {};

// A picture renamed only in letter case, and two dropped from the slideshow.
TEST_P(DeletionWalkTest, ObsoletePicturesGoOnlyWhenEveryQuestionIsAnsweredYes) {
    const WalkCase c = GetParam();
    startServer();
    makeShow({"Lake.jpg", "boat.jpg", "tree.jpg", "sun.jpg"});
    ASSERT_TRUE(upload().complete());
    testing_support::writeFile(remote("site/show/photos/keep.jpg"), "a folder of the site is never offered");

    // The server now holds Lake.jpg while the slideshow has lake.jpg. To the upload these are two
    // files, one to send and one obsolete. The served folder has to be on a file system that tells
    // letter case apart, because both names must be able to exist side by side.
    ASSERT_TRUE(QFile::rename(show + "Lake.jpg", show + "lake.jpg"));
    plan.pictures = {"lake.jpg", "sun.jpg"};
    RecordingObserver observer;
    observer.walkAnswer = c.walk;
    observer.fileAnswer = c.firstFile;
    const UploadResult result = upload(observer);

    EXPECT_EQ(result.uploadedImages, QStringList({"lake.jpg"}));
    const QStringList obsolete = {"Lake.jpg", "boat.jpg", "tree.jpg"};
    ASSERT_TRUE(observer.walkOffered.has_value());
    EXPECT_EQ(*observer.walkOffered, obsolete);
    const QString report = uploadReportText(result);
    // The three outcomes differ in deletedImages: no value when the walk was declined, an empty
    // list when it began but nothing was deleted, and the full list when all was agreed to. The
    // report writes "None" only for the second.
    if (!c.walk) {
        EXPECT_TRUE(observer.fileQuestions.isEmpty());
        EXPECT_FALSE(result.deletedImages.has_value());
        EXPECT_FALSE(observer.statuses.contains(" Deleting Obsolete Image Files on webserver..."));
        EXPECT_TRUE(report.endsWith("DELETED IMAGE FILES: \r\n\r\n"));
    } else if (!c.firstFile) {
        // One question, although three files are obsolete: a no to the first file ends the walk
        // and the others are not asked about.
        EXPECT_EQ(observer.fileQuestions, QStringList({"Lake.jpg"}));
        ASSERT_TRUE(result.deletedImages.has_value());
        EXPECT_TRUE(result.deletedImages->isEmpty());
        EXPECT_TRUE(report.endsWith("DELETED IMAGE FILES: \r\n\r\n\tNone\r\n"));
    } else {
        EXPECT_EQ(observer.fileQuestions, obsolete);
        ASSERT_TRUE(result.deletedImages.has_value());
        EXPECT_EQ(*result.deletedImages, obsolete);
    }
    EXPECT_TRUE(result.complete()) << report.toStdString();
    // The old files may be gone only if both answers were yes. In the other two cases all three
    // must still be there.
    for (const QString& name : obsolete)
        EXPECT_EQ(QFile::exists(remote("site/show/" + name)), !(c.walk && c.firstFile)) << name.toStdString();
    EXPECT_TRUE(QFile::exists(remote("site/show/photos/keep.jpg")));
    for (const QString& name : plan.pictures)
        expectSame(show + name, remote("site/show/" + name));
}

// NoToTheWalk would say yes for each file, so if its files survive, it is the answer to the walk
// that kept them.
INSTANTIATE_TEST_SUITE_P(Answers, DeletionWalkTest,
                         ::testing::Values(WalkCase{"NoToTheWalk", false, true},
                                           WalkCase{"NoToTheFirstFile", true, false},
                                           WalkCase{"YesToAll", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A run that goes wrong part way never switches the page: the server keeps
// the old page with its old pictures, the report names what failed, and the
// next clean run sends only what is still missing or different, leaving
// every file as it is here.
struct FaultCase {
    const char* name;
    // Used for the second server only. The first upload goes to a server with default options, so
    // that there is an old version to keep.
    FtpTestServer::Options options;
    const char* failed; // the path the report names; nullptr: the server is gone
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class UploadFaultTest : public FtpEngineTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(UploadFaultTest, ABrokenRunKeepsTheOldPageAndTheNextOneRepairsAndFinishes) {
    const FaultCase c = GetParam();
    // the slideshow as the server has it already, and its next version
    startServer();
    // The pictures get 96 * 1024 = 98304 random bytes each, large enough for a fault to strike
    // inside a file. The seed comes from the name, so the four differ from each other.
    makeShow({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    for (const QString name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        testing_support::writeFile(show + name, randomBytes(96 * 1024, quint32(qHash(name))));
    ASSERT_TRUE(upload().complete());
    const QByteArray oldScript = testing_support::UserFolders::readAll(remote("site/show/_jas.js"));
    // Stops the first server before another one with the fault is started on the same folder.
    server.reset();

    // Each grows to 99304 bytes, so the size alone tells an old copy of 98304 bytes from a new
    // one. d.jpg is left as it is and must not be sent by the last run.
    for (const QString name : {"a.jpg", "b.jpg", "c.jpg"})
        edit(name, 1000);
    // The script changes too, so a page switched too early would show as a changed _jas.js on the
    // server.
    QFile js(show + "_jas.js");
    ASSERT_TRUE(js.open(QIODevice::Append));
    js.write("// the next version\r\n");
    js.close();
    plan.connections = 1; // one file after the other, so that the fault strikes part way
    startServer(c.options);
    RecordingObserver observer;
    // Keeps deletions out of this run, so that what is on the server afterwards comes from sending
    // alone.
    observer.walkAnswer = false;
    const UploadResult broken = upload(observer);

    const QString report = uploadReportText(broken);
    EXPECT_FALSE(broken.complete()) << report.toStdString();
    EXPECT_FALSE(broken.pageSwitched);
    EXPECT_TRUE(report.contains("The page was not switched")) << report.toStdString();
    if (c.failed)
        EXPECT_TRUE(report.contains(QString("\tsite/show/") + c.failed + ": ")) << report.toStdString();
    else
        EXPECT_TRUE(broken.fatal.startsWith("the server stopped answering")) << report.toStdString();
    EXPECT_EQ(testing_support::UserFolders::readAll(remote("site/show/_jas.js")), oldScript)
        << "the old page stays with its old pictures";
    // A copy passes if it equals the edited picture or still has the old size. One cut at 65536
    // bytes under its own name would be neither.
    for (const QString name : {"a.jpg", "b.jpg", "c.jpg"}) {
        const QByteArray there = testing_support::UserFolders::readAll(remote("site/show/" + name));
        EXPECT_TRUE(there == testing_support::UserFolders::readAll(show + name) || there.size() == 96 * 1024)
            << name.toStdString() << ": whole, old or new, never half";
    }

    // The same folder, now behind a server without the fault. What the broken run left there is
    // the starting point of the repair.
    server.reset();
    startServer();
    plan.connections = 4;
    RecordingObserver clean;
    const UploadResult again = upload(clean);
    EXPECT_TRUE(again.complete()) << uploadReportText(again).toStdString();
    EXPECT_TRUE(again.pageSwitched);
    // only what did not arrive goes: each edited picture went once over both runs
    for (const QString name : {"a.jpg", "b.jpg", "c.jpg"})
        EXPECT_EQ(int(broken.uploadedImages.contains(name)) + int(again.uploadedImages.contains(name)), 1)
            << name.toStdString();
    EXPECT_FALSE(again.uploadedImages.contains("d.jpg"));
    // The script is the one system file that was edited. The page and index.htm still match what
    // the first upload sent, so they stay.
    EXPECT_EQ(again.systemFiles, 1) << "the script";
    expectShowOnServer();
}

// By then b.jpg has 99304 bytes, so a cut at 65536 falls inside it, about two thirds of the way
// through. The case without a path is checked by the fatal message, since the whole run fails
// there and not a single file.
INSTANTIATE_TEST_SUITE_P(Faults, UploadFaultTest,
                         ::testing::Values(FaultCase{"DataConnectionCut", {.cut = {"b.jpg:65536"}}, "b.jpg"},
                                           FaultCase{"FileRefused", {.refuse = {"b.jpg"}}, "b.jpg"},
                                           FaultCase{"ServerStopsMidRun", {.stopAfter = 2}, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// Servers that answer in their own ways still end holding the slideshow.
struct ServerCase {
    const char* name;
    FtpTestServer::Options options;
    int connections; // that the upload may use
};

void PrintTo(const ServerCase& c, std::ostream* os) {
    *os << c.name;
}

class ServerKindTest : public FtpEngineTest, public ::testing::WithParamInterface<ServerCase> {};

// Two uploads are needed: in the first no picture exists on the server yet, and only the second
// has to put new versions over files already there, which is where a server that refuses to rename
// over a file makes a difference.
TEST_P(ServerKindTest, EveryKindOfServerEndsHoldingTheSlideshow) {
    const ServerCase c = GetParam();
    startServer(c.options);
    makeShow({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"});
    // a run that died long ago left a temporary file behind
    testing_support::writeFile(remote("site/show/" + FtpClient::temporaryPrefix() + "old.jpg"), "half");
    const UploadResult first = upload();
    EXPECT_TRUE(first.complete()) << uploadReportText(first).toStdString();
    // An upper limit only, as a run may use fewer. For the server that accepts two connections it
    // shows that the upload still completes with no more than those two.
    EXPECT_LE(first.connections, c.connections);
    // The leftover temporary file is not among the expected names, so this passes only if the
    // upload has removed it.
    expectShowOnServer();

    edit("a.jpg");
    edit("b.jpg", 10);
    QFile js(show + "_jas.js");
    ASSERT_TRUE(js.open(QIODevice::Append));
    js.write("// edited after the first upload\r\n");
    js.close();
    const UploadResult second = upload();
    EXPECT_TRUE(second.complete()) << uploadReportText(second).toStdString();
    EXPECT_EQ(second.uploadedImages, QStringList({"a.jpg", "b.jpg"}));
    EXPECT_EQ(second.systemFiles, 1);
    expectShowOnServer();
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerKindTest,
                         ::testing::Values(ServerCase{"Plain", {}, 4},
                                           ServerCase{"NoRenameOverAFile", {.noReplace = true}, 4},
                                           ServerCase{"NoMlsd", {.noMlsd = true}, 4},
                                           ServerCase{"TwoConnectionsAtMost", {.maxConnections = 2}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FtpEngineTest, ADryRunTellsWhatWouldGoAndChangesNothing) {
    startServer();
    makeShow({"a.jpg", "b.jpg"});
    ASSERT_TRUE(upload().complete());
    edit("a.jpg");
    testing_support::writeFile(remote("site/show/old.jpg"), "no longer in the slideshow");
    // Taken before the dry run and compared after it. The names show that nothing was added or
    // removed, and the bytes of the state file show that it was not rewritten.
    const QStringList before = filesBelow(served());
    const QByteArray state =
        testing_support::UserFolders::readAll(remote("site/show/.quorrel-publish-state"));

    plan.dryRun = true;
    RecordingObserver observer;
    const UploadResult r = upload(observer);
    // A dry run counts as complete although files are waiting to go: what it would do is in
    // wouldSend and obsolete, not in the lists of work done.
    EXPECT_TRUE(r.complete());
    EXPECT_EQ(r.transferred(), 0);
    ASSERT_EQ(r.wouldSend.size(), 1);
    EXPECT_EQ(r.wouldSend[0].path, "a.jpg");
    EXPECT_EQ(r.wouldSend[0].reason, quorrel::SendReason::Changed);
    EXPECT_EQ(r.obsolete, QStringList({"old.jpg"}));
    // The obsolete file is only named in the result. The observer is not asked, as there is
    // nothing to agree to.
    EXPECT_FALSE(observer.walkOffered.has_value());
    const QString report = uploadReportText(r);
    EXPECT_TRUE(report.startsWith("DRY RUN: nothing was changed on the web site.")) << report.toStdString();
    EXPECT_TRUE(report.contains("\ta.jpg (changed)\r\n")) << report.toStdString();
    EXPECT_TRUE(report.contains("\told.jpg\r\n")) << report.toStdString();
    EXPECT_EQ(filesBelow(served()), before);
    EXPECT_EQ(testing_support::UserFolders::readAll(remote("site/show/.quorrel-publish-state")), state);
}

// One unreadable picture does not stop the others: Lake.jpg is still sent and gone.jpg is listed
// as failed. The script is held back, so the pictures can arrive without the page changing.
TEST_F(FtpEngineTest, AMissingLocalFileIsReportedAndThePageIsNotSwitched) {
    startServer();
    makeShow({"Lake.jpg", "gone.jpg"});
    ASSERT_TRUE(QFile::remove(show + "gone.jpg"));

    const UploadResult result = upload();
    EXPECT_FALSE(result.complete());
    EXPECT_FALSE(result.pageSwitched);
    EXPECT_EQ(result.uploadedImages, QStringList({"Lake.jpg"}));
    ASSERT_EQ(result.failed.size(), 1);
    EXPECT_TRUE(result.failed[0].startsWith("site/show/gone.jpg: cannot read "))
        << result.failed[0].toStdString();
    EXPECT_FALSE(QFile::exists(remote("site/show/_jas.js"))) << "a page naming a missing picture never goes";
}

TEST_F(FtpEngineTest, AWrongPasswordTransfersNothingAndSaysWhy) {
    startServer();
    makeShow({"Lake.jpg"});
    FtpEndpoint wrong = endpoint();
    wrong.password = "not-the-password";
    RecordingObserver observer;
    const UploadResult result = quorrel::Ftp_UploadSlideshow(wrong, plan, observer);

    EXPECT_EQ(result.transferred(), 0);
    EXPECT_TRUE(result.fatal.contains("530")) << result.fatal.toStdString(); // not logged in
    // The reason quotes the server's answer but must not contain the password, and neither may the
    // report that is built from it.
    EXPECT_FALSE(result.fatal.contains(wrong.password));
    EXPECT_EQ(observer.statuses,
              QStringList({" Connecting to website...", " An ERROR occurred during uploading..."}));
    const QString report = uploadReportText(result);
    EXPECT_TRUE(report.startsWith("Uploading INCOMPLETE! The following operations were performed:     \r\n"));
    EXPECT_TRUE(report.contains(result.fatal));
    EXPECT_FALSE(report.contains(wrong.password));
    // Not even the parent folders are made before the login has succeeded.
    EXPECT_TRUE(entriesOf(served()).isEmpty());
}

TEST_F(FtpEngineTest, AServerFolderThatCannotBeMadeStopsBeforeAnythingIsSent) {
    startServer();
    makeShow({"Lake.jpg"});
    // A plain file takes the name of the first parent folder, so "site/show/" can be neither made
    // nor entered. The checks at the end make sure the upload did not remove or overwrite it to
    // get its way.
    testing_support::writeFile(remote("site"), "a file where a folder should be");

    RecordingObserver observer;
    const UploadResult result = upload(observer);
    EXPECT_EQ(result.transferred(), 0);
    EXPECT_TRUE(result.fatal.startsWith("the folder site/show/ cannot be made or entered on the server: "))
        << result.fatal.toStdString();
    EXPECT_EQ(observer.statuses.last(), " An ERROR occurred during uploading...");
    EXPECT_EQ(entriesOf(served()), QStringList({"site"}));
    EXPECT_EQ(testing_support::UserFolders::readAll(remote("site")), "a file where a folder should be");
}

TEST_F(FtpEngineTest, CancelDuringAPauseEndsTheRunAtOnce) {
    startServer();
    makeShow({"Lake.jpg"});
    plan.pauseSeconds = 60; // a run that ignored the cancel would sit here for a minute
    quorrel::UploadCanceller canceller;
    std::thread cancelling;
    RecordingObserver observer;
    // The first status starts the cancelling thread, so the cancel comes while the run is under
    // way and from another thread than the upload's. The joinable() check keeps it to one thread:
    // assigning to a std::thread that is still joinable ends the program.
    observer.onStatus = [&](const QString&) {
        if (!cancelling.joinable())
            cancelling = std::thread([&canceller] { canceller.cancel(); });
    };
    const UploadResult result = quorrel::Ftp_UploadSlideshow(endpoint(), plan, observer, &canceller);
    // Must come before the thread goes out of scope, for the same reason. It relies on at least
    // one status having been reported, since joining a thread that was never started throws.
    cancelling.join();

    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.transferred(), 0);
    EXPECT_EQ(observer.statuses, QStringList({" Connecting to website..."}));
    EXPECT_TRUE(uploadReportText(result).contains("\tCancelled.\r\n"));
    EXPECT_TRUE(entriesOf(served()).isEmpty());
}

TEST_F(FtpEngineTest, CancelStopsATransferUnderWay) {
    startServer({.readLimit = 64 * 1024});
    const QString big = folders.root() + "/big.bin";
    // 8 MB at 64 KB a second take about 128 seconds, far longer than the 20 the test waits, so the
    // cancel is sure to meet an unfinished transfer.
    const QByteArray bytes = randomBytes(8 * 1024 * 1024, 7);
    testing_support::writeFile(big, bytes);

    FtpClient client(endpoint());
    // Starts as true, so the false expected below can only have come from put(). The transfer
    // thread writes this and the reason, and the test reads them only after the join.
    bool sent = true;
    QString why;
    std::thread transfer([&] { sent = client.put(big, "", "big.bin", false, &why); });
    // the server takes 64 KB a second: the file is there long before it is whole
    const QString partial = remote(FtpClient::temporaryPrefix() + "big.bin");
    // A new QFileInfo for each poll, because one object may keep the size it read first.
    const bool started = QTest::qWaitFor([&] { return QFileInfo(partial).size() > 0; }, 20000);
    // Called even if the transfer never seemed to start, otherwise the join below could wait for
    // the whole file.
    client.cancel();
    transfer.join();

    EXPECT_TRUE(started);
    EXPECT_FALSE(sent);
    EXPECT_EQ(why, "cancelled");
    EXPECT_FALSE(QFile::exists(remote("big.bin"))) << "never under its name while it is not whole";
    bool missing = false;
    // A cancelled client stays cancelled: a later call on it gives no listing either.
    EXPECT_FALSE(client.listDetailed("", &missing, &why).has_value());
}

struct SecurityCase {
    const char* name;
    bool tlsServer;
    FtpSecurity security;
    bool trustCertificate;
    const char* failure; // in the reason given; nullptr when the upload succeeds
    // Put in front of the host, so that an address can ask for TLS by itself while the security
    // setting is Off.
    const char* scheme = "";
};

void PrintTo(const SecurityCase& c, std::ostream* os) {
    *os << c.name;
}

class FtpSecurityTest : public FtpEngineTest, public ::testing::WithParamInterface<SecurityCase> {};

TEST_P(FtpSecurityTest, TlsIsUsedAsAskedAndTheCertificateChecked) {
    const SecurityCase c = GetParam();
    QString why;
    // Asks for TLS support only where the case needs it, so the cases with a plain server still
    // run on a machine that cannot offer FTPS.
    if (c.tlsServer && !FtpTestServer::available(true, &why))
        GTEST_SKIP() << "no FTPS server to test against: " << why.toStdString();
    startServer({.tls = c.tlsServer});
    makeShow({"Lake.jpg", "boat.jpg", "sun.jpg"});
    FtpEndpoint e = endpoint(c.security);
    e.host = QString::fromLatin1(c.scheme) + e.host;
    // Without this the server's certificate is unknown to the client, and the upload has to refuse
    // the connection.
    if (c.trustCertificate)
        e.caFile = server->certificate();
    RecordingObserver observer;
    const UploadResult result = quorrel::Ftp_UploadSlideshow(e, plan, observer);

    if (!c.failure) {
        EXPECT_TRUE(result.complete()) << uploadReportText(result).toStdString();
        expectShowOnServer();
    } else {
        EXPECT_EQ(result.transferred(), 0);
        EXPECT_TRUE(result.fatal.contains(c.failure, Qt::CaseInsensitive)) << result.fatal.toStdString();
        // A refused connection must leave no trace: no folder made and nothing sent in the clear.
        EXPECT_TRUE(entriesOf(served()).isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Servers, FtpSecurityTest,
    ::testing::Values(
        SecurityCase{"RequiredWithTheCertificateTrusted", true, FtpSecurity::Required, true, nullptr},
        SecurityCase{"RequiredWithAnUnknownCertificate", true, FtpSecurity::Required, false, "certificate"},
        SecurityCase{"WhenOfferedAgainstAPlainServer", false, FtpSecurity::WhenOffered, false, nullptr},
        SecurityCase{"RequiredAgainstAPlainServer", false, FtpSecurity::Required, false, "SSL"},
        SecurityCase{"FtpsAddressAgainstAPlainServer", false, FtpSecurity::Off, false, "SSL", "ftps://"},
        SecurityCase{"FtpsAddressWithTheCertificateTrusted", true, FtpSecurity::Off, true, nullptr,
                     "ftps://"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
