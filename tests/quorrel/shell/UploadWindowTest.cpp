// The upload from the main window: the password gate, the upload window
// against a real FTP server, and leaving it while files go.
#include "tests/quorrel/shell/MainWindowFixture.h"

#include "quorrel/settings/QuorrelSettings.h"
#include "quorrel/upload/UploadPassword.h"
#include "quorrel/upload/ui/UploadPasswordWindow.h"
#include "quorrel/upload/ui/UploadWindow.h"
#include "tests/support/FtpTestServer.h"
#include "tests/support/SlideshowMaker.h"
#include "tests/support/SshTestServer.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace quorrel;
using common::MsgAnswer;
using testing_support::FtpTestServer;
using testing_support::UserFolders;

class UploadWindowTest : public MainWindowTest {
protected:
    // a loaded slideshow <docroot>/site/show with two real pictures
    void startWithSlideshow() {
        const QString folder = startInSlideshow(
            "show", {"a.jpg", "b.jpg"},
            {testing_support::entryLine("a.jpg", "A"), testing_support::entryLine("b.jpg", "B", true)});
        for (const QString name : {"a.jpg", "b.jpg"}) {
            QImage img(40, 30, QImage::Format_RGB32);
            img.fill(name == "a.jpg" ? Qt::red : Qt::blue);
            ASSERT_TRUE(img.save(folder + name, "JPEG"));
        }
        slideshow = folder;
        importSlideshow();
    }
    void writeSettings(const QString& host, const QString& user = FtpTestServer::user) {
        const QString data = folders.root() + "/data/quorrel-suite";
        QDir().mkpath(data);
        testing_support::writeFile(data + "/ftp_data.txt", ("\\\\\r\nsite\r\nhttps://www.example.org\r\n" +
                                                            host + "\r\n" + user + "\r\n\u00A7\u00A7\r\n")
                                                               .toLatin1());
    }
    // The password windows the next step opens, answered in turn.
    void answerPasswordWindows(const QStringList& answers) {
        if (answers.isEmpty())
            return;
        const QStringList rest = answers.mid(1);
        const QString text = answers.first();
        testing_support::whenModalOpens([this, text, rest](QWidget* w) {
            auto* window = qobject_cast<UploadPasswordWindow*>(w);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->windowTitle(), " Upload  Password");
            QTest::keyClicks(window->box(), text); // replaces the selected hint
            answerPasswordWindows(rest);
            QTest::keyClick(window->box(), Qt::Key_Return);
        });
    }
    void clickUpload() { child<QPushButton>("cmdList1Actions_3")->click(); }
    UploadWindow* uploadWindow() const { return win->findChild<UploadWindow*>(); }
    // clicks a button of the upload window and waits (with the event loop) until its work is done
    void clickAndWait(UploadWindow* w, UploadWindow::Action a) {
        QSignalSpy finished(w, &UploadWindow::workFinished);
        w->action(a)->click();
        ASSERT_TRUE(finished.wait(60000));
    }

    // Why no FTP server can run here (the test is then skipped), or nothing.
    static QString serverMissing() {
        QString why;
        return FtpTestServer::available(false, &why) ? QString() : why;
    }
    // A real FTP server that the site's settings name, and an upload password.
    void startServer() {
        served = folders.root() + "/served";
        QDir().mkpath(served);
        server = std::make_unique<FtpTestServer>(served, FtpTestServer::Options{});
        QString why;
        ASSERT_TRUE(server->start(&why)) << why.toStdString();
        writeSettings(server->host());
        ASSERT_TRUE(setUploadPassword("open-sesame"));
    }

    QString slideshow;
    QString served;
    std::unique_ptr<FtpTestServer> server;
};

// No password is built in: the first upload asks for one twice and stores a
// hash. Later runs ask for it; three wrong entries close the gate for the run,
// and an entry shorter than four characters is refused.
TEST_F(UploadWindowTest, PasswordGateFirstChoiceThenThreeWrongEntries) {
    startWithSlideshow();
    answerPasswordWindows({"open-sesame", "open-sesame"});
    dialogs->expect(" UPLOAD PASSWORD SET !", MsgAnswer::Ok);
    clickUpload();
    dialogs.verify();
    ASSERT_NE(uploadWindow(), nullptr);
    EXPECT_TRUE(uploadPasswordIsSet());
    EXPECT_FALSE(setting(Setting::UploadPasswordHash).contains("open-sesame"));
    EXPECT_EQ(uploadWindow()->statusLabel()->text(),
              " No FTP settings yet: click \"Edit FTP Settings\" to write them...");
    EXPECT_FALSE(uploadWindow()->action(UploadWindow::StartUploading)->isEnabled());
    uploadWindow()->close();
    QCoreApplication::processEvents();

    // a new run of the program: the gate asks again
    win.reset();
    state.reset();
    start();
    importSlideshow();
    for (const char* wrong : {"open", "ope", "nope!"}) {
        answerPasswordWindows({wrong});
        dialogs->expect(" WRONG PASSWORD !", MsgAnswer::Ok, "Incorrect password...     ");
        clickUpload();
        dialogs.verify();
        EXPECT_EQ(uploadWindow(), nullptr);
    }
    dialogs->expect(" TOO MANY INCORRECT PASSWORDS !", MsgAnswer::Ok);
    clickUpload(); // no password window this time
    dialogs.verify();
}

