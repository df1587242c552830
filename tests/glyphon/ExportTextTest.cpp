// `glyphon --export-text TEXT`, run as the real program: the separator a script
// or Quorrel's own tests get without any window, and the hand-off it leaves.
#include "common/SingleInstance.h"
#include "glyphon/Separator.h"
#include "quorrel/settings/QuorrelSettings.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct GlyphonRun {
    int exitCode = -1;
    QString out;
    QString err;
};

enum class Display { Offscreen, None };

GlyphonRun runGlyphon(const QStringList& arguments, Display display = Display::Offscreen) {
    QProcess glyphon;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment(); // the test's HOME and XDG folders
    if (display == Display::Offscreen) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
    }
    glyphon.setProcessEnvironment(env);
    glyphon.start(testing_support::binFolder() + QStringLiteral("/glyphon"), arguments);
    GlyphonRun run;
    if (!glyphon.waitForFinished(60000) || glyphon.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "glyphon did not finish";
        glyphon.kill();
        glyphon.waitForFinished();
        return run;
    }
    run.exitCode = glyphon.exitCode();
    run.out = QString::fromLocal8Bit(glyphon.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(glyphon.readAllStandardError());
    return run;
}

QString key(quorrel::Setting s) {
    return quorrel::setting(s);
}

// The hand-off as the window leaves it: after "Export" in a slideshow, else as after "Exit".
void expectHandOff(bool exported) {
    EXPECT_EQ(key(quorrel::Setting::GlyphonExit), quorrel::boolText(!exported));
    EXPECT_EQ(key(quorrel::Setting::GlyphonImport), quorrel::boolText(exported));
    EXPECT_EQ(key(quorrel::Setting::GlyphonIsRunning), "False");
}

