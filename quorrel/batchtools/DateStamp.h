#pragma once
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

// Giving files a new modification time: the texts the date-and-time panel
// offers, reading back what the user typed, and stamping the selected files.
namespace quorrel {

// The texts the date-and-time panel offers for a new stamp, in the forms the
// user is expected to type: the regional short date, and the regional time
// with its seconds but without a time zone (the stamp is local time).
QString stampDateText(const QDate& date, const QLocale& locale = QLocale::system());
QString stampTimeText(const QTime& time, const QLocale& locale = QLocale::system());

// "date time" as the user typed it (the date, a blank, the time; any run of
// blanks counts as one) read in the forms above. Leading zeros may be left out
// or added, the seconds may be left out (they are 0 then), a two-digit year is
// taken in the hundred years from 80 years back to 19 ahead, and a four-digit
// year is accepted where the regional form has two (and the reverse). The
// moment is local time. nullopt when the text is no valid date-time, or names
// a wall-clock time that local time skips (the hour lost when clocks go
// forward). In the hour that repeats when clocks go back, the standard time
// (the second pass) is taken.
std::optional<QDateTime> parseStamp(const QString& stampText, const QLocale& locale = QLocale::system());

// Sets the modification time of an existing regular file to the moment the
// stamp text names (see parseStamp), in whole seconds; the access time stays.
// The moment's own offset from UTC is used, so a summer date shows its typed
// time in winter too. Fails, with the reason in `reason`, for a stamp that does
// not parse, a missing file, anything that is not a regular file (symbolic
// links included), a read-only file (no write permission bit at all, which
// holds for the superuser too), and whatever the system refuses (a file of
// another owner, for one). The file's contents are never touched.
bool FileDateTime_Set(const QString& path, const QString& stampText, QString* reason = nullptr);

struct StampReport {
    int selected = 0, stamped = 0;
    QStringList failed; // "name: reason", in list order
    // The status line after the stamping.
    QString statusText() const;
};

// Stamps `names` (the selected entries, in list order) in `folder` (ending in
// "/") with the trimmed date text, a blank and the trimmed time text. The walk
// never stops at a failure. A stamp that does not parse fails every file.
StampReport stampFiles(const QString& folder, const QStringList& names, const QString& dateText,
                       const QString& timeText, const QLocale& locale = QLocale::system());

} // namespace quorrel
