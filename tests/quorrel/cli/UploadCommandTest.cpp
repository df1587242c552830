// quorrel-slideshow upload and set-upload-password run as processes against a
// real FTP server: the passwords come on standard input, never in arguments.
#include "quorrel/settings/QuorrelSettings.h"
#include "tests/support/FtpTestServer.h"
#include "tests/support/SlideshowMaker.h"
#include "tests/support/SshTestServer.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::FtpTestServer;
using testing_support::UserFolders;

namespace {

// exitCode is -1 for a run that crashed, so it cannot be mistaken for the codes 0, 1 and 2 that
// the tests compare with.
struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

// Every test gets its own folders, server and two-picture slideshow. The commands find the server
// through the settings file that SetUp writes, and the tests judge them by exit code, printed text
// and the files found in served().
class UploadCommandTest : public ::testing::Test {
protected:
    // A skip or a failed ASSERT in here also keeps the test body from running, so the bodies may
    // rely on a started server and a finished slideshow.
    void SetUp() override {
        QString why;
        if (!FtpTestServer::available(false, &why))
            GTEST_SKIP() << why.toStdString();
        QDir().mkpath(served());
        server = std::make_unique<FtpTestServer>(served(), FtpTestServer::Options{});
        ASSERT_TRUE(server->start(&why)) << why.toStdString();
        // The local path decides the remote one: the settings name the site folder "site", so
        // _WEB_DESIGN/site/show arrives as served()/show.
        const QString docRoot = folders.home() + "/_WEB_DESIGN";
        folder = testing_support::makeSlideshow(
            docRoot + "/site/show", {"a.jpg", "b.jpg"},
            {testing_support::entryLine("a.jpg", "A"), testing_support::entryLine("b.jpg", "B", true)});
        // Real JPEG files in two different colours, so their bytes differ and a mix-up of the two
        // would show in the byte comparisons.
        for (const QString name : {"a.jpg", "b.jpg"}) {
            QImage img(40, 30, QImage::Format_RGB32);
            img.fill(name == "a.jpg" ? Qt::red : Qt::blue);
            ASSERT_TRUE(img.save(folder + name, "JPEG"));
        }
        writeSettings(server->host());
    }
    // Writes one site record: the folder "site", its web address, the host and the user, but no
    // FTP password. A test that starts another server must call this again, or the command would
    // still go to the old host. toLatin1 matters for the last line: each section sign becomes the
    // single byte A7, where UTF-8 would write two.
    void writeSettings(const QString& host) {
        const QString data = folders.root() + "/data/quorrel-suite";
        QDir().mkpath(data);
        testing_support::writeFile(data + "/ftp_data.txt",
                                   ("My sites\r\n\\\\\r\nsite\r\nhttps://www.example.org/\r\n" + host +
                                    "\r\n" + FtpTestServer::user + "\r\n\u00A7\u00A7\r\n")
                                       .toLatin1());
    }
    QString served() const { return folders.root() + "/served"; }
    // Runs the command to its end and collects both outputs. start returns at once; the queued
    // input is handed over while waitForFinished runs, for at most two minutes.
    Result run(const QStringList& arguments, const QString& input) {
        QProcess p;
        p.start(testing_support::binFolder() + "/quorrel-slideshow", arguments);
        p.write(input.toUtf8());
        // Gives the command an end of input after the last line, so that it cannot wait for more.
        // Qt closes the channel only when everything queued has been written.
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(120000));
        // QProcess gives a meaningful exit code only after a normal exit, hence the check before
        // reading it.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    // The upload password must come first and the FTP password second, a line each:
    // passwords("wrong-ftp-password") gives "upload-secret\nwrong-ftp-password\n".
    QString passwords(const QString& ftp = FtpTestServer::password) const {
        return "upload-secret\n" + ftp + "\n";
    }
    // The first choice takes two lines, the new password and its repetition. Once a password
    // exists the command wants the present one before them, so call this only once in a test.
    void choosePassword() {
        const Result r = run({"set-upload-password"}, "upload-secret\nupload-secret\n");
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }

