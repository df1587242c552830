#include "quorrel/upload/FtpClient.h"
#include "quorrel/upload/UploadRun.h"
#include "tests/support/FtpTestServer.h"
#include "tests/support/SlideshowMaker.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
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

const QStringList kLayoutNames = {
    "jas_1-col.css", "jas_2-col.css", "jas_3-col.css",           "jas_4-col.css", "jas_5-col.css",
    "jas_6-col.css", "jas_7-col.css", "background_gradient.jpg", "fonts.css",     "ie.css"};

// Records what the upload tells and answers its questions as set.
class RecordingObserver : public quorrel::UploadObserver {
public:
    QStringList statuses;
    QList<int> percents;
    std::optional<QStringList> walkOffered;
    QStringList fileQuestions;
    bool walkAnswer = true;
    bool fileAnswer = true;
    std::function<void(const QString&)> onStatus;

    void status(const QString& text) override {
        statuses.append(text);
        if (onStatus)
            onStatus(text);
    }
    void progress(int percent) override { percents.append(percent); }
    bool confirmDeletionWalk(const QStringList& obsolete) override {
        walkOffered = obsolete;
        return walkAnswer;
    }
    bool confirmDeletion(const QString& name) override {
        fileQuestions.append(name);
        return fileAnswer;
    }
};

QStringList sorted(QStringList names) {
    names.sort();
    return names;
}

QStringList entriesOf(const QString& folder) {
    return sorted(
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

class FtpEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString why;
        if (!FtpTestServer::available(false, &why))
            GTEST_SKIP() << "no FTP server to test against: " << why.toStdString();
        QDir().mkpath(served());
    }

    // The folder the server serves as its start folder, ending in "/".
    QString served() const { return folders.root() + "/served/"; }
    QString remote(const QString& path) const { return served() + path; }

    void startServer(FtpTestServer::Options options = {}) {
        server = std::make_unique<FtpTestServer>(served(), options);
        QString why;
        ASSERT_TRUE(server->start(&why)) << why.toStdString();
    }

    FtpEndpoint endpoint(FtpSecurity security = FtpSecurity::WhenOffered) const {
        FtpEndpoint e;
        e.host = server->host();
        e.user = FtpTestServer::user;
        e.password = FtpTestServer::password;
        e.security = security;
        e.timeoutSeconds = 10; // short, yet above the pause the server makes after a wrong password
        return e;
    }

    // A slideshow with these pictures and every layout file the upload sends.
    void makeShow(const QStringList& pictures) {
        QStringList entries;
        for (int i = 0; i < pictures.size(); ++i)
            entries.append(testing_support::entryLine(pictures[i], "legend", i + 1 == pictures.size()));
        show = testing_support::makeSlideshow(folders.root() + "/site/slideshow/show", pictures, entries);
        const QString css = templates();
        plan.slideshowFolder = show;
        plan.templateFolder = css;
        plan.pictures = pictures;
        plan.serverFolder = "site/show/";
        plan.pauseSeconds = 0;
    }

    static QString templates() { return testing_support::binFolder() + "/css/"; }

    UploadResult upload(RecordingObserver& observer, FtpSecurity security = FtpSecurity::WhenOffered) {
        FtpClient client(endpoint(security));
        return quorrel::Ftp_UploadSlideshow(client, plan, observer);
    }

    void expectSame(const QString& local, const QString& onServer) {
        const QByteArray bytes = testing_support::UserFolders::readAll(local);
        EXPECT_FALSE(bytes.isEmpty()) << local.toStdString();
        EXPECT_TRUE(QFileInfo(onServer).isFile()) << onServer.toStdString();
        EXPECT_EQ(testing_support::UserFolders::readAll(onServer), bytes) << onServer.toStdString();
    }

    // Every file of the slideshow is on the server as it is here.
    void expectShowOnServer() {
        const QString folder = remote(plan.serverFolder);
        for (const QString& picture : plan.pictures)
            expectSame(show + picture, folder + picture);
        expectSame(show + "_jas.php", folder + "_jas.php");
        expectSame(show + "_jas.js", folder + "_jas.js");
        expectSame(templates() + "index.txt", folder + "index.htm");
        for (const QString& name : kLayoutNames)
            expectSame(show + "_layout/" + name, folder + "_layout/" + name);
        expectSame(templates() + "index.txt", folder + "_layout/index.htm");
        for (const QString& name : entriesOf(folder))
            EXPECT_FALSE(name.startsWith(".quorrel-upload-")) << name.toStdString();
    }

    testing_support::UserFolders folders;
    std::unique_ptr<FtpTestServer> server;
    QString show;
    UploadPlan plan;
};

