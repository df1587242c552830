/*
 * Checks how typed date and time texts become modification times, with real files in a temporary
 * folder. The fixture fixes the zone first, because parsing and stamping both read a stamp as
 * local wall-clock time and the expected values depend on its offsets. Parsing is tried alone at
 * first, then through stampFiles, whose report is compared with what lstat finds on disk. Files
 * get known old times before a stamping that should fail, so an untouched file can be told from a
 * stamped one.
 */
#include "quorrel/batchtools/DateStamp.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorrel;
using testing_support::writeFile;

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in the namespace of
// QDateTime; the Qt macros keep that true when Qt itself is built inside a namespace. An invalid
// value would otherwise print as an empty text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QDateTime& dt, std::ostream* os) {
    *os << (dt.isValid() ? dt.toString(Qt::ISODate).toStdString() : std::string("invalid"));
}
QT_END_NAMESPACE

namespace {

// Local time is Copenhagen's for the test: summer time from the last Sunday of
// March (02:00 becomes 03:00) to the last Sunday of October (03:00 becomes 02:00).
class DateStampTest : public ::testing::Test {
protected:
    // The old zone is saved before it is overwritten. tzset makes the C library read the changed
    // variable, so that conversions no longer use the earlier zone.
    void SetUp() override {
        if (const char* zone = std::getenv("TZ"))
            m_savedZone = zone;
        ::setenv("TZ", "Europe/Copenhagen", 1);
        ::tzset();
    }
    void TearDown() override {
        // An unset TZ is not the same as an empty one, so the variable is removed when there was
        // none before.
        if (m_savedZone)
            ::setenv("TZ", m_savedZone->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

    QString folder() const { return m_dir.path() + QLatin1Char('/'); }
    QString pathOf(const QString& name) const { return m_dir.filePath(name); }

    // Uses lstat, so a symbolic link is described itself and not its target. The check is an
    // EXPECT because ASSERT cannot be used in a function that returns a value; after a failure the
    // caller gets the zeroed struct.
    static struct stat statOf(const QString& path) {
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
        return st;
    }
    // Sets both times of a file, so that a test sees what the stamping changed.
    static void setTimes(const QString& path, time_t access, time_t modification) {
        // utimensat takes the access time first and the modification time second. A failed ASSERT
        // here leaves only this helper, and the calling test goes on.
        const struct timespec times[2] = {{access, 0}, {modification, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
    }

    // GoogleTest builds a new fixture for each test, so each starts with an empty folder, which is
    // deleted with its content at the end.
    QTemporaryDir m_dir;

private:
    // Empty when TZ was not set before the test.
    std::optional<std::string> m_savedZone;
};

const QLocale kGerman(QStringLiteral("de_DE"));

// Builds expected values straight from UTC, so a wrong local offset in the tested code cannot
// cancel itself out in the expectation.
time_t utcSeconds(int year, int month, int day, int hour, int minute, int second = 0) {
    return time_t(
        QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC).toSecsSinceEpoch());
}

} // namespace

// Round trip: what the two text functions offer must be accepted by parseStamp in the same locale.
// The year 1999 also tests the century choice where a locale shows only two digits, as in
// 01.01.99.
TEST_F(DateStampTest, OfferedTextsParseBackToTheSameMoment) {
    const QString locales[] = {QStringLiteral("C"), QStringLiteral("en_US"), QStringLiteral("de_DE"),
                               QStringLiteral("da_DK"), QStringLiteral("en_GB")};
    // morning and afternoon, one-digit and two-digit days, months and hours
    const QDateTime moments[] = {
        QDateTime(QDate(2026, 12, 16), QTime(13, 2, 3)), QDateTime(QDate(2026, 3, 7), QTime(9, 5, 59)),
        QDateTime(QDate(1999, 1, 1), QTime(0, 0, 0)), QDateTime(QDate(2030, 10, 31), QTime(23, 59, 0))};
    for (const QString& name : locales) {
        const QLocale locale(name);
        for (const QDateTime& moment : moments) {
            const QString shown = stampDateText(moment.date(), locale) + QLatin1Char(' ') +
                                  stampTimeText(moment.time(), locale);
            // The seconds must survive too: 09:05:59 would come back as 09:05:00 if a locale's
            // time text left them out.
            const std::optional<QDateTime> read = parseStamp(shown, locale);
            ASSERT_TRUE(read.has_value()) << name.toStdString() << ": " << shown.toStdString();
            EXPECT_EQ(*read, moment) << name.toStdString() << ": " << shown.toStdString();
        }
    }
}

TEST_F(DateStampTest, TypedStamps) {
    // Each row is parsed in its own locale, as the same digits can be valid in one and not in
    // another: 12/16/26 is a date for en_US, while 13/16/26 fails there because the month comes
    // first.
    const struct {
        const char* locale;
        const char* text;
        QDateTime expected; // invalid: no stamp
    } rows[] = {
        // seconds left out are 0
        {"de_DE", "16.12.26 13:02", QDateTime(QDate(2026, 12, 16), QTime(13, 2, 0))},
        {"da_DK", "16.12.2026 13.02", QDateTime(QDate(2026, 12, 16), QTime(13, 2, 0))},
        {"en_US", "12/16/26 1:02 PM", QDateTime(QDate(2026, 12, 16), QTime(13, 2, 0))},
        {"en_US", "12/16/26 1:02:03 am", QDateTime(QDate(2026, 12, 16), QTime(1, 2, 3))},
        // leading zeros left out, blanks around and between
        {"de_DE", "1.2.26 9:05:00", QDateTime(QDate(2026, 2, 1), QTime(9, 5, 0))},
        {"en_GB", "  16/12/2026    13:02:03 ", QDateTime(QDate(2026, 12, 16), QTime(13, 2, 3))},
        // the other count of year digits
        {"en_US", "12/16/2026 1:02:03 PM", QDateTime(QDate(2026, 12, 16), QTime(13, 2, 3))},
        {"en_GB", "16/12/26 13:02:03", QDateTime(QDate(2026, 12, 16), QTime(13, 2, 3))},
        // two-digit years fall in the century around today
        {"de_DE", "01.01.99 00:00:00", QDateTime(QDate(1999, 1, 1), QTime(0, 0, 0))},
        {"de_DE", "29.02.28 12:00:00", QDateTime(QDate(2028, 2, 29), QTime(12, 0, 0))},
        // a date with blanks of its own
        {"C", "16 Dec 2026 13:02:03", QDateTime(QDate(2026, 12, 16), QTime(13, 2, 3))},
        // no stamp
        {"de_DE", "", QDateTime()},
        {"de_DE", "16.12.26", QDateTime()},
        {"de_DE", "13:02:03", QDateTime()},
        {"de_DE", "31.02.26 10:00:00", QDateTime()},
        {"de_DE", "29.02.27 10:00:00", QDateTime()},
        {"de_DE", "16.12.26 25:00:00", QDateTime()},
        {"de_DE", "16.12.26 13:02:03 x", QDateTime()},
        {"de_DE", "16.12.26 13:02:03.500", QDateTime()},
        {"de_DE", "16/12/26 13:02:03", QDateTime()},
        {"en_US", "13/16/26 1:02 PM", QDateTime()},
        {"de_DE", "heute 13:02:03", QDateTime()},
    };
    for (const auto& row : rows) {
        const std::optional<QDateTime> read = parseStamp(QString::fromUtf8(row.text), QLocale(row.locale));
        if (row.expected.isValid()) {
            // Comparing two optionals reports a missing result as a plain mismatch, without
            // reading the value of an empty one.
            EXPECT_EQ(read, std::optional<QDateTime>(row.expected)) << row.locale << ": " << row.text;
        } else {
            EXPECT_FALSE(read.has_value()) << row.locale << ": " << row.text;
        }
    }
}

TEST_F(DateStampTest, DaylightSavingChanges) {
    // the hour skipped in spring names no moment
    EXPECT_FALSE(parseStamp(QStringLiteral("29.03.26 02:30:00"), kGerman).has_value());
    // 02:00 is the first minute that is skipped and 03:00 the first that exists again, so these
    // two rows hold both edges of the gap.
    EXPECT_FALSE(parseStamp(QStringLiteral("29.03.26 02:00"), kGerman).has_value());
    const std::optional<QDateTime> after = parseStamp(QStringLiteral("29.03.26 03:00:00"), kGerman);
    ASSERT_TRUE(after.has_value());
    // 03:00 is already summer time, two hours ahead of UTC, which gives 01:00 UTC, the very moment
    // of the change.
    EXPECT_EQ(after->toSecsSinceEpoch(), utcSeconds(2026, 3, 29, 1, 0));
    // the hour repeated in autumn is read as standard time
    const std::optional<QDateTime> twice = parseStamp(QStringLiteral("25.10.26 02:30:00"), kGerman);
    ASSERT_TRUE(twice.has_value());
    // 02:30 occurs twice that night, at 00:30 UTC with +2 hours and at 01:30 UTC with +1 hour. The
    // second one is expected.
    EXPECT_EQ(twice->toSecsSinceEpoch(), utcSeconds(2026, 10, 25, 1, 30));

    // a file stamped in the skipped hour keeps its time
    writeFile(pathOf("a.jpg"), "a");
    // 1000 and 2000 seconds after the epoch lie far from any stamp used here, so a modification
    // time still at 2000 proves that nothing was written.
    setTimes(pathOf("a.jpg"), 1000, 2000);
    const StampReport report = stampFiles(folder(), {"a.jpg"}, "29.03.26", "02:30:00", kGerman);
    EXPECT_EQ(report.stamped, 0);
    EXPECT_EQ(statOf(pathOf("a.jpg")).st_mtime, 2000);
}

TEST_F(DateStampTest, EachDateKeepsItsOwnOffsetWhateverTheSeasonToday) {
    // Stamped on the same day, one date in summer time and one in winter time:
    // each shows the typed wall-clock time, so each was stored with its own offset.
    const struct {
        const char* date;
        time_t utc;
    } rows[] = {
        {"01.07.26", utcSeconds(2026, 7, 1, 10, 0)},   // +2 hours
        {"15.01.26", utcSeconds(2026, 1, 15, 11, 0)},  // +1 hour
        {"25.10.26", utcSeconds(2026, 10, 25, 11, 0)}, // the day clocks go back, after the change
    };
    // One file is stamped again for each row, so each pass must replace the time left by the pass
    // before.
    writeFile(pathOf("a.jpg"), "a");
    for (const auto& row : rows) {
        const StampReport report = stampFiles(folder(), {"a.jpg"}, row.date, "12:00", kGerman);
        ASSERT_EQ(report.stamped, 1) << row.date << ": " << report.failed.join(", ").toStdString();
        const struct stat st = statOf(pathOf("a.jpg"));
        EXPECT_EQ(st.st_mtime, row.utc) << row.date;
        EXPECT_EQ(st.st_mtim.tv_nsec, 0) << row.date;
        // This conversion uses the local zone, so it shows the moment as a user in Copenhagen
        // would see it; the comparison with row.utc above checks the same moment without that
        // zone.
        const QDateTime shown = QDateTime::fromSecsSinceEpoch(st.st_mtime);
        EXPECT_EQ(shown.time(), QTime(12, 0)) << row.date;
        EXPECT_EQ(kGerman.toString(shown.date(), QLocale::ShortFormat), QString::fromLatin1(row.date));
    }
}

TEST_F(DateStampTest, OnlyTheModificationTimeChanges) {
    const QByteArray bytes("the picture's bytes stay as they are");
    writeFile(pathOf("a.jpg"), bytes);
    // The two times differ from each other and from the stamp, so a swapped or overwritten access
    // time would show.
    setTimes(pathOf("a.jpg"), utcSeconds(2020, 5, 5, 5, 5, 5), utcSeconds(2021, 1, 1, 0, 0));
    const StampReport report = stampFiles(folder(), {"a.jpg"}, "16.12.26", "13:02:03", kGerman);
    EXPECT_EQ(report.stamped, 1);
    EXPECT_TRUE(report.failed.isEmpty());
    // Taken before the content is read back below, since reading a file may update its access
    // time.
    const struct stat st = statOf(pathOf("a.jpg"));
    EXPECT_EQ(st.st_atime, utcSeconds(2020, 5, 5, 5, 5, 5));
    // 13:02:03 in December is one hour ahead of UTC, hence 12:02:03.
    EXPECT_EQ(st.st_mtime, utcSeconds(2026, 12, 16, 12, 2, 3));
    EXPECT_EQ(testing_support::UserFolders::readAll(pathOf("a.jpg")), bytes);
    EXPECT_EQ(report.statusText(), QStringLiteral(" Date-Time stamp successfully changed on all files."));
}

// Good files stand before, between and after the failing ones, so a walk that ended at a failure
// would leave third.jpg with its old time.
TEST_F(DateStampTest, FailuresDoNotStopTheWalk) {
    const QStringList good = {"first.jpg", "second.jpg", "third.jpg"};
    for (const QString& name : good)
        writeFile(pathOf(name), "x");
    writeFile(pathOf("locked.jpg"), "locked");
    // An owner may set explicit times on a file without write permission, so the refusal expected
    // here does not follow from utimensat alone.
    ASSERT_TRUE(
        QFile::setPermissions(pathOf("locked.jpg"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.jpg"));
    ASSERT_TRUE(QFile::link(pathOf("first.jpg"), pathOf("link.jpg")));
    // Opening a pipe can block until its other end is opened, so a stamping that opened it before
    // looking at its type could hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pathOf("pipe.wav")).constData(), 0644), 0);
    const QString all[] = {"first.jpg",  "locked.jpg", "second.jpg", "gone.jpg",
                           "folder.jpg", "link.jpg",   "pipe.wav",   "third.jpg"};
    for (const QString& name : all) {
        // Leaves out gone.jpg, which is never created, and the link, whose target first.jpg is in
        // the list under its own name.
        if (QFileInfo::exists(pathOf(name)) && !QFileInfo(pathOf(name)).isSymLink()) {
            setTimes(pathOf(name), 1000, 2000);
        }
    }

    const StampReport report =
        stampFiles(folder(), QStringList(std::begin(all), std::end(all)), "16.12.26", "13:02:03", kGerman);
    EXPECT_EQ(report.selected, 8);
    EXPECT_EQ(report.stamped, 3);
    // Must hold before the loop below, which uses the positions in report.failed as indexes into
    // the five expected rows.
    ASSERT_EQ(report.failed.size(), 5) << report.failed.join("\n").toStdString();
    // In the order of the selection, which the report has to keep.
    const struct {
        const char* start;
        const char* says;
    } failures[] = {{"locked.jpg: ", "read-only"},
                    {"gone.jpg: ", "does not exist"},
                    {"folder.jpg: ", "not a regular file"},
                    {"link.jpg: ", "not a regular file"},
                    {"pipe.wav: ", "not a regular file"}};
    for (qsizetype i = 0; i < report.failed.size(); ++i) {
        EXPECT_TRUE(report.failed.at(i).startsWith(QLatin1String(failures[i].start)))
            << report.failed.at(i).toStdString();
        EXPECT_TRUE(report.failed.at(i).contains(QLatin1String(failures[i].says)))
            << report.failed.at(i).toStdString();
    }
    EXPECT_EQ(report.statusText(), QStringLiteral(" Date-Time stamp failed on one or more files."));

    for (const QString& name : good)
        EXPECT_EQ(statOf(pathOf(name)).st_mtime, utcSeconds(2026, 12, 16, 12, 2, 3)) << name.toStdString();
    const struct stat locked = statOf(pathOf("locked.jpg"));
    EXPECT_EQ(locked.st_mtime, 2000);
    EXPECT_EQ(testing_support::UserFolders::readAll(pathOf("locked.jpg")), QByteArray("locked"));
    EXPECT_EQ(statOf(pathOf("folder.jpg")).st_mtime, 2000);
    EXPECT_EQ(statOf(pathOf("pipe.wav")).st_mtime, 2000);
}

// An empty selection has a status text of its own and is not reported as a success on all files.
TEST_F(DateStampTest, NothingSelectedChangesNothing) {
    const StampReport report = stampFiles(folder(), {}, "16.12.26", "13:02:03", kGerman);
    EXPECT_EQ(report.selected, 0);
    EXPECT_EQ(report.statusText(), QStringLiteral(" No files selected: no Date-Time stamp was changed."));
}

// The stamp is the same for all files, yet each file gets its own line in the report, in the order
// given.
TEST_F(DateStampTest, AStampThatDoesNotParseFailsEveryFile) {
    writeFile(pathOf("a.jpg"), "a");
    writeFile(pathOf("b.jpg"), "b");
    setTimes(pathOf("a.jpg"), 1000, 2000);
    setTimes(pathOf("b.jpg"), 1000, 2000);
    const StampReport report = stampFiles(folder(), {"a.jpg", "b.jpg"}, "31.02.26", "13:02:03", kGerman);
    EXPECT_EQ(report.selected, 2);
    EXPECT_EQ(report.stamped, 0);
    ASSERT_EQ(report.failed.size(), 2);
    EXPECT_TRUE(report.failed.at(0).startsWith("a.jpg: "));
    EXPECT_TRUE(report.failed.at(1).startsWith("b.jpg: "));
    // The message quotes the date and the time joined by one blank, so the user sees the text that
    // was tried.
    EXPECT_TRUE(report.failed.at(0).contains("\"31.02.26 13:02:03\"")) << report.failed.at(0).toStdString();
    EXPECT_EQ(report.statusText(), QStringLiteral(" Date-Time stamp failed on one or more files."));
    EXPECT_EQ(statOf(pathOf("a.jpg")).st_mtime, 2000);
    EXPECT_EQ(statOf(pathOf("b.jpg")).st_mtime, 2000);
}

// No locale is passed in any of these calls, so the offered texts and the parsing must agree on
// the same default.
TEST_F(DateStampTest, SingleFileInTheUsersOwnForms) {
    writeFile(pathOf("a.jpg"), "a");
    const QDate date(2026, 8, 9);
    const QTime time(7, 6, 5);
    const QString stamp = stampDateText(date) + QLatin1Char(' ') + stampTimeText(time);
    QString reason;
    ASSERT_TRUE(FileDateTime_Set(pathOf("a.jpg"), stamp, &reason)) << reason.toStdString();
    EXPECT_EQ(statOf(pathOf("a.jpg")).st_mtime, QDateTime(date, time).toSecsSinceEpoch());

    EXPECT_FALSE(FileDateTime_Set(pathOf("a.jpg"), QStringLiteral("no time at all"), &reason));
    EXPECT_TRUE(reason.contains("\"no time at all\"")) << reason.toStdString();
    // The stamp is valid this time, so the reason must name the missing file and replace the text
    // left by the call before.
    EXPECT_FALSE(FileDateTime_Set(pathOf("gone.jpg"), stamp, &reason));
    EXPECT_TRUE(reason.contains("does not exist")) << reason.toStdString();
}