    UserFolders folders;
    // Declared after folders and therefore destroyed before it: the server object goes while the
    // folders object that names its root still exists.
    std::unique_ptr<FtpTestServer> server;
    // Ends with a slash, since file names are appended to it directly.
    QString folder;
};

} // namespace

// The password is chosen once (stored only as a hash), then changed with the
// present one; a wrong present one or two different new ones change nothing.
TEST_F(UploadCommandTest, UploadPasswordIsChosenAndChangedOnStandardInput) {
    Result r = run({"upload", folder}, passwords());
    EXPECT_EQ(r.exitCode, 2) << "no password is built in";
    EXPECT_TRUE(r.err.contains("set-upload-password")) << r.err.toStdString();

    choosePassword();
    // Read straight from the file on disk, to see what is really stored there.
    const QString config =
        QString::fromUtf8(UserFolders::readAll(folders.root() + "/config/quorrel-suite/quorrel.ini"));
    EXPECT_FALSE(config.contains("upload-secret")) << "only a hash is stored";
    EXPECT_TRUE(config.contains("pbkdf2-sha256$")) << config.toStdString();

    // The three lines are the present password, the new one and its repetition. A wrong present
    // password gives exit 2, a new password that is refused gives exit 1.
    r = run({"set-upload-password"}, "wrong\nnew-secret\nnew-secret\n");
    EXPECT_EQ(r.exitCode, 2);
    r = run({"set-upload-password"}, "upload-secret\nnew-secret\nother\n");
    EXPECT_EQ(r.exitCode, 1);
    r = run({"set-upload-password"}, "upload-secret\nabc\nabc\n");
    EXPECT_EQ(r.exitCode, 1) << "too short";
    // This success also proves that the three refusals before it changed nothing, for
    // "upload-secret" is still accepted as the present password.
    r = run({"set-upload-password"}, "upload-secret\nnew-secret\nnew-secret\n");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // passwords() still sends "upload-secret", which has just been replaced.
    r = run({"upload", folder}, passwords());
    EXPECT_EQ(r.exitCode, 2) << "the old password no longer opens the upload";
    EXPECT_FALSE(QFileInfo::exists(served() + "/show"));
}

// The slideshow goes to the server; the report is printed; obsolete pictures
// stay unless --delete-obsolete is given; the FTP password never shows.
TEST_F(UploadCommandTest, UploadSendsTheSlideshowAndDeletesOnlyWhenAsked) {
    choosePassword();
    Result r = run({"upload", folder, "--dry-run"}, passwords());
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("DRY RUN: nothing was changed on the web site.")) << r.out.toStdString();
    // The 16 files are the two pictures and the other files of the slideshow. The same number is
    // expected in the later runs and in the SFTP test, so a file added to the slideshow changes
    // all of these checks.
    EXPECT_TRUE(r.out.contains("SEND: \t16 files, ")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("\ta.jpg (new)\n")) << r.out.toStdString();
    EXPECT_TRUE(QDir(served()).isEmpty()) << "a dry run changes nothing";

    r = run({"upload", folder}, passwords());
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("Uploading completed!")) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("sent 16 of 16 files, ")) << "progress on standard error\n"
                                                         << r.err.toStdString();
    // The tab before and the line break after the name make sure that it stands alone on its line;
    // a path such as _thumbs/a.jpg would not match.
    EXPECT_TRUE(r.out.contains("\ta.jpg\n") && r.out.contains("\tb.jpg\n")) << r.out.toStdString();
    EXPECT_EQ(UserFolders::readAll(served() + "/show/a.jpg"), UserFolders::readAll(folder + "a.jpg"));
    EXPECT_EQ(UserFolders::readAll(served() + "/show/_jas.js"), UserFolders::readAll(folder + "_jas.js"));
    EXPECT_TRUE(QFileInfo::exists(served() + "/show/_layout/jas_7-col.css"));
    EXPECT_FALSE(r.err.contains(FtpTestServer::password)) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(FtpTestServer::password));

    // Written directly into the served folder, so the server has a picture that the local
    // slideshow does not know.
    testing_support::writeFile(served() + "/show/old.jpg", "old");
    r = run({"upload", folder, "--pause", "0"}, passwords());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("UPLOADED IMAGE FILES: \n\n\tNone\n")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("UNCHANGED FILES (NOT SENT AGAIN): \t16 files\n")) << r.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(served() + "/show/old.jpg")) << "kept without --delete-obsolete";
    EXPECT_TRUE(r.err.contains("kept")) << r.err.toStdString();

    // Nothing has changed locally since the last run, so the option alone accounts for the
    // deletion. a.jpg must survive it, because it belongs to the slideshow.
    r = run({"upload", folder, "--delete-obsolete"}, passwords());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(served() + "/show/old.jpg"));
    EXPECT_TRUE(r.out.contains("DELETED IMAGE FILES: \n\n\told.jpg\n")) << r.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(served() + "/show/a.jpg"));
}

