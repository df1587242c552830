// Pictures arriving and leaving through the main window: a new slideshow made
// from an empty site folder, imports into a loaded slideshow, deletion, the
// separator made by the real Glyphon, and the renaming buttons.
#include "tests/quorrel/shell/MainWindowFixture.h"

#include "common/SingleInstance.h"
#include "common/ui/SelectableListView.h"
#include "quorrel/editing/ui/NewSlideshowWindow.h"
#include "quorrel/settings/QuorrelSettings.h"
#include "tests/support/SlideshowMaker.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>

using namespace quorrel;
using common::MsgAnswer;
using testing_support::UserFolders;

namespace {

// A small JPEG of its own colour, so that copies can be told apart.
void writePicture(const QString& path, int hue) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(QColor::fromHsv(hue, 200, 200));
    ASSERT_TRUE(img.save(path, "JPEG")) << path.toStdString();
}

QStringList filesIn(const QString& folder, const QString& pattern = "*.jpg") {
    return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

} // namespace

class PictureFilesTest : public MainWindowTest {
protected:
    QString siteSlideshows() const { return docRoot() + "/site/slideshow"; }
    NewSlideshowWindow* openNewSlideshowWindow() {
        menuEntry("mnuSlideshow", "Create New Slideshow...")->trigger();
        QCoreApplication::processEvents();
        auto* w = NewSlideshowWindow::shown();
        EXPECT_NE(w, nullptr);
        return w;
    }
    QPushButton* button(const QString& name) const { return child<QPushButton>(name); }
    common::SelectableListView* fileList() const { return child<common::SelectableListView>("File1"); }
    QString statusText() const { return state->InfoLine.text(); }
    // the records' legends by name
    QString legendOf(const QString& name) const {
        for (const JavaFileRecord& r : state->javaRecords)
            if (r.Name == name)
                return r.Legend;
        return "<no record>";
    }
};

