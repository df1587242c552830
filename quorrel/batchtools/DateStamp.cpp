#include "quorrel/batchtools/DateStamp.h"

#include <QFile>
#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorrel {

QString stampDateText(const QDate& date, const QLocale& locale) {
    return locale.toString(date, QLocale::ShortFormat);
}

QString stampTimeText(const QTime& time, const QLocale& locale) {
    // the long form has the seconds; its time zone ("t", "tttt") goes
    static const QRegularExpression zone(QStringLiteral("\\s*(?<![A-Za-z'])t+(?![A-Za-z'])"));
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(zone);
    return locale.toString(time, format.trimmed());
}

namespace {

// One piece of a date or time format: a run of one field letter ("dd", "yyyy",
// "AP" is two runs) or literal text, quotes and all, as the format spells it.
struct FormatPiece {
    QChar letter; // null for literal text
    int count = 0;
    QString text;
};

bool isFieldLetter(QChar c) {
    return QStringView(u"dMyhHmszapAPt").contains(c);
}

QList<FormatPiece> splitFormat(const QString& format) {
    QList<FormatPiece> pieces;
    auto addLiteral = [&pieces](const QString& text) {
        if (!pieces.isEmpty() && pieces.last().letter.isNull())
            pieces.last().text += text;
        else
            pieces.append({QChar(), 0, text});
    };
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            // a quoted literal runs to the next lone quote; '' is a quote itself
            qsizetype end = i + 1;
            while (end < format.size()) {
                if (format.at(end) == QLatin1Char('\'')) {
                    if (end + 1 < format.size() && format.at(end + 1) == QLatin1Char('\'')) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            addLiteral(format.mid(i, end + 1 - i));
            i = end + 1;
        } else if (isFieldLetter(c)) {
            qsizetype end = i;
            while (end < format.size() && format.at(end) == c)
                ++end;
            pieces.append({c, int(end - i), format.mid(i, end - i)});
            i = end;
        } else {
            // blanks of any kind (locale data may hold no-break ones) are typed as plain blanks
            addLiteral(c.isSpace() ? QStringLiteral(" ") : QString(c));
            ++i;
        }
    }
    static const QRegularExpression blanks(QStringLiteral(" +"));
    for (FormatPiece& p : pieces) {
        if (p.letter.isNull())
            p.text.replace(blanks, QStringLiteral(" "));
    }
    return pieces;
}

QString joinFormat(const QList<FormatPiece>& pieces) {
    QString format;
    for (const FormatPiece& p : pieces)
        format += p.letter.isNull() ? p.text : QString(p.count, p.letter);
    return format.trimmed();
}

// Numbers read with or without their leading zero: "dd" reads "7" and "07".
void relaxNumbers(QList<FormatPiece>& pieces) {
    for (FormatPiece& p : pieces) {
        const bool number = QStringView(u"dMhHms").contains(p.letter);
        if (number && p.count == 2)
            p.count = 1;
    }
}

// Drops the pieces of a field letter together with the literal text before them
// (the separator of the seconds, the blank before the time zone).
void dropField(QList<FormatPiece>& pieces, QChar letter) {
    for (qsizetype i = 0; i < pieces.size();) {
        if (pieces.at(i).letter != letter) {
            ++i;
            continue;
        }
        pieces.removeAt(i);
        if (i > 0 && pieces.at(i - 1).letter.isNull()) {
            pieces.removeAt(i - 1);
            --i;
        }
    }
}

struct DateForm {
    QString format;
    bool twoDigitYear = false;
};

QList<DateForm> dateForms(const QLocale& locale) {
    QList<FormatPiece> pieces = splitFormat(locale.dateFormat(QLocale::ShortFormat));
    relaxNumbers(pieces);
    const bool regionalTwoDigits = std::any_of(pieces.cbegin(), pieces.cend(), [](const FormatPiece& p) {
        return p.letter == QLatin1Char('y') && p.count == 2;
    });
    QList<DateForm> forms;
    for (const bool twoDigits : {regionalTwoDigits, !regionalTwoDigits}) {
        for (FormatPiece& p : pieces) {
            if (p.letter == QLatin1Char('y'))
                p.count = twoDigits ? 2 : 4;
        }
        forms.append({joinFormat(pieces), twoDigits});
    }
    return forms;
}

QStringList timeForms(const QLocale& locale) {
    QStringList forms;
    for (const QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat}) {
        QList<FormatPiece> pieces = splitFormat(locale.timeFormat(type));
        dropField(pieces, QLatin1Char('t'));
        dropField(pieces, QLatin1Char('z'));
        relaxNumbers(pieces);
        forms.append(joinFormat(pieces));
        dropField(pieces, QLatin1Char('s'));
        forms.append(joinFormat(pieces));
    }
    forms.removeDuplicates();
    return forms;
}

// A two-digit year in the hundred years from 80 back to 19 ahead of this one.
int fullYear(int twoDigits) {
    const int first = QDate::currentDate().year() - 80;
    return first + ((twoDigits - first) % 100 + 100) % 100;
}