// The command killed half way (the computer switched off, the terminal
// closed): the next run sends only what had not arrived whole, and the server
// ends holding the slideshow byte for byte.
TEST_F(UploadCommandTest, AKilledUploadIsResumedWithoutSendingAnythingTwice) {
    // a slow line: the kill comes while pictures are still on their way
    server->kill();
    // The new server serves the same folder, but the settings must be written again for its host.
    server = std::make_unique<FtpTestServer>(served(), FtpTestServer::Options{.readLimit = 32 * 1024});
    QString why;
    ASSERT_TRUE(server->start(&why)) << why.toStdString();
    writeSettings(server->host());
    // The fixed seed gives the same pixels in every run. Noise compresses badly, which makes the
    // files large enough to be caught on their way; the plain 40 by 30 pictures of SetUp would be
    // through too soon.
    QRandomGenerator noise(5);
    const QStringList pictures = {"a.jpg", "b.jpg"};
    for (const QString& name : pictures) {
        QImage img(320, 240, QImage::Format_RGB32);
        // RGB32 takes four bytes a pixel, so 320 quint32 values fill one line of the image
        // exactly.
        for (int y = 0; y < img.height(); ++y)
            noise.fillRange(reinterpret_cast<quint32*>(img.scanLine(y)), img.width());
        ASSERT_TRUE(img.save(folder + name, "JPEG", 95)); // about 100 KB of noise: seconds on this line
    }
    choosePassword();

    // Not started through run(), which would wait for the end and leave no moment for the kill.
    QProcess first;
    // With a single connection the pictures go one after the other, so the second cannot arrive
    // beside the first.
    first.start(testing_support::binFolder() + "/quorrel-slideshow",
                {"upload", folder, "--connections", "1"});
    first.write(passwords().toUtf8());
    first.closeWriteChannel();
    // the larger picture goes first; once it is in place the other is on its way
    const auto whole = [&](const QString& name) {
        // Compares all bytes, so a picture that has arrived only in part does not count.
        return UserFolders::readAll(served() + "/show/" + name) == UserFolders::readAll(folder + name);
    };
    // The expected order is worked out from the sizes on disk, as the JPEG encoder decides them.
    // With equal sizes a.jpg is taken as the first.
    const QString firstSent =
        QFileInfo(folder + "a.jpg").size() >= QFileInfo(folder + "b.jpg").size() ? "a.jpg" : "b.jpg";
    const QString secondSent = firstSent == "a.jpg" ? "b.jpg" : "a.jpg";
    // qWaitFor keeps the event loop running, which also passes the queued passwords on to the
    // process.
    ASSERT_TRUE(QTest::qWaitFor([&] { return whole(firstSent); }, 60000));
    first.kill();
    // Wait until the process is gone, so that the checks below do not look at a folder still being
    // written.
    first.waitForFinished();
    ASSERT_FALSE(QFileInfo::exists(served() + "/show/" + secondSent)) << "killed too late to tell";
    EXPECT_FALSE(QFileInfo::exists(served() + "/show/_jas.js")) << "the page never goes before its pictures";

    const Result again = run({"upload", folder}, passwords());
    ASSERT_EQ(again.exitCode, 0) << again.out.toStdString() << again.err.toStdString();
    // The name must follow the heading at once, so the second picture leads the list; the next
    // check makes sure that the first is not in it.
    EXPECT_TRUE(again.out.contains("UPLOADED IMAGE FILES: \n\n\t" + secondSent + "\n"))
        << again.out.toStdString();
    EXPECT_FALSE(again.out.contains("\t" + firstSent + "\n")) << "sent whole before the kill";
    for (const QString& name : pictures + QStringList{"_jas.js", "_jas.php", "_layout/jas_3-col.css"})
        EXPECT_TRUE(whole(name)) << name.toStdString();
    // QDir::Hidden is needed because names with a leading dot are hidden on Unix; without it a
    // leftover would not be listed and the check would pass.
    for (const QString& name : QDir(served() + "/show").entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(name.startsWith(".quorrel-upload-")) << "a leftover: " << name.toStdString();
}

// A wrong upload password sends nothing; a wrong FTP password sends nothing
// and the report says the upload is incomplete (exit 1).
TEST_F(UploadCommandTest, WrongPasswordsSendNothing) {
    choosePassword();
    // Exit 2 means refused at the upload password. With the right one and a wrong FTP password the
    // command gets as far as its report and ends with 1.
    Result r = run({"upload", folder}, "not-it\n" + FtpTestServer::password + "\n");
    EXPECT_EQ(r.exitCode, 2);
    r = run({"upload", folder}, passwords("wrong-ftp-password"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.startsWith("Uploading INCOMPLETE!")) << r.out.toStdString();
    EXPECT_FALSE(r.err.contains("wrong-ftp-password"));
    EXPECT_FALSE(QFileInfo::exists(served() + "/show"));
    // A missing value, a number out of range and a fingerprint that is not in SHA256 form. The
    // passwords are right here, so exit 2 cannot come from them.
    for (const QStringList& wrong : {QStringList{"--pause"}, QStringList{"--connections", "0"},
                                     QStringList{"--accept-host-key", "MD5:ab:cd"}}) {
        r = run(QStringList{"upload", folder} + wrong, passwords());
        EXPECT_EQ(r.exitCode, 2) << wrong.join(' ').toStdString();
    }
    r = run({"save", folder, "--dry-run"}, {});
    EXPECT_EQ(r.exitCode, 2) << "--dry-run goes with upload only";
}

// An SFTP site: an unknown host key stops the command with its fingerprint,
// until the command line names that key; then it is known.
TEST_F(UploadCommandTest, AnSftpUploadTakesAnUnknownHostKeyOnlyWhenTheCommandNamesIt) {
    QString why;
    if (!testing_support::SshTestServer::available(&why))
        GTEST_SKIP() << why.toStdString();
    // Serves the same folder as the FTP server of SetUp, which keeps running but is no longer
    // named in the settings.
    testing_support::SshTestServer ssh(served());
    ASSERT_TRUE(ssh.start(&why)) << why.toStdString();
    const QString data = folders.root() + "/data/quorrel-suite";
    testing_support::writeFile(data + "/ftp_data.txt",
                               ("\\\\\r\nsite\r\nhttps://www.example.org/\r\n" + ssh.address() + "\r\n" +
                                testing_support::SshTestServer::user() + "\r\n\u00A7\u00A7\r\n")
                                   .toLatin1());
    // Saved by the test process and read by the command, so it must be done before the first run.
    quorrel::saveSetting(quorrel::Setting::SshKeyFile, ssh.userKey());
    choosePassword();
    const QString keyLogin = "upload-secret\n\n"; // the site password: none, the key logs in

    Result r = run({"upload", folder}, keyLogin);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(ssh.fingerprint())) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("--accept-host-key")) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(served() + "/show"));

    // The form is right but the key is another one: naming just any key must not open the
    // connection.
    r = run({"upload", folder, "--accept-host-key", "SHA256:somebodyElsesKey"}, keyLogin);
    EXPECT_NE(r.exitCode, 0);
    r = run({"upload", folder, "--accept-host-key", ssh.fingerprint()}, keyLogin);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(UserFolders::readAll(served() + "/show/a.jpg"), UserFolders::readAll(folder + "a.jpg"));
    // Run without the option: it succeeds only if the run before has remembered the key.
    r = run({"upload", folder}, keyLogin);
    EXPECT_EQ(r.exitCode, 0) << "known now\n" << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("UNCHANGED FILES (NOT SENT AGAIN): \t16 files")) << r.out.toStdString();
}

