#pragma once
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace quorrel {

// The texts the date-and-time panel offers for a new stamp, in the forms the
// user is expected to type: the regional short date, and the regional time
// with its seconds but without a time zone (the stamp is local time).
QString stampDateText(const QDate& date, const QLocale& locale = QLocale::system());
QString stampTimeText(const QTime& time, const QLocale& locale = QLocale::system());

} // namespace quorrel