// A separator picture: a 541 x 180 JPEG, light green with dark green text on it.
void expectSeparator(const QString& path) {
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage picture = reader.read();
    ASSERT_FALSE(picture.isNull()) << path.toStdString();
    EXPECT_EQ(picture.size(), QSize(541, 180));
    int ink = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ink += qGray(picture.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(ink, 200);
    const QRgb corner = picture.pixel(530, 170);
    EXPECT_GT(qGreen(corner), 220);
    EXPECT_GT(qGreen(corner), qRed(corner));
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

// On its own Glyphon saves in the folder of the last separator (at first the
// home folder) under the first free name, and hands nothing over.
TEST(GlyphonExportText, StandAloneSavesTheNextSeparatorAndHandsNothingOver) {
    testing_support::UserFolders folders;
    const QString home = folders.home();
    const QString first = home + "/separator_01.jpg";
    const QString second = home + "/separator_02.jpg";

    const GlyphonRun one = runGlyphon({"--export-text", "Our Summer\nat the Lake"});
    EXPECT_EQ(one.exitCode, 0) << one.err.toStdString();
    EXPECT_EQ(one.out, first + "\n");
    expectSeparator(first);
    EXPECT_EQ(key(quorrel::Setting::GlyphonFileName), first);
    expectHandOff(false);

    // the shell's two characters \n part the lines as a new line does
    const GlyphonRun two = runGlyphon({"--export-text", "Our Summer\\nat the Lake"});
    EXPECT_EQ(two.exitCode, 0) << two.err.toStdString();
    EXPECT_EQ(two.out, second + "\n");
    EXPECT_EQ(key(quorrel::Setting::GlyphonFileName), second);
    EXPECT_EQ(testing_support::UserFolders::readAll(second), testing_support::UserFolders::readAll(first));
    expectHandOff(false);
    EXPECT_EQ(filesIn(home), (QStringList{"separator_01.jpg", "separator_02.jpg"})); // nothing half-written
}

// Quorrel waits (it holds its name): the separator goes among the slideshow's
// pictures and is handed over as "Export" does.
TEST(GlyphonExportText, SlideshowModeHandsTheSeparatorOver) {
    testing_support::UserFolders folders;
    common::SingleInstance quorrel(QStringLiteral("quorrel"));
    ASSERT_TRUE(quorrel.claim());
    const QString show = folders.home() + "/show";
    testing_support::writeFile(show + "/separator_01.jpg", "an older separator");
    quorrel::saveSetting(quorrel::Setting::OpenPathImg, show);
    // the last stand-alone separator elsewhere does not count in a slideshow
    quorrel::saveSetting(quorrel::Setting::GlyphonFileName, folders.home() + "/separator_01.jpg");

    const GlyphonRun run = runGlyphon({"--export-text", "Day Two"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString target = show + "/separator_02.jpg";
    EXPECT_EQ(run.out, target + "\n");
    expectSeparator(target);
    EXPECT_EQ(testing_support::UserFolders::readAll(show + "/separator_01.jpg"), "an older separator");
    EXPECT_EQ(key(quorrel::Setting::GlyphonFileName), target);
    expectHandOff(true);
}

// Five lines at most: the lines after them (and empty ones) leave the picture as it is.
TEST(GlyphonExportText, UsesTheFirstFiveLines) {
    testing_support::UserFolders folders;
    ASSERT_EQ(runGlyphon({"--export-text", "1\n2\n3\n4\n5"}).exitCode, 0);
    ASSERT_EQ(runGlyphon({"--export-text", "1\n\n2\n3\n4\n5\n6\n7"}).exitCode, 0);
    ASSERT_EQ(runGlyphon({"--export-text", "1\n2\n3\n4"}).exitCode, 0);
    const QByteArray five = testing_support::UserFolders::readAll(folders.home() + "/separator_01.jpg");
    EXPECT_FALSE(five.isEmpty());
    EXPECT_EQ(testing_support::UserFolders::readAll(folders.home() + "/separator_02.jpg"), five);
    EXPECT_NE(testing_support::UserFolders::readAll(folders.home() + "/separator_03.jpg"), five);
}

// Nothing is made: a usage error (2), a Glyphon already running or a folder
// nobody may write in (1). Only a failed write leaves a hand-off, as "Exit" does.
TEST(GlyphonExportText, RefusesWithoutWritingAnything) {
    testing_support::UserFolders folders;
    const struct {
        const char* name;
        QStringList arguments;
        int exitCode;
        const char* says;
    } usage[] = {
        {"no text", {"--export-text"}, 2, "--export-text needs the text"},
        {"empty text", {"--export-text", ""}, 2, "--export-text needs the text"},
        {"blank lines only", {"--export-text", "  \n \\n"}, 2, "--export-text needs the text"},
        {"empty text after =", {"--export-text="}, 2, "--export-text needs the text"},
    };
    for (const auto& r : usage) {
        SCOPED_TRACE(r.name);
        const GlyphonRun run = runGlyphon(r.arguments);
        EXPECT_EQ(run.exitCode, r.exitCode);
        EXPECT_TRUE(run.err.contains(r.says)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("usage: glyphon")) << run.err.toStdString();
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(key(quorrel::Setting::GlyphonIsRunning), "False"); // never marked running
    }

    {
        SCOPED_TRACE("a Glyphon is running");
        common::SingleInstance running(QStringLiteral("glyphon"));
        ASSERT_TRUE(running.claim());
        quorrel::saveSetting(quorrel::Setting::GlyphonIsRunning,
                             quorrel::boolText(true)); // the running one's
        const GlyphonRun run = runGlyphon({"--export-text", "x"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains("The \"Text to JPG Encoder\" is already running!"))
            << run.err.toStdString();
        EXPECT_EQ(key(quorrel::Setting::GlyphonIsRunning), "True"); // left to the running one
        quorrel::saveSetting(quorrel::Setting::GlyphonIsRunning, quorrel::boolText(false));
    }
    EXPECT_EQ(filesIn(folders.home()), QStringList());

    {
        SCOPED_TRACE("the folder cannot be written");
        common::SingleInstance quorrel(QStringLiteral("quorrel"));
        ASSERT_TRUE(quorrel.claim());
        quorrel::saveSetting(quorrel::Setting::OpenPathImg, QStringLiteral("/proc")); // root may not either
        const GlyphonRun run = runGlyphon({"--export-text", "x"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains("Cannot write /proc/separator_01.jpg")) << run.err.toStdString();
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(key(quorrel::Setting::GlyphonFileName), "");
        expectHandOff(false);
    }
}

// A script on a machine without a display gets its separator all the same.
TEST(GlyphonExportText, NeedsNoDisplay) {
    testing_support::UserFolders folders;
    const GlyphonRun run = runGlyphon({"--export-text", "Night Run"}, Display::None);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    expectSeparator(folders.home() + "/separator_01.jpg");
}

TEST(GlyphonExportText, HelpNamesTheSwitch) {
    testing_support::UserFolders folders;
    const GlyphonRun run = runGlyphon({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains("--export-text TEXT")) << run.out.toStdString();
}