TEST_F(FtpEngineTest, FirstUploadSendsEverythingAndASecondSendsNoPicture) {
    startServer();
    makeShow({"Lake.jpg", "Boat trip \u00DCber.jpg", "sun.JPG"});

    RecordingObserver first;
    const UploadResult sent = upload(first);
    EXPECT_TRUE(sent.complete()) << uploadReportText(sent).toStdString();
    EXPECT_EQ(sent.systemFiles, 3);
    EXPECT_EQ(sent.layoutFiles, 11);
    EXPECT_EQ(sent.uploadedImages, plan.pictures);
    EXPECT_FALSE(sent.deletedImages.has_value());
    EXPECT_EQ(
        first.statuses,
        QStringList(
            {" Connecting to website...", " Uploading System Files...",
             " Retrieving image file list from website...", " Uploading New Image Files to website...",
             " Uploading Image File: Lake.jpg to website...",
             " Uploading Image File: Boat trip \u00DCber.jpg to website...",
             " Uploading Image File: sun.JPG to website...", " Retrieving image file list from website...",
             " Uploading layout files to .../_layout/ folder...", " Closing connection to website..."}));
    ASSERT_FALSE(first.percents.isEmpty());
    EXPECT_EQ(first.percents.last(), 100);
    EXPECT_LE(*std::max_element(first.percents.begin(), first.percents.end()), 100);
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

    RecordingObserver second;
    const UploadResult again = upload(second);
    EXPECT_TRUE(again.complete()) << uploadReportText(again).toStdString();
    EXPECT_TRUE(again.uploadedImages.isEmpty());
    EXPECT_FALSE(second.walkOffered.has_value());
    EXPECT_TRUE(uploadReportText(again).endsWith(
        "UPLOADED IMAGE FILES: \r\n\r\n\tNone\r\nDELETED IMAGE FILES: \r\n\r\n"));
    expectShowOnServer();
}

TEST_F(FtpEngineTest, PageAndScriptAreReplacedOnAServerThatWillNotRenameOverAFile) {
    startServer({.noReplace = true});
    makeShow({"Lake.jpg"});
    RecordingObserver first;
    ASSERT_TRUE(upload(first).complete());

    QFile js(show + "_jas.js");
    ASSERT_TRUE(js.open(QIODevice::Append));
    js.write("// edited after the first upload\r\n");
    js.close();
    RecordingObserver second;
    const UploadResult again = upload(second);
    EXPECT_TRUE(again.complete()) << uploadReportText(again).toStdString();
    expectShowOnServer();
}

TEST_F(FtpEngineTest, AMissingLocalFileIsReportedAndTheRestIsSent) {
    startServer();
    makeShow({"Lake.jpg"});
    ASSERT_TRUE(QFile::remove(show + "_jas.php"));

    RecordingObserver observer;
    const UploadResult result = upload(observer);
    EXPECT_FALSE(result.complete());
    EXPECT_EQ(result.systemFiles, 2);
    EXPECT_EQ(result.layoutFiles, 11);
    EXPECT_EQ(result.uploadedImages, QStringList({"Lake.jpg"}));
    ASSERT_EQ(result.failed.size(), 1);
    EXPECT_TRUE(result.failed[0].startsWith("site/show/_jas.php: ")) << result.failed[0].toStdString();
    EXPECT_TRUE(result.fatal.isEmpty());
    const QString report = uploadReportText(result);
    EXPECT_TRUE(report.startsWith("Uploading INCOMPLETE! The following operations were performed:     \r\n"));
    EXPECT_TRUE(report.contains("UPLOADED SYSTEM FILES: \t02 files\r\n"));
    EXPECT_TRUE(report.contains("\r\nFAILED: \r\n\r\n\tsite/show/_jas.php: "));
    EXPECT_FALSE(QFile::exists(remote("site/show/_jas.php")));
}

