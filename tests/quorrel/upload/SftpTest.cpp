// The upload over SFTP to a real OpenSSH server on 127.0.0.1: the host key
// checked against known_hosts, key logins from a file and from ssh-agent.
#include "quorrel/upload/FtpClient.h"
#include "quorrel/upload/UploadRun.h"
#include "tests/support/SlideshowMaker.h"
#include "tests/support/SshTestServer.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

using namespace quorrel;
using testing_support::SshTestServer;
using testing_support::UserFolders;

namespace {

// Ignores the progress and says no to both deletion questions, so no test here agrees to remove
// anything on the server.
class QuietObserver : public UploadObserver {
public:
    void status(const QString&) override {}
    void progress(int) override {}
    bool confirmDeletionWalk(const QStringList&) override { return false; }
    bool confirmDeletion(const QString&) override { return false; }
};

// The server serves a local folder, so a test can check an upload by reading the files straight
// from disk. Each test gets its own server, home and slideshow.
class SftpTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString why;
        // Skipping here also keeps the test body from running, so a machine without the server
        // shows skipped tests and not failed ones.
        if (!SshTestServer::available(&why))
            GTEST_SKIP() << "no SSH server to test against: " << why.toStdString();
        QDir().mkpath(served());
        server = std::make_unique<SshTestServer>(served());
        ASSERT_TRUE(server->start(&why)) << why.toStdString();
        // One picture has a blank in its name, so remote paths must cope with blanks.
        show = testing_support::makeSlideshow(
            folders.root() + "/site/slideshow/show", {"a.jpg", "b c.jpg"},
            {testing_support::entryLine("a.jpg", "A"), testing_support::entryLine("b c.jpg", "B", true)});
        plan.slideshowFolder = show;
        plan.templateFolder = testing_support::binFolder() + "/css/";
        plan.pictures = {"a.jpg", "b c.jpg"};
        // Relative to the served folder: the files are looked for under served/site/show/.
        plan.serverFolder = "site/show/";
        plan.pauseSeconds = 0;
    }

    QString served() const { return folders.root() + "/served/"; }
    // Lies in the fixture's home folder, so the tests decide what it holds.
    QString knownHosts() const { return folders.home() + "/.ssh/known_hosts"; }

    // The endpoint with the test's key; `answer` is what the user says to an unknown host key.
    FtpEndpoint endpoint(std::function<bool(const HostKey&)> answer) {
        FtpEndpoint e;
        e.host = server->address();
        e.user = SshTestServer::user();
        e.keyFile = server->userKey();
        e.timeoutSeconds = 10;
        // Notes the fingerprint before answering, so asked also counts the refused questions. Each
        // call builds a new policy; an acceptance reaches the next upload only through the
        // known_hosts file. The callback keeps a pointer to the fixture, so an endpoint must not
        // outlive it.
        e.hostKeys = std::make_shared<HostKeyPolicy>(knownHosts(), [this, answer](const HostKey& key) {
            asked.append(key.fingerprint);
            return answer(key);
        });
        return e;
    }

    UploadResult upload(const FtpEndpoint& e) {
        QuietObserver observer;
        return Ftp_UploadSlideshow(e, plan, observer);
    }

    // Compares the bytes of each file with the local original, then looks for temporary files left
    // in the show folder, hidden ones included.
    void expectShowOnServer() {
        for (const QString& name : plan.pictures + QStringList{"_jas.js", "_jas.php", "_layout/fonts.css"})
            EXPECT_EQ(UserFolders::readAll(served() + "site/show/" + name), UserFolders::readAll(show + name))
                << name.toStdString();
        EXPECT_FALSE(QDir(served() + "site/show")
                         .entryList(QDir::Hidden | QDir::Files)
                         .join(' ')
                         .contains(FtpClient::temporaryPrefix()));
    }

    // Declared before the server and so destroyed after it, because the served folder lies inside.
    UserFolders folders;
    std::unique_ptr<SshTestServer> server;
    QString show;
    UploadPlan plan;
    QStringList asked; // the fingerprints the user was shown
};