// Every click in the password box empties it first. It then takes the text on
// the clipboard when that has 13 characters or more (without its blanks), locks
// the box and empties the clipboard; later clicks take that password again.
TEST_F(UploadWindowTest, EveryClickInThePasswordBoxStartsItAfresh) {
    startWithSlideshow();
    ASSERT_TRUE(setUploadPassword("open-sesame"));
    answerPasswordWindows({"open-sesame"});
    clickUpload();
    UploadWindow* w = uploadWindow();
    ASSERT_NE(w, nullptr);
    QLineEdit* box = w->box(UploadWindow::Password);
    QClipboard* clipboard = QApplication::clipboard();

    QTest::keyClicks(box, "typed");
    clipboard->setText("twelve chars"); // one short of a pasted password
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(box->text(), "");
    EXPECT_FALSE(box->isReadOnly());
    EXPECT_EQ(clipboard->text(), "twelve chars");
    QTest::keyClicks(box, "again");
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(box->text(), "") << "typed text goes as well";

    clipboard->setText("pass word 12345");
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(box->text(), "password12345");
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(clipboard->text(), "");
    EXPECT_EQ(w->settingsFromBoxes().password, "password12345");

    clipboard->setText("another long clipboard text");
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(box->text(), "password12345") << "the password taken in this run comes back";
    w->close();
}

// The window against a real server: the settings of the site, the FTP password
// typed (editing keys edit it), the check, the upload and its report; then an
// obsolete picture on the server is kept when the first question says No.
TEST_F(UploadWindowTest, ChecksAndUploadsToARealServer) {
    if (const QString why = serverMissing(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_NO_FATAL_FAILURE(startServer());
    saveSetting(Setting::UploadPauseSeconds, "0");
    startWithSlideshow();
    answerPasswordWindows({"open-sesame"});
    clickUpload();
    dialogs.verify();
    UploadWindow* w = uploadWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), " Upload Slideshow");
    EXPECT_EQ(w->box(UploadWindow::FolderId)->text(), " site");
    EXPECT_EQ(w->box(UploadWindow::WebServerFolder)->text(), " slideshow/show/");
    EXPECT_EQ(w->statusLabel()->text(), " Ready...");

    QTest::keyClicks(w->box(UploadWindow::Password), FtpTestServer::password + "xy");
    QTest::keyClick(w->box(UploadWindow::Password), Qt::Key_Backspace);
    QTest::keyClick(w->box(UploadWindow::Password), Qt::Key_Backspace);
    EXPECT_EQ(w->settingsFromBoxes().password, FtpTestServer::password) << "Backspace deletes";
    EXPECT_EQ(w->settingsFromBoxes().webSiteUrl, "https://www.example.org/");

    clickAndWait(w, UploadWindow::CheckConnection);
    EXPECT_EQ(w->statusLabel()->text(), " Internet connection is OK!");
    ASSERT_TRUE(w->action(UploadWindow::StartUploading)->isEnabled());

    dialogs->expect(" UPLOAD RESULT !", MsgAnswer::Ok);
    clickAndWait(w, UploadWindow::StartUploading);
    ASSERT_FALSE(dialogs->shown().isEmpty());
    const QString report = dialogs->shown().last().text;
    dialogs.verify();
    EXPECT_TRUE(report.startsWith("Uploading completed!")) << report.toStdString();
    EXPECT_TRUE(report.contains("UPLOADED SYSTEM FILES: \t03 files"));
    EXPECT_TRUE(report.contains("UPLOADED LAYOUT FILES: \t11 files"));
    EXPECT_EQ(w->statusLabel()->text(), " Upload process completed...");
    EXPECT_EQ(w->counterLabel()->text(), "1");
    EXPECT_EQ(UserFolders::readAll(served + "/slideshow/show/b.jpg"),
              UserFolders::readAll(slideshow + "b.jpg"));
    EXPECT_EQ(UserFolders::readAll(served + "/slideshow/show/_jas.php"),
              UserFolders::readAll(slideshow + "_jas.php"));

    // an obsolete picture: No to the first question keeps it
    testing_support::writeFile(served + "/slideshow/show/old.jpg", "old");
    QTest::keyClicks(w->box(UploadWindow::Password), FtpTestServer::password);
    clickAndWait(w, UploadWindow::CheckConnection);
    dialogs->expect(" DELETE OBSOLETE IMAGES ?", MsgAnswer::No);
    dialogs->expect(" UPLOAD RESULT !", MsgAnswer::Ok);
    clickAndWait(w, UploadWindow::StartUploading);
    ASSERT_FALSE(dialogs->shown().isEmpty());
    EXPECT_TRUE(dialogs->shown().last().text.contains("UPLOADED IMAGE FILES: \r\n\r\n\tNone\r\n"))
        << dialogs->shown().last().text.toStdString();
    EXPECT_TRUE(dialogs->shown().last().text.contains("UNCHANGED FILES (NOT SENT AGAIN): \t18 files\r\n"))
        << dialogs->shown().last().text.toStdString();
    dialogs.verify();
    EXPECT_TRUE(QFileInfo::exists(served + "/slideshow/show/old.jpg"));
    w->close();
}