// An empty site folder becomes a slideshow with five pictures: one whose name
// needs correcting, one that holds that corrected name already (it keeps its
// bytes), an upper-case extension and brackets. The script lists them in name
// order with "legend.", and the page previews in a real browser.
TEST_F(PictureFilesTest, NewSlideshowFromAnEmptySiteFolderToThePreview) {
    QDir().mkpath(siteSlideshows());
    const QString camera = folders.root() + "/camera/";
    const QStringList sources{"Bl\u00E5b\u00E6r 1.jpg", "Blaabaer 1.jpg", "c.JPG", "d (2).jpg", "e.jpg"};
    for (int i = 0; i < sources.size(); ++i)
        writePicture(camera + sources[i], i * 60);
    QTcpServer probe; // a free port for the preview's own server
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    saveSetting(Setting::ApacheLocalServer, QString("localhost:%1").arg(probe.serverPort()));
    probe.close();
    saveSetting(Setting::OpenPathImg, siteSlideshows());
    start();

    NewSlideshowWindow* w = openNewSlideshowWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), " New Slideshow");
    EXPECT_EQ(w->findChild<QLabel*>("lblFolderPath_0")->text(),
              "Slideshow Folder for Website with ID = site :");
    EXPECT_FALSE(w->action(NewSlideshowWindow::ImportImages)->isEnabled());

    // a refused character is named and not typed
    QTest::keyClicks(w->titleBox(), "Sum#mer");
    EXPECT_EQ(w->titleBox()->text(), "Summer");
    QTest::keyClick(w->titleBox(), Qt::Key_Backspace);
    QTest::keyClicks(w->titleBox(), "r Lake");
    EXPECT_EQ(w->titleBox()->text(), "Summer Lake");
    EXPECT_TRUE(w->targetLabel()->text().endsWith("/slideshow/Summer Lake/"))
        << w->targetLabel()->text().toStdString();
    EXPECT_EQ(w->targetLabel()->palette().color(QPalette::WindowText), QColor(0x15, 0x43, 0x80));

    dialogs->expect(" SUCCESS !", MsgAnswer::Ok);
    w->action(NewSlideshowWindow::CreateFolder)->click();
    dialogs.verify();
    const QString folder = siteSlideshows() + "/Summer Lake/";
    EXPECT_TRUE(QFileInfo::exists(folder + "_jas.php"));
    EXPECT_TRUE(QFileInfo::exists(folder + "_layout/jas_7-col.css"));
    EXPECT_EQ(QDir::cleanPath(state->FileListFolder), QDir::cleanPath(folder)) << "the main window shows it";
    ASSERT_TRUE(w->action(NewSlideshowWindow::ImportImages)->isEnabled());

    QStringList chosen;
    for (const QString& s : sources)
        chosen << camera + s;
    dialogs->expectOpenFiles(chosen);
    dialogs->expect(" FILENAMES CORRECTED", MsgAnswer::Ok,
                    "Illegal characters were corrected in 3  Filenames.");
    dialogs->expect(" IMPORT IMAGE FILES !", MsgAnswer::Ok);
    w->action(NewSlideshowWindow::ImportImages)->click();
    dialogs.verify();
    const QStringList stored{"Blaabaer 1.jpg", "Blaabaer 1_00.jpg", "c.jpg", "d -2-.jpg", "e.jpg"};
    EXPECT_EQ(filesIn(folder), stored);
    EXPECT_EQ(UserFolders::readAll(folder + "Blaabaer 1.jpg"),
              UserFolders::readAll(camera + "Blaabaer 1.jpg"))
        << "the picture that held the corrected name keeps its bytes";
    EXPECT_EQ(UserFolders::readAll(folder + "Blaabaer 1_00.jpg"), UserFolders::readAll(camera + sources[0]));
    EXPECT_EQ(setting(Setting::ImportNewImageFilesFolder), camera);
    EXPECT_TRUE(button("cmdValidateTitles_1")->isEnabled()) << "renaming is offered until the script is made";

    dialogs->expect(" ANALYSING SYSTEM FILES ! ", MsgAnswer::Ok);
    dialogs->expect(" SYSTEM FILES OK !", MsgAnswer::Ok);
    w->action(NewSlideshowWindow::CreateJavaScript)->click();
    QCoreApplication::processEvents();
    dialogs.verify();
    EXPECT_EQ(NewSlideshowWindow::shown(), nullptr) << "the window closes after the last step";
    EXPECT_FALSE(button("cmdValidateTitles_1")->isEnabled());
    EXPECT_EQ(state->javaFiles.texts(), stored);
    EXPECT_EQ(state->projectState(), ProjectState::Loaded);

    const QString page = QString::fromLatin1(UserFolders::readAll(folder + "_jas.php"));
    EXPECT_TRUE(page.contains("<title>Enter: Slideshow Title</title>")) << page.left(400).toStdString();
    EXPECT_FALSE(page.contains(QChar(0xA7))) << "no placeholder is left";
    const QString script = QString::fromLatin1(UserFolders::readAll(folder + "_jas.js"));
    qsizetype last = -1;
    for (const QString& name : stored) {
        const qsizetype at = script.indexOf("[\"" + name + "\",\"legend.<br>");
        EXPECT_GT(at, last) << name.toStdString() << " in name order with its legend";
        last = at;
    }
    if (!QStandardPaths::findExecutable("node").isEmpty()) {
        QProcess node;
        node.start("node", {"--check", folder + "_jas.js"});
        ASSERT_TRUE(node.waitForFinished(30000));
        EXPECT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
    }

    // the preview: the program's own server and a real browser running the page
    QString chromium = QStandardPaths::findExecutable("chromium");
    if (chromium.isEmpty() || QStandardPaths::findExecutable("php").isEmpty())
        GTEST_SKIP() << "chromium and php are needed for the preview";
    QString address;
    dialogs.services().setAddressOpener([&](const QString& a) {
        address = a;
        return true;
    });
    button("cmdList1Actions_4")->click();
    dialogs.verify();
    ASSERT_FALSE(address.isEmpty());
    QTemporaryDir profile;
    QProcess browser;
    browser.start(chromium,
                  {"--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                   "--disable-component-update", "--no-first-run", "--disable-sync",
                   "--user-data-dir=" + profile.path(), "--virtual-time-budget=500", "--dump-dom", address});
    ASSERT_TRUE(browser.waitForFinished(60000));
    const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
    EXPECT_TRUE(dom.contains("<title>Enter: Slideshow Title</title>")) << dom.left(600).toStdString();
    EXPECT_TRUE(dom.contains("id=\"jas_image\" src=\"Blaabaer 1.jpg\"") ||
                dom.contains("id=\"jas_image\" src=\"Blaabaer%201.jpg\""))
        << dom.toStdString();
    EXPECT_EQ(dom.count("class=\"jas_thumb"), 5);
}

