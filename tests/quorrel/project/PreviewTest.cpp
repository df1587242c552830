/*
 * Checks the test-run path: how a slideshow folder becomes a web address, when a local PHP server
 * is started for it, and how the two join in Slideshow_TestRun. The address and server tests call
 * their functions directly; the last test opens a generated project first, because the run reads
 * the loaded state. Real listeners on loopback ports stand in for a web server, so just the final
 * steps of the server test need php installed.
 */
#include "tests/quorrel/project/SlideshowFixture.h"

#include "quorrel/project/LocalServer.h"
#include "quorrel/project/Preview.h"
#include "quorrel/project/ProjectOpen.h"
#include "quorrel/project/Templates.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>

using namespace quorrel;
using common::MsgAnswer;

TEST(PreviewAddress, Rules) {
    const struct {
        QString folder, root, server, address;
    } rows[] = {
        {"/home/me/_WEB_DESIGN/site/slideshow/Summer/", "/home/me/_WEB_DESIGN", "localhost:8080",
         "http://localhost:8080/site/slideshow/Summer/_tmp_url.php"},
        // a document root typed with a final "/" loses nothing
        {"/home/me/_WEB_DESIGN/site/slideshow/Summer/", "/home/me/_WEB_DESIGN/", "localhost:8080",
         "http://localhost:8080/site/slideshow/Summer/_tmp_url.php"},
        // a server ending in "/" gives no double slash
        {"/home/me/_WEB_DESIGN/site/slideshow/Summer", "/home/me/_WEB_DESIGN", "localhost:8080/",
         "http://localhost:8080/site/slideshow/Summer/_tmp_url.php"},
        {"/srv/www/a/b/", "/srv/www", "http://127.0.0.1:8099", "http://127.0.0.1:8099/a/b/_tmp_url.php"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(previewAddress(r.folder, r.root, r.server), r.address) << r.root.toStdString();
}

TEST(LocalServerAddress, SplitAndLoopback) {
    QString host;
    quint16 port = 0;
    ASSERT_TRUE(LocalServer::splitAddress("localhost:8080", &host, &port));
    EXPECT_EQ(host, "localhost");
    EXPECT_EQ(port, 8080);
    ASSERT_TRUE(LocalServer::splitAddress("http://127.0.0.1:9000/", &host, &port));
    EXPECT_EQ(host, "127.0.0.1");
    // The port variable is reused, so reading 80 here proves that the default is really written
    // over the earlier value.
    ASSERT_TRUE(LocalServer::splitAddress("myhost", &host, &port));
    EXPECT_EQ(port, 80);
    EXPECT_FALSE(LocalServer::splitAddress("", &host, &port));
    // 99999 does not fit a 16-bit port, whose highest value is 65535; it must be refused, not
    // wrapped round.
    EXPECT_FALSE(LocalServer::splitAddress("host:99999", &host, &port));
    EXPECT_FALSE(LocalServer::splitAddress("host:8080/path", &host, &port));
    for (const char* h : {"localhost", "LOCALHOST", "127.0.0.1", "127.3.4.5", "::1"})
        EXPECT_TRUE(LocalServer::isLoopback(h)) << h;
    for (const char* h : {"192.168.1.2", "example.org", "0.0.0.0"})
        EXPECT_FALSE(LocalServer::isLoopback(h)) << h;
}

namespace {
// Listening on port 0 lets the system choose an unused port. The probe closes when it goes out of
// scope, which frees the number for the caller.
quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}
} // namespace

// The cases that need no php come first, because the skip further down leaves the test at that
// point.
TEST(LocalServerStart, StartsPhpOnlyWhenNeededAndOnlyOnLoopback) {
    QTemporaryDir root;
    LocalServer server;
    EXPECT_EQ(server.ensureRunning("192.0.2.1:8080", root.path()), LocalServer::Result::NotLoopback);
    EXPECT_EQ(server.ensureRunning("no:port:here", root.path()), LocalServer::Result::BadAddress);

    // someone serving already: left alone
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    EXPECT_EQ(server.ensureRunning(QString("127.0.0.1:%1").arg(other.serverPort()), root.path()),
              LocalServer::Result::AlreadyRunning);
    EXPECT_FALSE(server.ownsServer());

    // Nobody listens on this port, so ensureRunning cannot stop at AlreadyRunning and has to look
    // for php.
    const QString address = QString("localhost:%1").arg(freePort());
    const QByteArray path = qgetenv("PATH");
    // PATH now names an empty directory, so no php can be found. It counts for the whole process
    // and must be put back before findExecutable is asked below, or the test would skip on every
    // machine.
    qputenv("PATH", QFile::encodeName(root.path()));
    EXPECT_EQ(server.ensureRunning(address, root.path()), LocalServer::Result::PhpMissing);
    EXPECT_TRUE(LocalServer::explain(LocalServer::Result::PhpMissing, address).contains("php-cli"));
    qputenv("PATH", path);

    if (QStandardPaths::findExecutable("php").isEmpty())
        GTEST_SKIP() << "php is not installed";
    EXPECT_EQ(server.ensureRunning(address, root.path()), LocalServer::Result::Started);
    EXPECT_TRUE(server.ownsServer());
    EXPECT_EQ(server.ensureRunning(address, root.path()), LocalServer::Result::AlreadyRunning);
    server.stop();
    EXPECT_FALSE(LocalServer::answers("127.0.0.1", quint16(address.section(':', 1).toUInt())));
}

TEST_F(ProjectTest, TestRunWritesTheCopyAndOpensTheAddress) {
    Page page;
    page.protectedPage = true;
    const QString folder = makeSlideshow("Preview", {"a.jpg"}, {entryLine("a.jpg", "x", true)}, page);
    showFolder(folder);
    dialogs->expect(" ANALYSING SYSTEM FILES ! ", MsgAnswer::Ok);
    dialogs->expect(" SYSTEM FILES OK !", MsgAnswer::Ok);
    // The list is filled from the opened project, so the order matters; && stops at a failed open.
    ASSERT_TRUE(SlideShowProject_Open(state, folder) && JavaScript_FillList(state));
    state.ApacheDocumentRoot = folders.home() + "/_WEB_DESIGN/";
    QTcpServer running; // a server that answers, so no php is needed here
    ASSERT_TRUE(running.listen(QHostAddress::LocalHost, 0));
    state.ApacheLocalServer = QString("127.0.0.1:%1/").arg(running.serverPort());
    state.values.BackgroundGradientJpg = "background_gradient_blue.jpg";

    QStringList opened;
    // Collects the address instead of starting a browser. The lambda refers to the local list, and
    // clearing it after the run also sets up the no-browser case below.
    dialogs.services().setAddressOpener([&](const QString& a) {
        opened << a;
        return true;
    });
    LocalServer server;
    dialogs->expect(
        " PROTECTION SETTING IGNORED!", MsgAnswer::Ok,
        "Please note that the Protected setting is ignored     \nduring test-running this slideshow.");
    const QString address = Slideshow_TestRun(state, server, false, QString());
    dialogs.services().setAddressOpener({});
    ASSERT_EQ(opened, QStringList{address});
    EXPECT_EQ(address,
              QString("http://127.0.0.1:%1/site/slideshow/Preview/_tmp_url.php").arg(running.serverPort()));
    EXPECT_EQ(state.InfoLine.text(),
              " Test-Running:  PHP file as source - Local System Files - Protection disabled");
    // The copy begins directly with the doctype and does not mention login.txt, so the protection
    // lines at the head of _jas.php were left out of it.
    const QString copy = QString::fromLatin1(bytes(folder + "_tmp_url.php"));
    EXPECT_TRUE(copy.startsWith("<!DOCTYPE html>"));
    EXPECT_FALSE(copy.contains("login.txt"));
    EXPECT_TRUE(bytes(folder + "_jas.php").startsWith("<?php include")); // the page itself stays protected
    EXPECT_EQ(bytes(folder + "_layout/background_gradient.jpg"),
              bytes(templatePath(state.services(), "background_gradient_blue.jpg")));

    // no browser could be started: the address is given to open by hand
    dialogs->expect(" PROTECTION SETTING IGNORED!", MsgAnswer::Ok);
    dialogs->expect(" ERROR !", MsgAnswer::Ok,
                    "No web browser could be started.     \n\nOpen this address by hand:     \n" + address);
    // The address is returned even though nothing could open it.
    EXPECT_EQ(Slideshow_TestRun(state, server, false, QString()), address);
    dialogs.verify();

    // With no source page there is nothing to copy: the result is an empty address and a text in
    // the info line.
    state.ss.PHPfile = folder + "missing.php";
    state.values.Protected = false;
    EXPECT_TRUE(Slideshow_TestRun(state, server, false, QString()).isEmpty());
    EXPECT_EQ(state.InfoLine.text(), " An unidentified error occurred...");
}