// An SFTP site that logs in by key: the password may stay empty, the host
// key the computer does not know yet is shown, and the upload goes once the
// user accepted it.
TEST_F(UploadWindowTest, AnSftpSiteAsksAboutAnUnknownHostKeyThenUploads) {
    QString why;
    if (!testing_support::SshTestServer::available(&why))
        GTEST_SKIP() << why.toStdString();
    served = folders.root() + "/served";
    QDir().mkpath(served);
    testing_support::SshTestServer ssh(served);
    ASSERT_TRUE(ssh.start(&why)) << why.toStdString();
    writeSettings(ssh.address(), testing_support::SshTestServer::user());
    saveSetting(Setting::SshKeyFile, ssh.userKey());
    saveSetting(Setting::UploadPauseSeconds, "0");
    ASSERT_TRUE(setUploadPassword("open-sesame"));
    startWithSlideshow();
    answerPasswordWindows({"open-sesame"});
    clickUpload();
    UploadWindow* w = uploadWindow();
    ASSERT_NE(w, nullptr);

    dialogs->expect(" UNKNOWN HOST KEY !", MsgAnswer::No);
    dialogs->expect(" NO SERVER CONNECTION!", MsgAnswer::Ok);
    dialogs->expect(" UPLOAD ERROR !", MsgAnswer::Ok);
    clickAndWait(w, UploadWindow::CheckConnection);
    ASSERT_GE(dialogs->shown().size(), 2);
    EXPECT_TRUE(dialogs->shown()[0].text.contains(ssh.fingerprint()))
        << dialogs->shown()[0].text.toStdString();
    EXPECT_TRUE(dialogs->shown()[1].text.contains("not accepted")) << dialogs->shown()[1].text.toStdString();
    dialogs.verify();
    EXPECT_FALSE(w->action(UploadWindow::StartUploading)->isEnabled());

    dialogs->expect(" UNKNOWN HOST KEY !", MsgAnswer::Yes);
    clickAndWait(w, UploadWindow::CheckConnection);
    dialogs.verify();
    ASSERT_TRUE(w->action(UploadWindow::StartUploading)->isEnabled())
        << w->statusLabel()->text().toStdString();
    dialogs->expect(" UPLOAD RESULT !", MsgAnswer::Ok);
    clickAndWait(w, UploadWindow::StartUploading);
    dialogs.verify();
    EXPECT_EQ(w->statusLabel()->text(), " Upload process completed...");
    EXPECT_EQ(UserFolders::readAll(served + "/slideshow/show/b.jpg"),
              UserFolders::readAll(slideshow + "b.jpg"));
    w->close();
}

