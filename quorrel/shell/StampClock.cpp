#include "quorrel/shell/StampClock.h"

#include <QRegularExpression>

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

} // namespace quorrel