// A title makes exactly one folder directly below the site's slideshow
// folder: separators and dots cannot climb out, and an existing slideshow is
// never written over.
TEST_F(PictureFilesTest, TitlesMakeOneNewFolderAndNeverReuseOne) {
    const QString existing = testing_support::makeSlideshow(siteSlideshows() + "/Summer", {"a.jpg"},
                                                            {testing_support::entryLine("a.jpg", "A", true)});
    const QByteArray page = UserFolders::readAll(existing + "_jas.php");
    saveSetting(Setting::OpenPathImg, siteSlideshows());
    start();
    NewSlideshowWindow* w = openNewSlideshowWindow();
    ASSERT_NE(w, nullptr);

    // an existing folder is in use: red, and Create Folder is off
    w->titleBox()->setText("Summer");
    EXPECT_EQ(w->targetLabel()->text(), "This Slideshow Title Is Already In Use !");
    EXPECT_EQ(w->targetLabel()->palette().color(QPalette::WindowText), QColor(0x96, 0x00, 0x00));
    EXPECT_FALSE(w->action(NewSlideshowWindow::CreateFolder)->isEnabled());
    w->titleBox()->setText("Summe");
    EXPECT_TRUE(w->action(NewSlideshowWindow::CreateFolder)->isEnabled());

    struct Case {
        QString typed;     // pasted, so the typing filter does not see it
        QString corrected; // what the box holds after the first click ("" when unchanged)
        bool inUse;        // names a folder that exists: Create Folder is off
    } cases[] = {{"../../evil", "....evil", false},
                 {"a/b", "ab", false},
                 {"..", "", true},
                 {".", "", true},
                 {".hidden", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        w->titleBox()->setText(c.typed);
        if (c.inUse) {
            EXPECT_FALSE(w->action(NewSlideshowWindow::CreateFolder)->isEnabled());
            continue;
        }
        if (!c.corrected.isEmpty()) {
            dialogs->expect(" ILLEGAL CHARACTERS IN NAME !", MsgAnswer::Ok);
            w->action(NewSlideshowWindow::CreateFolder)->click();
            dialogs.verify();
            EXPECT_EQ(w->titleBox()->text(), c.corrected);
        }
        if (c.corrected != "ab") {
            dialogs->expect(" ERROR !", MsgAnswer::Ok);
            w->action(NewSlideshowWindow::CreateFolder)->click();
            dialogs.verify();
        }
    }
    EXPECT_EQ(QDir(siteSlideshows()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"Summer"});
    EXPECT_FALSE(QFileInfo::exists(docRoot() + "/evil"));
    EXPECT_EQ(UserFolders::readAll(existing + "_jas.php"), page);

    // "ab" is a fine title
    w->titleBox()->setText("ab");
    dialogs->expect(" SUCCESS !", MsgAnswer::Ok);
    w->action(NewSlideshowWindow::CreateFolder)->click();
    dialogs.verify();
    EXPECT_TRUE(QFileInfo::exists(siteSlideshows() + "/ab/_jas.js"));
    w->close();
}

// The folder check before a new slideshow: inside a slideshow it is refused
// and the folder list goes up; elsewhere the user is asked.
TEST_F(PictureFilesTest, NewSlideshowChecksTheFolderFirst) {
    const QString inside = slideshowFolder("Summer", {"a.jpg"});
    saveSetting(Setting::OpenPathImg, inside);
    start();
    dialogs->expect(" INVALID SLIDESHOW FOLDER ?", MsgAnswer::Ok);
    menuEntry("mnuSlideshow", "Create New Slideshow...")->trigger();
    dialogs.verify();
    EXPECT_EQ(NewSlideshowWindow::shown(), nullptr);
    EXPECT_EQ(QDir::cleanPath(state->FileListFolder), siteSlideshows());

    win->openFolder(folders.home());
    dialogs->expect(" IS THIS THE CORRECT FOLDER ?", MsgAnswer::Cancel);
    menuEntry("mnuSlideshow", "Create New Slideshow...")->trigger();
    dialogs.verify();
    EXPECT_EQ(NewSlideshowWindow::shown(), nullptr);

    const QString outside = folders.root() + "/elsewhere";
    QDir().mkpath(outside);
    win->openFolder(outside);
    dialogs->expect(" IS THIS THE CORRECT FOLDER ?", MsgAnswer::Ok);
    dialogs->expect(" NOT STANDARD SLIDESHOW LOCATION !", MsgAnswer::Cancel);
    menuEntry("mnuSlideshow", "Create New Slideshow...")->trigger();
    dialogs.verify();
    ASSERT_NE(NewSlideshowWindow::shown(), nullptr);
    QTest::keyClick(NewSlideshowWindow::shown(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(NewSlideshowWindow::shown(), nullptr) << "Esc leaves the window";
}

// Add New Files never overwrites a picture of the slideshow: a taken name
// gets a suffix, the status line names the file as stored, and the new
// records carry the generated legend outside the slideshow.
TEST_F(PictureFilesTest, AddNewFilesNeverOverwritesAndNamesTheStoredFiles) {
    const QString folder = startInSlideshow(
        "Summer", {"a.jpg", "b.jpg"},
        {testing_support::entryLine("a.jpg", "A"), testing_support::entryLine("b.jpg", "B", true)});
    importSlideshow();
    const QByteArray before = UserFolders::readAll(folder + "a.jpg");
    const QString camera = folders.root() + "/camera/";
    writePicture(camera + "a.jpg", 10);
    writePicture(camera + "Gr\u00F8n (1).JPG", 200);

    dialogs->expectOpenFiles({camera + "a.jpg", camera + "Gr\u00F8n (1).JPG"});
    button("cmdFile1Actions_0")->click();
    dialogs.verify();
    EXPECT_EQ(UserFolders::readAll(folder + "a.jpg"), before);
    const QStringList now = filesIn(folder);
    ASSERT_EQ(now.size(), 4) << now.join(", ").toStdString();
    EXPECT_TRUE(now.contains("Groen -1-.jpg"));
    QString copyOfA;
    for (const QString& n : now)
        if (n.startsWith("a_"))
            copyOfA = n;
    ASSERT_FALSE(copyOfA.isEmpty()) << now.join(", ").toStdString();
    EXPECT_EQ(UserFolders::readAll(folder + copyOfA), UserFolders::readAll(camera + "a.jpg"));
    EXPECT_TRUE(statusText().contains(copyOfA) && statusText().contains("Groen -1-.jpg"))
        << statusText().toStdString();
    EXPECT_EQ(legendOf("Groen -1-.jpg"), "Legend for image: Groen -1-.jpg");
    EXPECT_EQ(legendOf("a.jpg"), "A.") << "the slideshow's own legends stay";
    EXPECT_EQ(state->javaFiles.texts(), (QStringList{"a.jpg", "b.jpg"})) << "new files wait outside the list";

    // the button needs a slideshow; the pop-up entry does not ask
    state->clearJavaData();
    dialogs->expect(" JavaScript not loaded", MsgAnswer::Ok);
    button("cmdFile1Actions_0")->click();
    dialogs.verify();
}

// Delete refuses every picture the slideshow shows and counts them; the others
// leave the folder (for the trash), and Esc on the warning deletes nothing.
TEST_F(PictureFilesTest, DeleteRefusesPicturesOfTheSlideshowAndCountsThem) {
    const QString folder = startInSlideshow(
        "Summer", {"a.jpg", "b.jpg"},
        {testing_support::entryLine("a.jpg", "A"), testing_support::entryLine("b.jpg", "B", true)});
    writePicture(folder + "c.jpg", 30);
    writePicture(folder + "d.jpg", 90);
    importSlideshow();
    state->imageFiles.setAllSelected(true);

    dialogs->expect(" WARNING !", MsgAnswer::Dismissed);
    button("cmdFile1Actions_1")->click();
    dialogs.verify();
    EXPECT_EQ(filesIn(folder).size(), 4);

    state->imageFiles.setAllSelected(true);
    dialogs->expect(" WARNING !", MsgAnswer::Ok);
    button("cmdFile1Actions_1")->click();
    dialogs.verify();
    EXPECT_EQ(filesIn(folder), (QStringList{"a.jpg", "b.jpg"}));
    EXPECT_EQ(statusText(), " 2 Image File(s) are included in the JavaScript and cannot be deleted...");
    EXPECT_EQ(state->imageFiles.texts(), (QStringList{"a.jpg", "b.jpg"}));
    EXPECT_EQ(state->javaRecords.size(), 2u);
}

// The separator: the real Glyphon makes it (with its switch that exports
// without a window) and Quorrel takes it in with its legend; a Glyphon that
// dies during the wait ends the wait with a message.
class SeparatorTest : public PictureFilesTest {
protected:
    void SetUp() override {
        PictureFilesTest::SetUp();
        glyphon = testing_support::binFolder() + "/glyphon";
        if (!QFileInfo(glyphon).isExecutable())
            GTEST_SKIP() << "glyphon is not built beside the tests";
        dialogs.services().setProgramFolder(testing_support::binFolder());
    }
    // waits (with the event loop running) until the separator wait is over
    bool waitForTheSeparator() {
        return QTest::qWaitFor([this] { return !statusText().startsWith(" Waiting for the separator"); },
                               30000);
    }
    // Starts a program detached, its output going nowhere: a program left running
    // must not hold the test's output open.
    static bool startQuietly(const QString& program, const QStringList& args, qint64* pid) {
        QProcess p;
        p.setProgram(program);
        p.setArguments(args);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        return p.startDetached(pid);
    }
    QString glyphon;
    common::SingleInstance quorrelName{"quorrel"}; // Glyphon sees a running Quorrel
};

TEST_F(SeparatorTest, GlyphonExportsAndTheSeparatorArrivesWithItsLegend) {
    ASSERT_EQ(quorrelName.tryClaim(), common::SingleInstance::Claim::Taken);
    const QString folder =
        startInSlideshow("Summer", {"a.jpg"}, {testing_support::entryLine("a.jpg", "A", true)});
    importSlideshow();
    dialogs.services().setProgramStarter([](const QString& program, const QStringList& args, qint64* pid) {
        return startQuietly(program, args + QStringList{"--export-text", "Summer 2026"}, pid);
    });
    dialogs->expect(" SUCCESS", MsgAnswer::Ok,
                    "The separator file was succesfully added to the slideshow project...!");
    button("cmdCreateSeparator")->click();
    ASSERT_TRUE(waitForTheSeparator());
    dialogs.verify();
    EXPECT_EQ(statusText(), " Separator added to the project as: separator_01.jpg");
    EXPECT_TRUE(QImage(folder + "separator_01.jpg").size() == QSize(541, 180));
    EXPECT_EQ(legendOf("separator_01.jpg"), "Slideshow separator: separator_01.jpg");
    EXPECT_TRUE(state->imageFiles.texts().contains("separator_01.jpg"));
    EXPECT_EQ(setting(Setting::OpenPathImg), folder);
}

TEST_F(SeparatorTest, AGlyphonThatDiesEndsTheWait) {
    startInSlideshow("Summer", {"a.jpg"}, {testing_support::entryLine("a.jpg", "A", true)});
    importSlideshow();
    qint64 started = 0;
    dialogs.services().setProgramStarter([&](const QString& program, const QStringList& args, qint64* pid) {
        const bool ok = startQuietly(program, args, pid);
        started = pid ? *pid : 0;
        return ok;
    });
    button("cmdCreateSeparator")->click();
    ASSERT_GT(started, 0);
    // whatever happens below, the Glyphon started here does not outlive the test
    const std::shared_ptr<void> reaper(nullptr, [&](void*) { ::kill(pid_t(started), SIGKILL); });
    // Glyphon shows its window and marks itself running; then it is killed
    ASSERT_TRUE(QTest::qWaitFor([] { return setting(Setting::GlyphonIsRunning) == "True"; }, 30000));
    button("cmdCreateSeparator")->click(); // a second click while it runs does nothing
    dialogs->expect(" NO SEPARATOR !", MsgAnswer::Ok);
    ::kill(pid_t(started), SIGKILL);
    ASSERT_TRUE(waitForTheSeparator());
    dialogs.verify();
    EXPECT_EQ(statusText(), " No separator was exported...");
    EXPECT_EQ(state->imageFiles.texts(), QStringList{"a.jpg"});
}

// "Change File Name" and "Correct Illegal File Names", offered between the
// import and the script of a new slideshow.
TEST_F(PictureFilesTest, RenamingButtonsCorrectAndRenameWithoutReplacing) {
    const QString folder = slideshowFolder("New");
    writePicture(folder + "/x (1).jpg", 0);
    writePicture(folder + "/y.jpg", 120);
    saveSetting(Setting::OpenPathImg, folder);
    start();
    // as the new slideshow window offers them after its import
    for (const char* name : {"cmdValidateTitles_0", "cmdValidateTitles_1"})
        button(name)->setEnabled(true);

    dialogs->expect(" FILENAMES CORRECTED", MsgAnswer::Ok,
                    "Illegal characters were corrected in 1  Filenames.");
    button("cmdValidateTitles_0")->click();
    dialogs.verify();
    EXPECT_EQ(state->imageFiles.texts(), (QStringList{"x -1-.jpg", "y.jpg"}));

    dialogs->expect(" FILE NOT SELECTED!", MsgAnswer::Ok, "Please select a file to rename.     ");
    button("cmdValidateTitles_1")->click();
    dialogs.verify();

    state->imageFiles.setCurrentIndex(1);
    state->imageFiles.setSelected(1, true);
    dialogs->expectInput(" Change Selected Filename", QString(" X -1-.JPG"));
    dialogs->expect(" FILENAME ALREADY USED !", MsgAnswer::Ok);
    button("cmdValidateTitles_1")->click();
    dialogs.verify();

    // nothing climbs out of the folder, and no name hides the file
    dialogs->expectInput(" Change Selected Filename", QString("../Y.jpg"));
    dialogs->expect(" FILENAME NOT VALID !", MsgAnswer::Ok);
    button("cmdValidateTitles_1")->click();
    dialogs.verify();

    // a change of letter case only is a rename like any other
    dialogs->expectInput(" Change Selected Filename", QString(" Y.jpg"));
    button("cmdValidateTitles_1")->click();
    dialogs.verify();
    EXPECT_EQ(filesIn(folder), (QStringList{"x -1-.jpg", "Y.jpg"}));
    EXPECT_EQ(statusText(), " File renamed to: Y.jpg");
    EXPECT_EQ(state->imageFiles.texts(), (QStringList{"x -1-.jpg", "Y.jpg"}));
}