// A wrong FTP password: the check fails and says so; the upload cannot start.
// After the eleventh upload of a run the next start is blocked.
TEST_F(UploadWindowTest, FailedCheckAndTheUploadBlock) {
    if (const QString why = serverMissing(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_NO_FATAL_FAILURE(startServer());
    startWithSlideshow();
    answerPasswordWindows({"open-sesame"});
    clickUpload();
    UploadWindow* w = uploadWindow();
    ASSERT_NE(w, nullptr);
    QTest::keyClicks(w->box(UploadWindow::Password), "not-the-password");
    dialogs->expect(" NO SERVER CONNECTION!", MsgAnswer::Ok);
    dialogs->expect(" UPLOAD ERROR !", MsgAnswer::Ok,
                    "Could not connect to Webserver. - Close upload form and try again with valid upload "
                    "parameters...");
    clickAndWait(w, UploadWindow::CheckConnection);
    dialogs.verify();
    EXPECT_FALSE(w->action(UploadWindow::StartUploading)->isEnabled());
    EXPECT_EQ(w->statusLabel()->text(), " Upload process failed...");

    // the settings boxes hold "Not available": refused before any connection
    w->box(UploadWindow::WebServerIp)->setText(" Not available");
    dialogs->expect(" INCORRECT SETTINGS!", MsgAnswer::Ok, "Invalid upload settings...!     ");
    dialogs->expect(" UPLOAD ERROR !", MsgAnswer::Ok);
    w->action(UploadWindow::CheckConnection)->click();
    dialogs.verify();

    // the twelfth start of a run is blocked
    w->action(UploadWindow::StartUploading)->setEnabled(true);
    auto* session = win->findChild<UploadSession*>();
    ASSERT_NE(session, nullptr);
    session->uploadCount = 11;
    dialogs->expect(" SERVER ACCESS BLOCKED!", MsgAnswer::Ok);
    w->action(UploadWindow::StartUploading)->click();
    dialogs.verify();
    EXPECT_TRUE(session->blocked);
    EXPECT_FALSE(w->action(UploadWindow::StartUploading)->isEnabled());
    w->close();
}

// Leaving while files go asks; Yes stops the transfer and the window closes
// once it has stopped.
TEST_F(UploadWindowTest, ExitDuringAnUploadAsksThenCancels) {
    if (const QString why = serverMissing(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_NO_FATAL_FAILURE(startServer());
    saveSetting(Setting::UploadPauseSeconds, "30"); // the upload waits after its first status text
    startWithSlideshow();
    answerPasswordWindows({"open-sesame"});
    clickUpload();
    QPointer<UploadWindow> w = uploadWindow();
    ASSERT_NE(w, nullptr);
    QTest::keyClicks(w->box(UploadWindow::Password), FtpTestServer::password);
    clickAndWait(w, UploadWindow::CheckConnection);
    w->action(UploadWindow::StartUploading)->click();
    ASSERT_TRUE(w->busy());

    dialogs->expect(" UPLOAD RUNNING !", MsgAnswer::No);
    w->action(UploadWindow::Exit)->click();
    dialogs.verify();
    EXPECT_TRUE(w->isVisible()) << "No keeps the upload going";

    dialogs->expect(" UPLOAD RUNNING !", MsgAnswer::Yes);
    w->action(UploadWindow::Exit)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isNull() || !w->isVisible(); }, 20000));
    dialogs.verify();
    EXPECT_FALSE(QFileInfo::exists(served + "/slideshow/show/_jas.js")) << "nothing went after the stop";
}

// The Debug menu's FTP entries: the plain file is enciphered (and, on Yes,
// removed), and the enciphered one is shown through an owner-only copy.
TEST_F(UploadWindowTest, DebugMenuEnciphersAndShowsTheSettings) {
    start();
    const QString data = folders.root() + "/data/quorrel-suite";
    writeSettings("ftp.example.org");
    QString opened;
    dialogs.services().setEditorOpener([&](const QString& file, const QString&) {
        opened = file;
        return true;
    });
    dialogs->expect(" WARNING !", MsgAnswer::Ok);
    dialogs->expect(" DELETE THE PLAIN TEXT VERSION !", MsgAnswer::Yes);
    dialogs->expect(" ENCODED FTP SETTINGS SAVED !", MsgAnswer::Ok);
    menuEntry("mnuDebug", "Encrypt and Save FTP Settings File [ ftp_data.enc ]...")->trigger();
    dialogs.verify();
    EXPECT_FALSE(QFileInfo::exists(data + "/ftp_data.txt"));
    const QByteArray enc = UserFolders::readAll(data + "/ftp_data.enc");
    EXPECT_FALSE(enc.contains("example")) << "the names are hidden";

    menuEntry("mnuDebug", "View - [ ftp_data.enc ] - FTP Settings File (decrypted)...")->trigger();
    EXPECT_EQ(opened, data + "/ftp_data.dec");
    EXPECT_TRUE(UserFolders::readAll(opened).contains("ftp.example.org"));
    EXPECT_EQ(QFile::permissions(opened) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    dialogs->expect(" PLAIN TEXT FTP_DATA FILE NOT FOUND", MsgAnswer::Ok,
                    "A 'ftp_data.txt' file does not exist !");
    menuEntry("mnuDebug", "View - [ ftp_data.txt ] - FTP Settings File (plain text) ...")->trigger();
    dialogs.verify();
}
