/*
 * Checks when a stored save report may be handed back in place of a new save. Every test gets a
 * fresh site and program folder from SetUp, stores a report through record() and asks for it
 * through recorded(), which is empty once the record no longer holds. The answers depend on file
 * times, so the tests let the file clock move on between writes that must be told apart.
 */
#include "quorrel/project/SaveRecord.h"
#include "common/FolderChanges.h"
#include "common/ScriptedDialogs.h"
#include "common/SettingsStore.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using testing_support::writeFile;

namespace {

// The seconds are widened to 64 bits before the multiplication, so the product cannot overflow a
// narrower time type.
qint64 clockNs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Waits until the clock that stamps files has moved on (a few milliseconds).
void letFileClockTick() {
    // The coarse clock advances in steps, and two writes within one step carry the same time. Code
    // that compares times could not tell such writes apart.
    const qint64 made = clockNs(CLOCK_REALTIME_COARSE);
    while (clockNs(CLOCK_REALTIME_COARSE) == made)
        usleep(500);
}

class SaveRecordTest : public ::testing::Test {
public:
    void SetUp() override {
        // Checked before anything is written: a skip in SetUp returns at once and the test body is
        // not run.
        if (!common::seesEveryChange(QFile::encodeName(folders.root())))
            GTEST_SKIP() << "the temporary folder is on a file system whose times are not trusted";
        services.setProgramFolder(folders.root() + "/program");
        writeFile(folders.root() + "/program/css/index.htm", "template page");
        show = folders.root() + "/site/show/";
        writeFile(show + "_jas.js", "script");
        writeFile(show + "a.jpg", "picture a");
        writeFile(show + "_layout/jas_1-col.css", "style");
        writeFile(show + "_thumbs/a.jpg", "thumbnail a");
        // Any change a test makes now gets a later time than the files written above.
        letFileClockTick();
    }
    // a record of what is there now, everything counted as settled
    void record(const QString& key = "save\nshow") {
        // The last argument is the moment the save began. 3600'000'000'000 ns is one hour, so with
        // a start an hour ahead every file here counts as older than the save.
        // NotKeptWhenAFileChangedWhileTheSaveRan passes a real start instead.
        quorrel::recordSave(services, show, key, report, clockNs(CLOCK_REALTIME) + 3600'000'000'000);
    }
    std::optional<QString> recorded(const QString& key = "save\nshow") {
        return quorrel::recordedSave(services, show, key);
    }

    testing_support::UserFolders folders;
    common::ScriptedDialogs dialogs;
    // Holds the address of dialogs, so it must stay declared after that member.
    common::Services services{&dialogs};
    QString show;
    const QString report = "show: saved, 1 picture(s) in the slideshow\n";
};

TEST_F(SaveRecordTest, GivesTheReportUntilSomethingTheSaveReadsChanges) {
    // The rows share one folder and their changes add up, which works because each row records the
    // folder afresh before changing it. "picture A" is as long as "picture a", and "STYLE" as
    // "style", so a comparison of file sizes alone would miss those two rows.
    const struct {
        const char* what;
        std::function<void(SaveRecordTest&)> change;
    } rows[] = {
        {"nothing", [](SaveRecordTest&) {}},
        {"picture written", [](SaveRecordTest& t) { writeFile(t.show + "a.jpg", "picture A"); }},
        {"picture added", [](SaveRecordTest& t) { writeFile(t.show + "b.jpg", "picture b"); }},
        {"thumbnail removed", [](SaveRecordTest& t) { QFile::remove(t.show + "_thumbs/a.jpg"); }},
        {"display copies made", [](SaveRecordTest& t) { writeFile(t.show + "_display/a.jpg", "copy"); }},
        {"style file edited",
         [](SaveRecordTest& t) { writeFile(t.show + "_layout/jas_1-col.css", "STYLE"); }},
        {"template edited",
         [](SaveRecordTest& t) { writeFile(t.folders.root() + "/program/css/index.htm", "x"); }},
        {"setting saved",
         [](SaveRecordTest&) { common::SettingsStore::save("Quorrel", "Settings", "NumberOfColumns", "2"); }},
        {"record damaged",
         [](SaveRecordTest& t) {
             const QString path = quorrel::saveRecordPath(t.show);
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // Half a record is still a file that opens, so this row tests the reading of its
             // content, where the next row tests a missing file. A failed ASSERT leaves only this
             // lambda, not the test.
             ASSERT_TRUE(f.resize(f.size() / 2));
         }},
        {"record gone", [](SaveRecordTest& t) { QFile::remove(quorrel::saveRecordPath(t.show)); }},
    };
    for (const auto& row : rows) {
        record();
        row.change(*this);
        // The control row: without it, a recordedSave that found nothing at all would pass. The
        // std::string makes this a comparison of text and not of pointers.
        if (std::string(row.what) == "nothing")
            EXPECT_EQ(recorded(), report);
        else
            EXPECT_FALSE(recorded()) << row.what;
        // Keeps this row's change and the next row's in different clock steps.
        letFileClockTick();
    }
}

TEST_F(SaveRecordTest, BelongsToItsKeyAndTimeZone) {
    record();
    // One slash more makes another key, so keys must match exactly.
    EXPECT_FALSE(recorded("save\nshow/"));
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Pacific/Auckland");
    EXPECT_FALSE(recorded());
    // qgetenv gives a null array for a variable that was not set, so it is removed again and not
    // left behind as an empty one.
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    // The two refused lookups left the record in place: it counts again as soon as the zone is
    // back.
    EXPECT_EQ(recorded(), report);
}

TEST_F(SaveRecordTest, NotKeptWhenAFileChangedWhileTheSaveRan) {
    record();
    ASSERT_EQ(recorded(), report);
    // the save started, then a picture was written: its record would not be sure
    const qint64 started = clockNs(CLOCK_REALTIME);
    // The coarse clock runs behind the exact one, so a picture written at once could carry a time
    // before `started` and look older than the save.
    letFileClockTick();
    writeFile(show + "a.jpg", "picture A");
    quorrel::recordSave(services, show, "save\nshow", report, started);
    EXPECT_FALSE(QFile::exists(quorrel::saveRecordPath(show))); // nor the earlier one
    EXPECT_FALSE(recorded());
}

} // namespace