std::optional<QDate> parseDate(const QString& text, const QLocale& locale) {
    for (const DateForm& form : dateForms(locale)) {
        const QDate date = locale.toDate(text, form.format);
        if (!date.isValid())
            continue;
        if (!form.twoDigitYear)
            return date;
        const QDate full(fullYear(date.year() % 100), date.month(), date.day());
        if (full.isValid())
            return full;
    }
    return std::nullopt;
}

std::optional<QTime> parseTime(const QString& text, const QLocale& locale) {
    for (const QString& format : timeForms(locale)) {
        const QTime time = locale.toTime(text, format);
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

// The moment at which local clocks show the date and time. The local offset
// is looked up on either side of it: a wall-clock time that fits neither is
// skipped when clocks go forward; one that fits both is met twice when they go
// back, and the second (standard time) is taken, whatever the C library would
// guess from its last call.
std::optional<QDateTime> localMoment(const QDate& date, const QTime& time) {
    constexpr qint64 kDay = 24 * 60 * 60;
    const qint64 wall = QDateTime(date, time, Qt::UTC).toSecsSinceEpoch();
    std::optional<qint64> chosen;
    for (const qint64 probe : {wall - kDay, wall + kDay}) {
        const qint64 candidate = wall - QDateTime::fromSecsSinceEpoch(probe).offsetFromUtc();
        if (QDateTime::fromSecsSinceEpoch(candidate).offsetFromUtc() == wall - candidate)
            chosen = std::max(chosen.value_or(candidate), candidate);
    }
    if (!chosen)
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(*chosen);
}

bool fail(QString* reason, const QString& text) {
    if (reason)
        *reason = text;
    return false;
}

QString invalidStampReason(const QString& stampText) {
    return QStringLiteral("\"%1\" is not a date and time in the displayed format").arg(stampText);
}

// Closes the descriptor on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

bool setModificationTime(const QString& path, const QDateTime& moment, QString* reason) {
    const QByteArray native = QFile::encodeName(path);
    struct stat before {};
    if (::lstat(native.constData(), &before) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return fail(reason, QStringLiteral("the file does not exist"));
        return fail(reason, QStringLiteral("the file cannot be examined: ") + qt_error_string(errno));
    }
    if (!S_ISREG(before.st_mode))
        return fail(reason, QStringLiteral("not a regular file"));
    // read-only for everybody: the superuser could write it, but the user said no
    if ((before.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return fail(reason, QStringLiteral("the file is read-only"));
    // no truncation, no following a link that took the file's place, no
    // waiting on a pipe that did
    const FileDescriptor fd(::open(native.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return fail(reason,
                    QStringLiteral("the file cannot be opened for writing: ") + qt_error_string(errno));
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != before.st_dev ||
        opened.st_ino != before.st_ino)
        return fail(reason, QStringLiteral("the file was replaced while it was being stamped"));
    const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(moment.toSecsSinceEpoch()), 0}};
    if (::futimens(fd.get(), times) != 0)
        return fail(reason, QStringLiteral("the time cannot be set: ") + qt_error_string(errno));
    return true;
}

} // namespace

std::optional<QDateTime> parseStamp(const QString& stampText, const QLocale& locale) {
    const QString text = stampText.simplified();
    // the date itself may hold blanks ("16 Dec 2026"): try each blank as the border
    for (qsizetype blank = text.indexOf(QLatin1Char(' ')); blank > 0;
         blank = text.indexOf(QLatin1Char(' '), blank + 1)) {
        const std::optional<QDate> date = parseDate(text.left(blank), locale);
        if (!date)
            continue;
        const std::optional<QTime> time = parseTime(text.mid(blank + 1), locale);
        if (!time)
            continue;
        return localMoment(*date, *time);
    }
    return std::nullopt;
}

bool FileDateTime_Set(const QString& path, const QString& stampText, QString* reason) {
    const std::optional<QDateTime> moment = parseStamp(stampText);
    if (!moment)
        return fail(reason, invalidStampReason(stampText));
    return setModificationTime(path, *moment, reason);
}

QString StampReport::statusText() const {
    if (selected == 0)
        return QStringLiteral(" No files selected: no Date-Time stamp was changed.");
    if (failed.isEmpty())
        return QStringLiteral(" Date-Time stamp successfully changed on all files.");
    return QStringLiteral(" Date-Time stamp failed on one or more files.");
}

StampReport stampFiles(const QString& folder, const QStringList& names, const QString& dateText,
                       const QString& timeText, const QLocale& locale) {
    StampReport report;
    report.selected = int(names.size());
    const QString stampText = dateText.trimmed() + QLatin1Char(' ') + timeText.trimmed();
    const std::optional<QDateTime> moment = parseStamp(stampText, locale);
    for (const QString& name : names) {
        QString reason;
        const bool done = moment ? setModificationTime(folder + name, *moment, &reason)
                                 : fail(&reason, invalidStampReason(stampText));
        if (done)
            ++report.stamped;
        else
            report.failed.append(name + QStringLiteral(": ") + reason);
    }
    return report;
}

} // namespace quorrel