struct WalkCase {
    const char* name;
    bool walk;      // the answer to the two questions before any deletion
    bool firstFile; // the answer for each file
};

void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.name;
}

class DeletionWalkTest : public FtpEngineTest, public ::testing::WithParamInterface<WalkCase> {};

// A picture renamed only in letter case, and two dropped from the slideshow.
TEST_P(DeletionWalkTest, ObsoletePicturesGoOnlyWhenEveryQuestionIsAnsweredYes) {
    const WalkCase c = GetParam();
    startServer();
    makeShow({"Lake.jpg", "boat.jpg", "tree.jpg", "sun.jpg"});
    RecordingObserver first;
    ASSERT_TRUE(upload(first).complete());

    ASSERT_TRUE(QFile::rename(show + "Lake.jpg", show + "lake.jpg"));
    plan.pictures = {"lake.jpg", "sun.jpg"};
    RecordingObserver observer;
    observer.walkAnswer = c.walk;
    observer.fileAnswer = c.firstFile;
    const UploadResult result = upload(observer);

    EXPECT_EQ(result.uploadedImages, QStringList({"lake.jpg"}));
    const QStringList obsolete = {"Lake.jpg", "boat.jpg", "tree.jpg"};
    ASSERT_TRUE(observer.walkOffered.has_value());
    EXPECT_EQ(sorted(*observer.walkOffered), obsolete);
    const QString report = uploadReportText(result);
    if (!c.walk) {
        EXPECT_TRUE(observer.fileQuestions.isEmpty());
        EXPECT_FALSE(result.deletedImages.has_value());
        EXPECT_FALSE(observer.statuses.contains(" Deleting Obsolete Image Files on webserver..."));
        EXPECT_TRUE(report.endsWith("DELETED IMAGE FILES: \r\n\r\n"));
    } else if (!c.firstFile) {
        EXPECT_EQ(observer.fileQuestions.size(), 1);
        ASSERT_TRUE(result.deletedImages.has_value());
        EXPECT_TRUE(result.deletedImages->isEmpty());
        EXPECT_TRUE(report.endsWith("DELETED IMAGE FILES: \r\n\r\n\tNone\r\n"));
    } else {
        EXPECT_EQ(sorted(observer.fileQuestions), obsolete);
        ASSERT_TRUE(result.deletedImages.has_value());
        EXPECT_EQ(sorted(*result.deletedImages), obsolete);
        for (const QString& name : obsolete)
            EXPECT_TRUE(report.contains("\t" + name + "\r\n")) << name.toStdString();
    }
    EXPECT_TRUE(result.complete()) << report.toStdString();
    for (const QString& name : obsolete)
        EXPECT_EQ(QFile::exists(remote("site/show/" + name)), !(c.walk && c.firstFile)) << name.toStdString();
    for (const QString& name : plan.pictures)
        EXPECT_TRUE(QFile::exists(remote("site/show/" + name))) << name.toStdString();
}