// Saved, uploaded, served: the page on the server shows its thumbnails from
// _thumbs/ (a missing one would have been replaced by the picture itself)
// and its large picture from _display/.
TEST_F(UploadCommandTest, ASavedAndUploadedSlideshowOpensWithItsThumbnailsAndDisplayCopies) {
    // The browser's program has one of these two names, depending on the system.
    QString chromium = QStandardPaths::findExecutable("chromium");
    if (chromium.isEmpty())
        chromium = QStandardPaths::findExecutable("chromium-browser");
    const QString php = QStandardPaths::findExecutable("php");
    if (chromium.isEmpty() || php.isEmpty())
        GTEST_SKIP() << "chromium and php are needed";
    // a picture larger than the picture area, which gets a display copy
    QImage large(1600, 1067, QImage::Format_RGB32);
    large.fill(Qt::red);
    ASSERT_TRUE(large.save(folder + "a.jpg", "JPEG"));
    // Must come before the upload, which sends the _thumbs/ and _display/ copies found in the
    // local folder. b.jpg is still 40 by 30 and needs no display copy, hence 02 thumbnails but
    // only 01 display copy below.
    Result r = run({"save", folder}, {});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    choosePassword();
    r = run({"upload", folder, "--pause", "0"}, passwords());
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("UPLOADED PAGE THUMBNAILS: \t02 files")) << r.out.toStdString();
    for (const QString name : {"a.jpg", "b.jpg"})
        EXPECT_EQ(UserFolders::readAll(served() + "/show/_thumbs/" + name),
                  UserFolders::readAll(folder + "_thumbs/" + name))
            << name.toStdString();
    EXPECT_TRUE(r.out.contains("UPLOADED DISPLAY COPIES: \t01 files")) << r.out.toStdString();
    EXPECT_EQ(UserFolders::readAll(served() + "/show/_display/a.jpg"),
              UserFolders::readAll(folder + "_display/a.jpg"));

    QTcpServer probe; // a free port for the web server
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const QString address = QString("127.0.0.1:%1").arg(probe.serverPort());
    // Released before php starts, which could not listen on the port while the probe holds it.
    probe.close();
    QProcess web;
    // php's web server announces its start on standard error; merged, the message reaches readAll
    // below.
    web.setProcessChannelMode(QProcess::MergedChannels);
    web.start(php, {"-S", address, "-t", served()});
    QByteArray said; // php says when it listens
    // The message may come in pieces, so they are collected. The loop also ends when nothing new
    // arrives for ten seconds, and the check after it tells the two cases apart.
    while (!said.contains("started") && web.waitForReadyRead(10000))
        said += web.readAll();
    ASSERT_TRUE(said.contains("started")) << "the web server did not start: " << said.toStdString();

    // An empty profile of its own keeps the user's browser settings out of the result.
    QTemporaryDir profile;
    QProcess browser;
    // --dump-dom prints the page as its scripts have left it, and the virtual time budget gives
    // them 1500 ms of page time first. The page is fetched over HTTP because _jas.php has to be
    // run by php.
    browser.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                             "--disable-component-update", "--no-first-run", "--disable-sync",
                             "--user-data-dir=" + profile.path(), "--virtual-time-budget=1500", "--dump-dom",
                             "http://" + address + "/show/_jas.php"});
    ASSERT_TRUE(browser.waitForFinished(60000));
    const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
    web.kill();
    web.waitForFinished();
    // The src must begin with _thumbs/, so a thumbnail replaced by the picture itself, with
    // src="a.jpg", does not match.
    for (const QString name : {"a.jpg", "b.jpg"})
        EXPECT_TRUE(
            dom.contains(QRegularExpression("<img [^>]*class=\"jas_thumb[^>]* src=\"_thumbs/" + name)))
            << name.toStdString() << "\n"
            << dom.toStdString();
    EXPECT_TRUE(dom.contains(QRegularExpression("<img id=\"jas_image\" src=\"_display/a.jpg\"")))
        << "the first picture comes as its display copy\n"
        << dom.toStdString();
}