// Three uploads share one known_hosts file: refused, accepted, then already known. The order
// matters, since each stage relies on what the one before left on disk.
TEST_F(SftpTest, AnUnknownHostKeyIsUsedOnlyOnceTheUserAcceptedIt) {
    const UploadResult refused = upload(endpoint([](const HostKey&) { return false; }));
    EXPECT_EQ(refused.transferred(), 0);
    EXPECT_TRUE(refused.fatal.contains("unknown")) << refused.fatal.toStdString();
    // The refusal must name the fingerprint, so that the user can compare it with the server's.
    EXPECT_TRUE(refused.fatal.contains(server->fingerprint())) << refused.fatal.toStdString();
    EXPECT_EQ(asked, QStringList({server->fingerprint()}));
    // A refusal leaves no trace: no folder on the server and no known_hosts file.
    EXPECT_FALSE(QFileInfo::exists(served() + "site"));
    EXPECT_FALSE(QFileInfo::exists(knownHosts()));

    asked.clear();
    const UploadResult accepted = upload(endpoint([](const HostKey&) { return true; }));
    EXPECT_TRUE(accepted.complete()) << uploadReportText(accepted).toStdString();
    EXPECT_EQ(asked.size(), 1) << "once, not once per connection";
    EXPECT_TRUE(UserFolders::readAll(knownHosts()).contains(server->knownHostsLine().toUtf8()))
        << UserFolders::readAll(knownHosts()).constData();
    expectShowOnServer();

    // known now: never asked again; an edit goes over the old file
    asked.clear();
    QFile picture(show + "a.jpg");
    ASSERT_TRUE(picture.open(QIODevice::ReadWrite));
    // Overwrites six bytes in the middle, so the size stays the same and an upload comparing sizes
    // alone would miss the edit.
    picture.seek(picture.size() / 2);
    picture.write("edited");
    picture.close();
    const UploadResult again = upload(endpoint([](const HostKey&) {
        ADD_FAILURE() << "a known key is not asked about";
        return false;
    }));
    EXPECT_TRUE(again.complete()) << uploadReportText(again).toStdString();
    // Only the edited picture goes up again; "b c.jpg" is unchanged and must not be in the list.
    EXPECT_EQ(again.uploadedImages, QStringList({"a.jpg"}));
    EXPECT_TRUE(asked.isEmpty());
    expectShowOnServer();
}

// The callback would accept any key, so the refusal has to come from the policy itself. An unknown
// key may be asked about, but one that contradicts known_hosts may not.
TEST_F(SftpTest, AChangedHostKeyIsRefusedWithoutAQuestion) {
    QDir().mkpath(folders.home() + "/.ssh");
    // the line known_hosts would hold for another server's key
    const QString other = folders.root() + "/other_key";
    QProcess keygen;
    // The empty passphrase after -N keeps ssh-keygen from waiting for input.
    keygen.start("ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-f", other});
    ASSERT_TRUE(keygen.waitForFinished(30000));
    // A public key file reads type, key, comment, parted by blanks; field 1 is the key.
    const QByteArray otherKey = UserFolders::readAll(other + ".pub").split(' ').value(1);
    // A port other than 22 is written with the host in brackets. The entry must match the test
    // server's address and port, or its key would count as unknown and not as changed.
    testing_support::writeFile(knownHosts(), "[127.0.0.1]:" + QByteArray::number(server->port()) +
                                                 " ssh-ed25519 " + otherKey + "\n");

    const UploadResult r = upload(endpoint([](const HostKey&) { return true; }));
    EXPECT_EQ(r.transferred(), 0);
    EXPECT_TRUE(r.fatal.contains("CHANGED")) << r.fatal.toStdString();
    EXPECT_TRUE(r.fatal.contains("ssh-keygen -R")) << r.fatal.toStdString();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(served() + "site"));
}

// Without a key file the upload takes the key ssh-agent holds.
TEST_F(SftpTest, TheAgentsKeyLogsIn) {
    const QString socket = folders.root() + "/agent.sock";
    QProcess agent;
    // With -D the agent stays in the foreground, so it remains this process's child and the kill
    // at the end reaches it.
    agent.start("ssh-agent", {"-D", "-a", socket});
    // it says where it listens once it does
    ASSERT_TRUE(agent.waitForReadyRead(10000)) << agent.readAllStandardError().constData();
    ASSERT_TRUE(QFileInfo::exists(socket));
    QProcess add;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SSH_AUTH_SOCK", socket);
    add.setProcessEnvironment(env);
    add.start("ssh-add", {server->userKey()});
    ASSERT_TRUE(add.waitForFinished(10000));
    ASSERT_EQ(add.exitCode(), 0) << add.readAllStandardError().constData();
    const QByteArray before = qgetenv("SSH_AUTH_SOCK");
    // The upload runs in this process, so the variable has to change here too; the environment
    // given to ssh-add reached only that child. From here on the checks are EXPECTs, which let the
    // test run on to the restoring line.
    qputenv("SSH_AUTH_SOCK", QFile::encodeName(socket));

    FtpEndpoint e = endpoint([](const HostKey&) { return true; });
    // Leaves the agent as the source of the key; with the file still set, the login would not
    // prove that the agent was used.
    e.keyFile.clear();
    const UploadResult r = upload(e);
    EXPECT_TRUE(r.complete()) << uploadReportText(r).toStdString();
    expectShowOnServer();

    qputenv("SSH_AUTH_SOCK", before);
    agent.kill();
    agent.waitForFinished(10000);
}

} // namespace