// The page thumbnails of _thumbs/ and the display copies of _display/ go
// like the pictures: those the server lacks, and the obsolete ones are
// offered for deletion with the pictures.
TEST_F(FtpEngineTest, PageFilesGoLikeThePictures) {
    startServer();
    makeShow({"Lake.jpg", "boat.jpg", "sun.jpg"});
    QDir().mkpath(show + "_thumbs");
    QDir().mkpath(show + "_display");
    for (const QString name : {"Lake.jpg", "boat.jpg"}) // sun.jpg has none: it is not read
        testing_support::writeFile(show + "_thumbs/" + name, "thumbnail of " + name.toUtf8());
    testing_support::writeFile(show + "_display/Lake.jpg", "display copy of Lake.jpg"); // boat.jpg is small
    testing_support::writeFile(show + "_thumbs/notes.txt", "not in the list, never sent");

    RecordingObserver first;
    const UploadResult sent = upload(first);
    EXPECT_TRUE(sent.complete()) << uploadReportText(sent).toStdString();
    EXPECT_EQ(sent.thumbnails, 2);
    EXPECT_EQ(sent.displayCopies, 1);
    EXPECT_TRUE(first.statuses.contains(" Uploading page thumbnails to .../_thumbs/ folder..."));
    EXPECT_TRUE(first.statuses.contains(" Uploading display copies to .../_display/ folder..."));
    EXPECT_TRUE(uploadReportText(sent).contains("UPLOADED PAGE THUMBNAILS: \t02 files\r\n"));
    EXPECT_TRUE(uploadReportText(sent).contains("UPLOADED DISPLAY COPIES: \t01 files\r\n"));
    EXPECT_EQ(entriesOf(remote("site/show/_thumbs")), QStringList({"Lake.jpg", "boat.jpg"}));
    EXPECT_EQ(entriesOf(remote("site/show/_display")), QStringList({"Lake.jpg"}));
    expectSame(show + "_thumbs/boat.jpg", remote("site/show/_thumbs/boat.jpg"));
    expectSame(show + "_display/Lake.jpg", remote("site/show/_display/Lake.jpg"));
    expectShowOnServer();

    RecordingObserver second;
    const UploadResult again = upload(second);
    EXPECT_EQ(again.thumbnails + again.displayCopies, 0);
    EXPECT_FALSE(uploadReportText(again).contains("THUMBNAILS"));
    EXPECT_FALSE(uploadReportText(again).contains("DISPLAY COPIES"));
    EXPECT_FALSE(second.walkOffered.has_value()) << "_thumbs and _display are no pictures of the server";

    plan.pictures = {"boat.jpg", "sun.jpg"};
    RecordingObserver third;
    const UploadResult dropped = upload(third);
    ASSERT_TRUE(third.walkOffered.has_value());
    const QStringList gone{"Lake.jpg", "_thumbs/Lake.jpg", "_display/Lake.jpg"};
    EXPECT_EQ(*third.walkOffered, gone);
    ASSERT_TRUE(dropped.deletedImages.has_value());
    EXPECT_EQ(*dropped.deletedImages, gone);
    EXPECT_TRUE(dropped.complete()) << uploadReportText(dropped).toStdString();
    EXPECT_EQ(entriesOf(remote("site/show/_thumbs")), QStringList({"boat.jpg"}));
    EXPECT_EQ(entriesOf(remote("site/show/_display")), QStringList());
    EXPECT_FALSE(QFile::exists(remote("site/show/Lake.jpg")));
}

