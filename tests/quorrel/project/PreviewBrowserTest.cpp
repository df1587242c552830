// The preview end to end: the program's own server start, a real PHP server,
// and headless Chromium running the page's script.
#include "tests/quorrel/project/SlideshowFixture.h"

#include "quorrel/project/LocalServer.h"
#include "quorrel/project/Preview.h"
#include "quorrel/project/ProjectOpen.h"
#include "quorrel/project/ProjectSave.h"
#include "quorrel/project/SystemFiles.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>

using namespace quorrel;
using common::MsgAnswer;

class PreviewBrowserTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        chromium = QStandardPaths::findExecutable("chromium");
        if (chromium.isEmpty())
            chromium = QStandardPaths::findExecutable("chromium-browser");
        if (chromium.isEmpty() || QStandardPaths::findExecutable("php").isEmpty())
            GTEST_SKIP() << "chromium and php are needed";
    }
    // The page's DOM after its script ran for `ms` milliseconds of page time.
    QString dom(const QString& address, int ms) {
        QTemporaryDir profile;
        QProcess browser;
        browser.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu",
                                 "--disable-background-networking", "--disable-component-update",
                                 "--no-first-run", "--disable-sync", "--user-data-dir=" + profile.path(),
                                 QString("--virtual-time-budget=%1").arg(ms), "--dump-dom", address});
        EXPECT_TRUE(browser.waitForFinished(60000));
        return QString::fromUtf8(browser.readAllStandardOutput());
    }
    QString makePictures(const Page& page) {
        QStringList names{"a.jpg", "b.jpg", "c.jpg", "d.jpg"};
        QStringList entries;
        for (int i = 0; i < names.size(); ++i)
            entries << entryLine(names[i], QString("Legend %1 Sk&aelig;rg&aring;rd").arg(i + 1),
                                 i == names.size() - 1);
        const QString folder = makeSlideshow("Browser", names, entries, page);
        for (int i = 0; i < names.size(); ++i) {
            QImage img(320, 240, QImage::Format_RGB32);
            img.fill(QColor::fromHsv(i * 80, 200, 200));
            img.save(folder + names[i], "JPEG");
        }
        return folder;
    }
    QString preview(const QString& folder, bool isProtected) {
        showFolder(folder);
        dialogs->expect(" ANALYSING SYSTEM FILES ! ", MsgAnswer::Ok);
        dialogs->expect(" SYSTEM FILES OK !", MsgAnswer::Ok);
        EXPECT_TRUE(SlideShowProject_Open(state, folder) && JavaScript_FillList(state));
        // as the Preview button does: layout into the files, save, test run
        state.values.NumberOfColumns = 3;
        SystemFiles_Update(state);
        EXPECT_TRUE(SlideShowProject_Save(state));
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        state.ApacheLocalServer = QString("localhost:%1").arg(probe.serverPort());
        probe.close();
        state.ApacheDocumentRoot = folders.home() + "/_WEB_DESIGN";
        QString opened;
        dialogs.services().setAddressOpener([&](const QString& a) {
            opened = a;
            return true;
        });
        if (isProtected)
            dialogs->expect(" PROTECTION SETTING IGNORED!", MsgAnswer::Ok);
        Slideshow_TestRun(state, server, false, "background_gradient.jpg");
        dialogs.services().setAddressOpener({});
        dialogs.verify();
        EXPECT_TRUE(server.ownsServer()) << "the program started its own server";
        return opened;
    }

    QString chromium;
    LocalServer server;
};

TEST_F(PreviewBrowserTest, PageShowsTheSlideshowAndAdvances) {
    const QString folder = makePictures(Page{});
    const QString address = preview(folder, false);
    ASSERT_FALSE(address.isEmpty());

    const QString first = dom(address, 500);
    EXPECT_TRUE(first.contains("<title>Summer</title>")) << first.left(400).toStdString();
    EXPECT_TRUE(first.contains("<h1 id=\"jas_title\">Summer</h1>"));
    EXPECT_TRUE(first.contains("id=\"jas_image\" src=\"a.jpg\""));
    EXPECT_TRUE(first.contains(
        "Legend 1 Sk\u00E6rg\u00E5rd.<br><font style=\"font-size:10px\"><i>FileInfo: </i><b>A.JPG</b>"));
    EXPECT_EQ(first.count("class=\"jas_thumb"), 4);
    EXPECT_TRUE(first.contains("data-columns=\"3\""));
    EXPECT_TRUE(first.contains("1 / 4"));

    // the display time is 2 seconds: later the second picture shows
    const QString later = dom(address, 3000);
    EXPECT_TRUE(later.contains("id=\"jas_image\" src=\"b.jpg\"")) << later.toStdString();
    EXPECT_TRUE(later.contains("2 / 4"));
}

TEST_F(PreviewBrowserTest, ProtectedSlideshowPreviewsWithoutItsPasswordInclude) {
    Page page;
    page.protectedPage = true;
    const QString folder = makePictures(page);
    const QString address = preview(folder, true);
    ASSERT_FALSE(address.isEmpty());
    const QString html = dom(address, 500);
    EXPECT_TRUE(html.contains("<h1 id=\"jas_title\">Summer</h1>")) << html.left(400).toStdString();
    EXPECT_FALSE(html.contains("login.txt"));
}
