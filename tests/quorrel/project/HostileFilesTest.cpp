/*
 * Opens slideshows whose script or page has been cut short, removed, filled with noise, blown up
 * in size or pointed at files outside the folder. Each test starts from a healthy slideshow,
 * overwrites one data file and opens the project again. Unusable scripts must end in one error
 * message with the page unchanged, whereas usable ones must open with the bad entries left out.
 * Dialogs are queued before the open, in the order they are to appear.
 */
#include "tests/quorrel/project/SlideshowFixture.h"

#include "common/TextFile.h"
#include "quorrel/project/ProjectOpen.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

using namespace quorrel;
using common::MsgAnswer;

// Damaged and hostile data files must end in a message, never in a crash or a
// write where none belongs.
class HostileFilesTest : public ProjectTest {
protected:
    void SetUp() override {
        // The base set-up goes first, since the slideshow is made with the fixture's own helpers.
        ProjectTest::SetUp();
        folder = makeSlideshow("Hostile", {"a.jpg", "b.jpg"}, {entryLine("a.jpg", "x", true)});
        showFolder(folder);
    }
    // Raw bytes are written, with no text encoding between, so that invalid sequences reach the
    // disk unchanged. A failed open ends only this helper, not the test that called it.
    void writeJs(const QByteArray& bytes) {
        QFile f(folder + "_jas.js");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Shared ending for the scripts that cannot be used. The page's bytes are taken before the
    // open so that any write to it shows, and the empty file list shows that nothing of the script
    // was taken over.
    void expectOpenFails() {
        const QByteArray php = bytes(folder + "_jas.php");
        dialogs->expect(" ERROR!", MsgAnswer::Ok, "Error in Function SlideShowProject_Open ");
        EXPECT_FALSE(SlideShowProject_Open(state, folder));
        dialogs.verify();
        EXPECT_EQ(bytes(folder + "_jas.php"), php); // the page is not touched
        EXPECT_TRUE(state.javaFiles.isEmpty());
    }
    QString folder;
};

TEST_F(HostileFilesTest, TruncatedDataFile) {
    const QByteArray js = bytes(folder + "_jas.js");
    // The 40 is counted from the start of the ten-character marker, so the array is opened and the
    // text breaks off 30 bytes later.
    writeJs(js.left(js.indexOf("images : [") + 40));
    expectOpenFails();
}

TEST_F(HostileFilesTest, MissingDataFile) {
    QFile::remove(folder + "_jas.js");
    expectOpenFails();
    // With no script to copy, the failed open must not leave a backup behind either.
    EXPECT_FALSE(QFile::exists(folder + "_jas.js_old"));
}

TEST_F(HostileFilesTest, BinaryGarbage) {
    QByteArray junk(64 * 1024, '\0');
    // The bytes differ from run to run, so the expected failure may not depend on a particular
    // content.
    auto* rng = QRandomGenerator::global();
    for (char& c : junk)
        c = char(rng->bounded(256));
    writeJs(junk);
    expectOpenFails();
}

TEST_F(HostileFilesTest, FiftyMegabytesWithoutAnArray) {
    // There is no array marker anywhere, so the search has to go through the whole text and still
    // end in the ordinary error.
    writeJs(QByteArray(50 * 1024 * 1024, 'x'));
    expectOpenFails();
}

TEST_F(HostileFilesTest, MegabyteLinesStillOpen) {
    // One entry has a legend of 1,048,576 letters and the other as many blanks, each on a single
    // line.
    const QString longLegend(1024 * 1024, 'L');
    const QString js = templateText("js_left.txt") + entryLine("b.jpg", QString(1024 * 1024, ' ')) + "\r\n" +
                       entryLine("a.jpg", longLegend, true) + "\r\n" + templateText("js_right.txt");
    ASSERT_TRUE(common::writeTextFile(folder + "_jas.js", js));
    dialogs->expect(" ANALYSING SYSTEM FILES ! ", MsgAnswer::Ok);
    dialogs->expect(" SYSTEM FILES OK !", MsgAnswer::Ok);
    ASSERT_TRUE(SlideShowProject_Open(state, folder));
    ASSERT_TRUE(JavaScript_FillList(state));
    // The file list keeps the script's order, b.jpg first, while the records below are in name
    // order, so index 0 is a.jpg.
    EXPECT_EQ(state.javaFiles.texts(), (QStringList{"b.jpg", "a.jpg"}));
    // The extra character is the full stop added to a legend: 1,048,576 letters become 1,048,577
    // characters.
    EXPECT_EQ(state.javaRecords[0].Legend.size(), longLegend.size() + 1);
    // a legend of blanks passes the empty test and is cleaned to nothing afterwards
    EXPECT_EQ(state.javaRecords[1].Legend, ".");
}

TEST_F(HostileFilesTest, EntriesThatPointOutsideTheFolderAreRefused) {
    // The file outside really exists, so its entry has to be refused for its path and cannot drop
    // out merely as a missing file.
    testing_support::writeFile(folders.home() + "/_WEB_DESIGN/site/slideshow/secret.jpg", "outside");
    const QString js = templateText("js_left.txt") + entryLine("../secret.jpg", "escape") + "\r\n" +
                       entryLine("/etc/passwd", "absolute") + "\r\n" + entryLine("a.jpg", "fine", true) +
                       "\r\n" + templateText("js_right.txt");
    ASSERT_TRUE(common::writeTextFile(folder + "_jas.js", js));
    dialogs->expect(" ANALYSING SYSTEM FILES ! ", MsgAnswer::Ok);
    dialogs->expect(" SYSTEM FILES OK !", MsgAnswer::Ok);
    // One message is expected for each refused entry, the relative path and the absolute one.
    dialogs->expect(" INVALID FILE TITLE !", MsgAnswer::Ok);
    dialogs->expect(" INVALID FILE TITLE !", MsgAnswer::Ok);
    ASSERT_TRUE(SlideShowProject_Open(state, folder));
    ASSERT_TRUE(JavaScript_FillList(state));
    // Refusing two entries does not spoil the rest: the valid one after them is still listed.
    EXPECT_EQ(state.javaFiles.texts(), QStringList{"a.jpg"});
}

TEST_F(HostileFilesTest, GarbagePageIsReplacedByTheDefault) {
    QFile f(folder + "_jas.php");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The explicit length of 40 keeps the zero byte and all that follows it; without it the array
    // would end after two bytes.
    f.write(QByteArray("\xFF\xFE\x00garbage\r\n<?php system($_GET['x']); ?>", 40));
    // Closing flushes the bytes to disk before the project is opened.
    f.close();
    dialogs->expect(" ANALYSING SYSTEM FILES ! ", MsgAnswer::Ok);
    dialogs->expect(" USING DEFAULT SYSTEM FILES !", MsgAnswer::Ok);
    ASSERT_TRUE(SlideShowProject_Open(state, folder));
    // The 43 lines are those of the default page, and the next check shows that nothing of the
    // damaged one was carried over.
    EXPECT_EQ(common::splitLines(state.ss.PHPtext).size(), 43);
    EXPECT_FALSE(state.ss.PHPtext.contains("system("));
}