INSTANTIATE_TEST_SUITE_P(Answers, DeletionWalkTest,
                         ::testing::Values(WalkCase{"NoToTheWalk", false, true},
                                           WalkCase{"NoToTheFirstFile", true, false},
                                           WalkCase{"YesToAll", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FtpEngineTest, AWrongPasswordTransfersNothingAndSaysWhy) {
    startServer();
    makeShow({"Lake.jpg"});
    FtpEndpoint wrong = endpoint();
    wrong.password = "not-the-password";
    FtpClient client(wrong);
    RecordingObserver observer;
    const UploadResult result = quorrel::Ftp_UploadSlideshow(client, plan, observer);

    EXPECT_EQ(result.transferred(), 0);
    EXPECT_TRUE(result.fatal.contains("530")) << result.fatal.toStdString(); // not logged in
    EXPECT_FALSE(result.fatal.contains(wrong.password));
    EXPECT_EQ(observer.statuses,
              QStringList({" Connecting to website...", " An ERROR occurred during uploading..."}));
    const QString report = uploadReportText(result);
    EXPECT_TRUE(report.startsWith("Uploading INCOMPLETE! The following operations were performed:     \r\n"));
    EXPECT_TRUE(report.contains(result.fatal));
    EXPECT_FALSE(report.contains(wrong.password));
    EXPECT_TRUE(entriesOf(served()).isEmpty());
}

TEST_F(FtpEngineTest, AServerFolderThatCannotBeMadeStopsBeforeAnythingIsSent) {
    startServer();
    makeShow({"Lake.jpg"});
    testing_support::writeFile(remote("site"), "a file where a folder should be");

    RecordingObserver observer;
    const UploadResult result = upload(observer);
    EXPECT_EQ(result.transferred(), 0);
    EXPECT_TRUE(result.uploadedImages.isEmpty());
    EXPECT_TRUE(result.fatal.startsWith("the folder site/show/ cannot be made or entered on the server: "))
        << result.fatal.toStdString();
    EXPECT_EQ(observer.statuses.last(), " An ERROR occurred during uploading...");
    EXPECT_FALSE(observer.statuses.contains(" Retrieving image file list from website..."));
    EXPECT_EQ(entriesOf(served()), QStringList({"site"}));
    EXPECT_EQ(testing_support::UserFolders::readAll(remote("site")), "a file where a folder should be");
}

TEST_F(FtpEngineTest, ALayoutFolderThatCannotBeMadeStopsBeforeTheLayoutFiles) {
    startServer();
    makeShow({"Lake.jpg"});
    testing_support::writeFile(remote("site/show/_layout"), "a file where a folder should be");

    RecordingObserver observer;
    const UploadResult result = upload(observer);
    EXPECT_EQ(result.systemFiles, 3);
    EXPECT_EQ(result.uploadedImages, QStringList({"Lake.jpg"}));
    EXPECT_EQ(result.layoutFiles, 0);
    EXPECT_TRUE(
        result.fatal.startsWith("the folder site/show/_layout/ cannot be made or entered on the server: "))
        << result.fatal.toStdString();
    EXPECT_FALSE(observer.statuses.contains(" Closing connection to website..."));
    EXPECT_TRUE(uploadReportText(result).startsWith("Uploading INCOMPLETE!"));
}

TEST_F(FtpEngineTest, AServerThatStopsMidUploadGivesAnIncompleteResult) {
    startServer();
    makeShow({"Lake.jpg", "boat.jpg"});
    RecordingObserver observer;
    observer.onStatus = [this](const QString& text) {
        if (text.startsWith(" Uploading Image File: "))
            server->kill();
    };
    const UploadResult result = upload(observer);

    EXPECT_FALSE(result.complete());
    EXPECT_EQ(result.systemFiles, 3);
    EXPECT_TRUE(result.uploadedImages.isEmpty());
    EXPECT_EQ(result.layoutFiles, 0);
    ASSERT_FALSE(result.failed.isEmpty());
    EXPECT_TRUE(result.failed[0].startsWith("site/show/Lake.jpg: ")) << result.failed[0].toStdString();
    EXPECT_TRUE(result.fatal.contains("site/show/_layout/")) << result.fatal.toStdString();
    EXPECT_TRUE(uploadReportText(result).contains("\tsite/show/Lake.jpg: "));
}

TEST_F(FtpEngineTest, CancelDuringAPauseEndsTheRunAtOnce) {
    startServer();
    makeShow({"Lake.jpg"});
    plan.pauseSeconds = 60; // a run that ignored the cancel would sit here for a minute
    FtpClient client(endpoint());
    std::thread canceller;
    RecordingObserver observer;
    observer.onStatus = [&](const QString&) {
        if (!canceller.joinable())
            canceller = std::thread([&client] { client.cancel(); });
    };
    const UploadResult result = quorrel::Ftp_UploadSlideshow(client, plan, observer);
    canceller.join();

    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.transferred(), 0);
    EXPECT_EQ(observer.statuses, QStringList({" Connecting to website..."}));
    EXPECT_TRUE(uploadReportText(result).endsWith("\tCancelled.\r\n"));
    QString why;
    EXPECT_FALSE(client.checkConnection(&why));
    EXPECT_EQ(why, "cancelled");
    EXPECT_TRUE(entriesOf(served()).isEmpty());
}

TEST_F(FtpEngineTest, CancelStopsATransferUnderWay) {
    startServer({.readLimit = 64 * 1024});
    const QString big = folders.root() + "/big.bin";
    QByteArray bytes(8 * 1024 * 1024, '\0');
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    testing_support::writeFile(big, bytes);

    FtpClient client(endpoint());
    bool sent = true;
    QString why;
    std::thread transfer([&] { sent = client.put(big, "", "big.bin", false, &why); });
    // the server takes 64 KB a second: the file is there long before it is whole
    const bool started = QTest::qWaitFor([&] { return QFileInfo(remote("big.bin")).size() > 0; }, 20000);
    client.cancel();
    transfer.join();

    EXPECT_TRUE(started);
    EXPECT_FALSE(sent);
    EXPECT_EQ(why, "cancelled");
    EXPECT_LT(QFileInfo(remote("big.bin")).size(), bytes.size());
    EXPECT_FALSE(client.list("", &why).has_value());
}

struct SecurityCase {
    const char* name;
    bool tlsServer;
    FtpSecurity security;
    bool trustCertificate;
    const char* failure; // in the reason given; nullptr when the upload succeeds
};

void PrintTo(const SecurityCase& c, std::ostream* os) {
    *os << c.name;
}

class FtpSecurityTest : public FtpEngineTest, public ::testing::WithParamInterface<SecurityCase> {};

TEST_P(FtpSecurityTest, TlsIsUsedAsAskedAndTheCertificateChecked) {
    const SecurityCase c = GetParam();
    QString why;
    if (c.tlsServer && !FtpTestServer::available(true, &why))
        GTEST_SKIP() << "no FTPS server to test against: " << why.toStdString();
    startServer({.tls = c.tlsServer});
    makeShow({"Lake.jpg"});
    FtpEndpoint e = endpoint(c.security);
    if (c.trustCertificate)
        e.caFile = server->certificate();
    FtpClient client(e);
    RecordingObserver observer;
    const UploadResult result = quorrel::Ftp_UploadSlideshow(client, plan, observer);

    if (!c.failure) {
        EXPECT_TRUE(result.complete()) << uploadReportText(result).toStdString();
        expectShowOnServer();
    } else {
        EXPECT_EQ(result.transferred(), 0);
        EXPECT_TRUE(result.fatal.contains(c.failure, Qt::CaseInsensitive)) << result.fatal.toStdString();
        EXPECT_TRUE(entriesOf(served()).isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Servers, FtpSecurityTest,
    ::testing::Values(
        SecurityCase{"RequiredWithTheCertificateTrusted", true, FtpSecurity::Required, true, nullptr},
        SecurityCase{"RequiredWithAnUnknownCertificate", true, FtpSecurity::Required, false, "certificate"},
        SecurityCase{"WhenOfferedAgainstAPlainServer", false, FtpSecurity::WhenOffered, false, nullptr},
        SecurityCase{"RequiredAgainstAPlainServer", false, FtpSecurity::Required, false, "SSL"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FtpSecuritySetting, ReadsTheThreeWordsAndFallsBackToWhenOffered) {
    const QList<QPair<QString, FtpSecurity>> cases = {
        {"off", FtpSecurity::Off},           {"auto", FtpSecurity::WhenOffered},
        {"required", FtpSecurity::Required}, {"Required", FtpSecurity::Required},
        {"", FtpSecurity::WhenOffered},      {"tls", FtpSecurity::WhenOffered}};
    for (const auto& [text, security] : cases)
        EXPECT_EQ(quorrel::ftpSecurityFromSetting(text), security) << text.toStdString();
}

TEST(RemotePictureNames, LeaveOutThePageScriptsAndLayoutAndThumbnailFolders) {
    EXPECT_EQ(
        quorrel::remotePictureNames({".", "..", "_layout", "_Layout", "_thumbs", "_jas.php", "old_JAS.js",
                                     "index.htm", "INDEX.HTML", "a.jpg", "B.JPG", "lake shore.jpg"}),
        QStringList({"a.jpg", "B.JPG", "lake shore.jpg"}));
}

TEST(UploadReport, AnIncompleteUploadListsWhatFailedAndWhy) {
    UploadResult result;
    result.systemFiles = 3;
    result.layoutFiles = 4;
    result.uploadedImages = {"a.jpg"};
    result.deletedImages = QStringList();
    result.failed = {"show/b.jpg: Uploading failed"};
    result.fatal = "the folder show/_layout/ cannot be made or entered on the server: denied";
    result.cancelled = true;
    EXPECT_EQ(uploadReportText(result),
              "Uploading INCOMPLETE! The following operations were performed:     \r\n\r\n"
              "UPLOADED SYSTEM FILES: \t03 files\r\n\r\n"
              "UPLOADED LAYOUT FILES: \t04 files\r\n\r\n"
              "UPLOADED IMAGE FILES: \r\n\r\n\ta.jpg\r\n"
              "DELETED IMAGE FILES: \r\n\r\n\tNone\r\n"
              "\r\nFAILED: \r\n\r\n"
              "\tshow/b.jpg: Uploading failed\r\n"
              "\tthe folder show/_layout/ cannot be made or entered on the server: denied\r\n"
              "\tCancelled.\r\n");
}

} // namespace
